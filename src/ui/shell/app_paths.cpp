/*
 * Works out where the program's data and the user's files live and opens the product's QSettings.
 * Paths() builds one AppPaths on first use as a function-local static and returns that same object
 * afterwards, so a settingsFile set on it steers every later OpenProductSettings call. With
 * settingsFile set an INI file there is used; otherwise the platform's native store under the
 * product name is used.
 */
#include "ui/shell/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "core/platform/install_layout.h"
#include "ui/shell/settings_guard.h"
#include "ui/kit/product.h"

namespace pinecrest::ui {

QString AppPaths::SkinDir() const { return QDir(dataDir).filePath(QStringLiteral("skin")); }
QString AppPaths::FontDir() const { return QDir(dataDir).filePath(QStringLiteral("Font")); }
QString AppPaths::DefaultDataDir() const { return QDir(dataDir).filePath(QStringLiteral("DefaultData")); }

// Creates the user data folder on every call; a failed mkpath is not reported and the path is
// returned anyway.
QString AppPaths::UserDataFile(const QString& name) const {
    QDir().mkpath(userDataDir);
    return QDir(userDataDir).filePath(name);
}

AppPaths AppPaths::ForCurrentUser() {
    AppPaths paths;
    paths.programDir = QCoreApplication::applicationDirPath();
    // An installed program keeps its data under share/, a build tree beside it.
    paths.dataDir = QString::fromStdU16String(platform::DataFolderFor(paths.programDir.toStdU16String()).u16string());
    paths.userDataDir = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                            .filePath(QString::fromUtf8(kProductName));
    return paths;
}

AppPaths& Paths() {
    static AppPaths paths = AppPaths::ForCurrentUser();
    return paths;
}

std::unique_ptr<QSettings> OpenProductSettings() {
    if (!Paths().settingsFile.isEmpty()) {
        KeepDamagedSettingsAside(Paths().settingsFile);
        return std::make_unique<QSettings>(Paths().settingsFile, QSettings::IniFormat);
    }
    auto settings =
        std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QString::fromUtf8(kProductName));
    // Only a file-backed native store is checked; a non-empty answer from KeepDamagedSettingsAside
    // opens the store again, so the object returned is built after the guard acted on the file.
    if (settings->format() == QSettings::NativeFormat && !KeepDamagedSettingsAside(settings->fileName()).isEmpty()) {
        settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                               QString::fromUtf8(kProductName));
    }
    return settings;
}

bool ProductSettingsExist() {
#ifdef Q_OS_WIN
    // The Windows native store is the registry, with no file to test, so the product's key is
    // looked up case-insensitively under HKEY_CURRENT_USER\Software instead.
    if (Paths().settingsFile.isEmpty()) {
        QSettings software(QStringLiteral("HKEY_CURRENT_USER\\Software"), QSettings::NativeFormat);
        return software.childGroups().contains(QString::fromUtf8(kProductName), Qt::CaseInsensitive);
    }
#endif
    // This opens the settings, so the damaged-file guard runs as part of the check.
    return QFileInfo::exists(OpenProductSettings()->fileName());
}

}  // namespace pinecrest::ui
