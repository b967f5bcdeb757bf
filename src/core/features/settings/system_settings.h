#pragma once
// The keyboard's and the mouse's system settings page as plain decisions: what
// one control's change does to the profile's record, whether the device needs
// the settings written at once, and what the page shows for a stored record.
// No widgets and no device here, so every rule is checked on its own.
#include <cstdint>

#include "core/profiles/profile_records.h"

namespace pinecrest::features::settings {

inline constexpr int kKeyboardPollingOptions = 4;
inline constexpr int kMousePollingOptions = 5;
inline constexpr int kRepeatDelayOptions = 4;
inline constexpr int kRepeatDelayStepMs = 250;

// n when it lies in 0 … count − 1, else 0 (a stored index the page has no
// option for shows, and is stored back, as the first option).
int ClampOptionIndex(int n, int count);
// Milliseconds of repeat-delay option n: 250 × (n + 1), n clamped first.
int RepeatDelayMs(int n);

enum class KeyboardSetting { PollingRate, RepeatDelay, WinLock, WFlag, SixKey, RepeatRate };
// Takes `value` into the record: option settings through ClampOptionIndex,
// switches as 0 / 1, the repeat rate as a word (clamped to 0 … 65535).
// True when the keyboard needs its settings written now (polling rate and the
// three switches); the repeat values only matter to the host.
bool ApplyKeyboardSetting(profiles::KeyboardSystemStages& stages, KeyboardSetting setting, int value);

enum class MouseSetting { ReportRate, PointerSpeed, DoubleClick, ScrollLines, ScrollPage, Precision };
// The same for the mouse; only the report rate is written to the mouse.
// `scrollLines` is the scroll slider's value for the two scroll settings: a
// moved slider means lines, not pages; the page switch keeps the lines.
bool ApplyMouseSetting(profiles::MouseSystemStages& stages, MouseSetting setting, int value, int scrollLines);

// What the keyboard's system page shows for a stored record.
struct KeyboardSystemView {
    int pollingOption = 0;
    int repeatDelayOption = 0;
    int repeatDelayMs = kRepeatDelayStepMs;
    bool winLock = false;
    bool wFlag = false;
    bool sixKey = false;
    int repeatRate = 0;
};
KeyboardSystemView KeyboardSystemViewOf(const profiles::KeyboardSystemStages& stages);

// What the mouse's system page shows for a stored record.
struct MouseSystemView {
    int reportOption = 0;
    int pointerSpeed = 0;
    int doubleClick = 0;
    int scrollLines = 0;
    bool scrollPage = false;
    bool scrollLinesEnabled = true;  // a page per notch leaves no lines to choose
    bool precision = false;
};
MouseSystemView MouseSystemViewOf(const profiles::MouseSystemStages& stages);

}  // namespace pinecrest::features::settings
