/*
 * Turns one control's value into the stored system-settings record, and a record back into what
 * the page shows, with no device or widget involved. Option controls pass through
 * ClampOptionIndex, switches are stored as 0 or 1, and free values are stored as 16-bit words.
 * Each Apply… also answers whether the value must reach the device now.
 */
#include "core/features/settings/system_settings.h"

#include <algorithm>

namespace pinecrest::features::settings {
namespace {

// Any nonzero value, negative included, is stored as 1.
uint16_t Flag(int value) { return value ? 1 : 0; }
// Clamps rather than wraps: -5 becomes 0 and 70000 becomes 65535.
uint16_t Word(int value) { return static_cast<uint16_t>(std::clamp(value, 0, 0xFFFF)); }

}  // namespace

// With count 4, index 3 is kept while 4 or -1 become 0.
int ClampOptionIndex(int n, int count) { return n >= 0 && n < count ? n : 0; }

// Option 2 gives 250 × 3 = 750 ms; an out-of-range option such as 9 falls back to option 0, which
// is 250 ms.
int RepeatDelayMs(int n) { return kRepeatDelayStepMs * (ClampOptionIndex(n, kRepeatDelayOptions) + 1); }

bool ApplyKeyboardSetting(profiles::KeyboardSystemStages& stages, KeyboardSetting setting, int value) {
    switch (setting) {
        case KeyboardSetting::PollingRate:
            stages.PollingRate = Word(ClampOptionIndex(value, kKeyboardPollingOptions));
            return true;
        case KeyboardSetting::RepeatDelay:
            stages.RepeatDelay = Word(ClampOptionIndex(value, kRepeatDelayOptions));
            return false;
        case KeyboardSetting::WinLock:
            stages.WinFlag = Flag(value);
            return true;
        case KeyboardSetting::WFlag:
            stages.WFlag = Flag(value);
            return true;
        case KeyboardSetting::SixKey:
            stages.Key6Flag = Flag(value);
            return true;
        case KeyboardSetting::RepeatRate:
            stages.Repeat = Word(value);
            return false;
    }
    // Reached only for a value outside the enum, which changes nothing and asks for no write.
    return false;
}

bool ApplyMouseSetting(profiles::MouseSystemStages& stages, MouseSetting setting, int value, int scrollLines) {
    switch (setting) {
        case MouseSetting::ReportRate:
            stages.ReportStage = Word(ClampOptionIndex(value, kMousePollingOptions));
            return true;
        case MouseSetting::PointerSpeed:
            stages.MouseSpeed = Word(value);
            return false;
        case MouseSetting::DoubleClick:
            stages.DoubleClickTime = Word(value);
            return false;
        case MouseSetting::ScrollLines:
            stages.WheelScrollLines = Word(scrollLines);
            // Choosing a line count turns page scrolling off.
            stages.ScrollPage = 0;
            return false;
        case MouseSetting::ScrollPage:
            stages.ScrollPage = Flag(value);
            // The lines are stored as well, so turning paging off later brings back the slider's
            // count.
            stages.WheelScrollLines = Word(scrollLines);
            return false;
        case MouseSetting::Precision:
            stages.PointerPrecision = Flag(value);
            return false;
    }
    return false;
}

KeyboardSystemView KeyboardSystemViewOf(const profiles::KeyboardSystemStages& s) {
    KeyboardSystemView view;
    view.pollingOption = ClampOptionIndex(s.PollingRate, kKeyboardPollingOptions);
    view.repeatDelayOption = ClampOptionIndex(s.RepeatDelay, kRepeatDelayOptions);
    view.repeatDelayMs = RepeatDelayMs(view.repeatDelayOption);
    view.winLock = s.WinFlag != 0;
    view.wFlag = s.WFlag != 0;
    view.sixKey = s.Key6Flag != 0;
    view.repeatRate = s.Repeat;
    return view;
}

MouseSystemView MouseSystemViewOf(const profiles::MouseSystemStages& s) {
    MouseSystemView view;
    view.reportOption = ClampOptionIndex(s.ReportStage, kMousePollingOptions);
    view.pointerSpeed = s.MouseSpeed;
    view.doubleClick = s.DoubleClickTime;
    view.scrollLines = s.WheelScrollLines;
    view.scrollPage = s.ScrollPage != 0;
    // The lines slider is usable only while paging is off.
    view.scrollLinesEnabled = s.ScrollPage == 0;
    view.precision = s.PointerPrecision != 0;
    return view;
}

}  // namespace pinecrest::features::settings
