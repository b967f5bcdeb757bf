#pragma once
// The keyboard's system settings, the mouse's system and DPI settings, the
// defaults button and the desktop's own keyboard and mouse settings, as
// routes of the main window. Each settings route reads its control, changes
// one record of the current profile, saves the profile and, where the device
// needs it at once, writes the settings to the device.
//
// The functions below the registration carry the logic and take no widgets,
// so they can be checked on their own.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QSize>
#include <QString>
#include <QWidget>
#include <QStringList>

#include "core/devices/write_result.h"
#include "core/profiles/profile_records.h"

namespace pinecrest::devices {
class CUlviraUSBDevice;
class CUlviraKeyboardDevice;
class CUlviraMouseDevice;
}  // namespace pinecrest::devices

namespace pinecrest::ui {

class PageRouter;

// How an external settings program is started (detached); tests record calls.
using ProgramLauncher = std::function<bool(const QString& program, const QStringList& arguments)>;
// Where a program lives on PATH; empty when it is not installed.
using ProgramFinder = std::function<QString(const QString& name)>;

struct SystemRouteServices {
    ProgramLauncher launch;  // empty: QProcess::startDetached
    ProgramFinder find;      // empty: QStandardPaths::findExecutable
};

void RegisterSystemDpiRoutes(PageRouter& router, SystemRouteServices services = {});

// Shows the current profile's system and DPI settings on the controls below
// `pageRoot` (a device page), without notifications: after the page is built
// and after every profile switch. Families without such pages are ignored.
void ShowSystemSettings(QWidget* pageRoot, devices::CUlviraUSBDevice& device);

// ---- Logic ------------------------------------------------------------------

inline constexpr int kKeyboardPollingOptions = 4;
inline constexpr int kMousePollingOptions = 5;
inline constexpr int kRepeatDelayOptions = 4;
inline constexpr int kDpiStageCount = 5;
inline constexpr int kTelmoDpiMin = 200;
inline constexpr int kTelmoDpiMax = 6500;
inline constexpr int kRepeatDelayStepMs = 250;

// n when it lies in 0 … count − 1, else 0.
int ClampOptionIndex(int n, int count);
// `caption` (the translated "Repeat_Delay_Time") followed by 250 × (n + 1) "ms".
QString RepeatDelayLabel(const QString& caption, int n);
// The text read as a decimal integer (not a number: 0), clamped to 200 … 6500.
int ClampTelmoDpiText(const QString& text);
// Grows `stages` to at least `count` entries (new ones are all zero).
void GrowDpiStages(std::vector<profiles::DpiStage>& stages, size_t count);

// Sends the settings of the current profile: WriteSettings(0, 0), for a
// mouse with the screen size. The device's result.
devices::WriteResult WriteDeviceSettings(devices::CUlviraUSBDevice& device, QSize screen);

enum class KeyboardSetting { PollingRate, RepeatDelay, WinLock, WFlag, SixKey, RepeatRate };
// Stores `value` in the profile's keyboard record, saves the profile and
// writes the settings where the keyboard needs them at once (polling rate and
// the three switches). The option settings take their value through
// ClampOptionIndex, the switches as 0 / 1. True when the settings were written.
bool ChangeKeyboardSetting(devices::CUlviraKeyboardDevice& keyboard, KeyboardSetting setting, int value, QSize screen);

enum class MouseSetting { ReportRate, PointerSpeed, DoubleClick, ScrollLines, ScrollPage, Precision };
// The same for the mouse's system record; only the report rate is written.
// `scrollLines` is the slider's value for the two scroll settings.
bool ChangeMouseSetting(devices::CUlviraMouseDevice& mouse, MouseSetting setting, int value, int scrollLines,
                        QSize screen);

// StageDPIX of stage n = the slider position (the stages grow to n + 1),
// saved and written. False for n outside 0 … 4.
bool SetDpiStagePosition(devices::CUlviraMouseDevice& mouse, int n, int position, QSize screen);
// StageActive of stage n; the stage must exist (false otherwise, nothing changes).
bool SetDpiStageActive(devices::CUlviraMouseDevice& mouse, int n, bool active, QSize screen);
// Makes stage n the active one and takes the five sliders' positions
// (std::nullopt: keep the stored one) into the stages.
bool SelectDpiStage(devices::CUlviraMouseDevice& mouse, int n, const std::vector<std::optional<int>>& positions,
                    QSize screen);
// Colour (0xRRGGBB) of stage n (the stages grow to n + 1), saved and written.
bool SetDpiStageColour(devices::CUlviraMouseDevice& mouse, int n, uint32_t rgb, QSize screen);
// The colour of stage n as 0xRRGGBB (0 when the stage does not exist).
uint32_t DpiStageColour(devices::CUlviraMouseDevice& mouse, int n);

// The desktop's keyboard (n = 0) or mouse (n = 1) settings program with its
// arguments, when one is installed.
std::optional<std::pair<QString, QStringList>> DesktopDeviceSettingsCommand(int n, const ProgramFinder& find);

}  // namespace pinecrest::ui
