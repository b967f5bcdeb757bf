#pragma once
// Shows on a device's list entry that the last write to the device did not
// arrive. The profile on disk still holds what the user chose, so the mark
// only tells that the device lags behind it; the next successful write (any
// change on a page, a profile switch) sends it and takes the mark away.
// Writes also come from timers (the delayed profile switch), so a mark that
// stays beats a message box that would pop up at an unexpected moment.
#include <QString>

class QWidget;

namespace pinecrest::ui {

inline constexpr char kWriteFailedTextId[] = "device_write_failed_text";
inline constexpr char kWriteStateName[] = "device_write_state";

// Shows (written = false) or hides (written = true) the mark on `entry`.
void ShowWriteResult(QWidget* entry, bool written);
// Whether `entry` shows the mark.
bool ShowsWriteFailure(const QWidget* entry);

}  // namespace pinecrest::ui
