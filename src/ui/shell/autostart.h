#pragma once
// "Start at login, minimised to the tray": an XDG autostart entry
// ($XDG_CONFIG_HOME/autostart/<desktop id>.desktop) that runs the program with
// "--minimized". Its presence is the setting, so the desktop's own startup
// manager and this window always agree.
#include <QString>

namespace pinecrest::ui {

// Whether this platform has autostart entries at all (not on Windows yet).
bool AutostartSupported();
QString AutostartEntryPath();
bool StartsAtLogin();
// The entry's text for `program` (the executable's absolute path).
QString AutostartEntryText(const QString& program);
// Writes the entry (atomically) or removes it. False with `error` set when
// that failed; the old state is then left as it was.
bool SetStartAtLogin(bool on, const QString& program, QString& error);

}  // namespace pinecrest::ui
