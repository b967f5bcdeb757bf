#pragma once
// QSettings reads a damaged settings file as best it can and, on the next
// write, replaces it with only the keys it understood: whatever else the file
// held is gone without a trace. Before a settings file is opened for use, a
// damaged one is moved aside under a new name, so it can still be looked at.
#include <QString>

namespace pinecrest::ui {

// Whether the INI file at `path` is damaged: QSettings reports a format
// error, or it holds bytes no settings file of ours has (NUL, invalid UTF-8).
bool SettingsFileIsDamaged(const QString& path);
// Moves a damaged file at `path` to "<path>.unreadable-<id>"; returns the new
// path, or an empty string when the file is fine, missing or cannot be moved.
QString KeepDamagedSettingsAside(const QString& path);

}  // namespace pinecrest::ui
