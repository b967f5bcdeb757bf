#pragma once
// Where the program finds its data and keeps the user's: the skin, fonts and
// installed defaults beside the executable (build tree) or in share/ (installed
// tree); the user data folder and the
// settings under the product name. Tests point everything at scratch folders.
#include <memory>

#include <QString>

class QSettings;

namespace pinecrest::ui {

struct AppPaths {
    QString programDir;   // folder of the executable
    QString dataDir;      // folder of the skin, fonts and defaults
    QString userDataDir;  // XDG data folder + product name
    QString settingsFile; // empty: the platform's place for the product's settings

    QString SkinDir() const;
    QString FontDir() const;
    QString DefaultDataDir() const;
    // A file in the user data folder; the folder is created when missing.
    QString UserDataFile(const QString& name) const;

    static AppPaths ForCurrentUser();
};

// The process-wide paths (ForCurrentUser until a test replaces them).
AppPaths& Paths();

// The product's settings (an INI file on Linux, the registry on Windows).
std::unique_ptr<QSettings> OpenProductSettings();
// Whether the product's settings exist at all; reading never creates them.
bool ProductSettingsExist();

}  // namespace pinecrest::ui
