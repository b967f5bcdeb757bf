/*
 * Builds, writes and removes the XDG autostart desktop entry that starts the program at login with
 * "--minimized". The entry's path is the user's generic config location plus "autostart/" and the
 * desktop id. Whether the entry exists is the only thing StartsAtLogin looks at. Writing goes
 * through a save file, so a failed write leaves any older entry as it was.
 */
#include "ui/shell/autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "core/platform/install_layout.h"
#include "ui/kit/product.h"

namespace pinecrest::ui {

namespace {

// An Exec argument in double quotes with the characters the desktop entry
// format reserves escaped, so a path with spaces or '$' stays one argument.
QString QuotedExecArgument(const QString& argument) {
    // Each reserved character gets a backslash before it. For example, /opt/a b/$x becomes "/opt/a
    // b/\$x", which stays one argument despite the space.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // '%' introduces field codes; a literal one is written twice.
    return quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
}

}  // namespace

bool AutostartSupported() {
#ifdef Q_OS_WIN
    // With no entries on Windows, StartsAtLogin is false there whatever files exist.
    return false;
#else
    return true;
#endif
}

QString AutostartEntryPath() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The desktop id is taken by pointer and size, so it needs no terminating null.
    return QDir(config).filePath(QStringLiteral("autostart/") + QString::fromLatin1(platform::kDesktopId.data(),
                                                                                    platform::kDesktopId.size()) +
                                 QStringLiteral(".desktop"));
}

// Only the file's presence counts; its contents are never read.
bool StartsAtLogin() { return AutostartSupported() && QFileInfo::exists(AutostartEntryPath()); }

// All three placeholders are filled in one arg call, so a '%' inside the product name or path is
// not taken as a later placeholder.
QString AutostartEntryText(const QString& program) {
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=%1\n"
               "Exec=%2 --minimized\n"
               "Icon=%3\n"
               "Terminal=false\n"
               "X-GNOME-Autostart-enabled=true\n")
        .arg(QString::fromUtf8(kProductName), QuotedExecArgument(program),
             QString::fromLatin1(platform::kDesktopId.data(), platform::kDesktopId.size()));
}

bool SetStartAtLogin(bool on, const QString& program, QString& error) {
    const QString path = AutostartEntryPath();
    if (!on) {
        // An entry that is already absent counts as removed.
        if (!QFileInfo::exists(path) || QFile::remove(path)) return true;
        error = QStringLiteral("cannot remove %1").arg(path);
        return false;
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        error = QStringLiteral("cannot create %1").arg(QFileInfo(path).absolutePath());
        return false;
    }
    QSaveFile file(path);
    // QSaveFile replaces the entry only on commit; if open or write fails, commit is never reached
    // and the old file stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(AutostartEntryText(program).toUtf8()) < 0 || !file.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

}  // namespace pinecrest::ui
