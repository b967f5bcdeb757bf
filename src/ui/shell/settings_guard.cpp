/*
 * Detects a damaged INI settings file and renames it aside before QSettings can rewrite it.
 * KeepDamagedSettingsAside moves a file only after SettingsFileIsDamaged has confirmed it is
 * damaged, and it names the copy with a time stamp id.
 */
#include "ui/shell/settings_guard.h"

#include <QFile>
#include <QSettings>
#include <QStringConverter>

#include "core/profiles/json_file.h"
#include "ui/kit/ui_trace.h"

namespace pinecrest::ui {

bool SettingsFileIsDamaged(const QString& path) {
    QFile file(path);
    // A missing or unreadable file counts as not damaged, so nothing is moved.
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    if (bytes.contains('\0')) return true;
    auto decode = QStringDecoder(QStringDecoder::Utf8);
    (void)QString(decode(bytes));
    // The decoder records an error on any invalid UTF-8 sequence while it converts; the converted
    // text itself is thrown away.
    if (decode.hasError()) return true;
    QSettings settings(path, QSettings::IniFormat);
    return settings.status() == QSettings::FormatError;
}

QString KeepDamagedSettingsAside(const QString& path) {
    if (path.isEmpty() || !SettingsFileIsDamaged(path)) return {};
    const QString aside =
        path + QStringLiteral(".unreadable-") + QString::fromStdString(profiles::CJsonFile::MakeTimeStampId());
    if (!QFile::rename(path, aside)) {
        UiTrace(QStringLiteral("damaged settings %1 could not be kept aside").arg(path));
        return {};
    }
    UiTrace(QStringLiteral("damaged settings %1 kept as %2").arg(path, aside));
    return aside;
}

}  // namespace pinecrest::ui
