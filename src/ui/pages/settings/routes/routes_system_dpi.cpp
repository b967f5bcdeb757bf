#include "ui/pages/settings/routes/routes_system_dpi.h"

#include <algorithm>
#include <array>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTextEdit>

#include "core/devices/keyboard_device.h"
#include "core/devices/mouse_device.h"
#include "core/devices/usb_device.h"
#include "ui/shell/page_router.h"
#include "ui/kit/skin.h"
#include "ui/kit/window_base.h"
#include "ui/kit/ui_trace.h"
#include "ui/pages/device/view/device_page.h"

namespace pinecrest::ui {

// ---- Logic --------------------------------------------------------------------------

int ClampOptionIndex(int n, int count) { return n >= 0 && n < count ? n : 0; }

QString RepeatDelayLabel(const QString& caption, int n) {
    return caption + QString::number(kRepeatDelayStepMs * (n + 1)) + QStringLiteral("ms");
}

int ClampTelmoDpiText(const QString& text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok, 10);
    if (!ok) return kTelmoDpiMin;
    return static_cast<int>(std::clamp<qlonglong>(value, kTelmoDpiMin, kTelmoDpiMax));
}

void GrowDpiStages(std::vector<profiles::DpiStage>& stages, size_t count) {
    if (stages.size() < count) stages.resize(count);
}

devices::WriteResult WriteDeviceSettings(devices::CUlviraUSBDevice& device, QSize screen) {
    if (auto* mouse = dynamic_cast<devices::CUlviraMouseDevice*>(&device)) {
        return mouse->WriteSettings(0, 0, 1, screen.width(), screen.height());
    }
    return device.WriteSettings(0, 0);
}

namespace {

uint16_t Flag(int value) { return value ? 1 : 0; }
uint16_t Word(int value) { return static_cast<uint16_t>(std::clamp(value, 0, 0xFFFF)); }

bool SaveAndMaybeWrite(devices::CUlviraUSBDevice& device, bool write, QSize screen) {
    device.SaveProfileData();
    return write && WriteDeviceSettings(device, screen).IsWritten();
}

bool StoreStages(devices::CUlviraMouseDevice& mouse, const std::vector<profiles::DpiStage>& stages, QSize screen) {
    mouse.Profile().SetDpiStages(stages);
    return SaveAndMaybeWrite(mouse, true, screen);
}

}  // namespace

bool ChangeKeyboardSetting(devices::CUlviraKeyboardDevice& keyboard, KeyboardSetting setting, int value, QSize screen) {
    profiles::KeyboardSystemStages stages = keyboard.Profile().GetSystemStages();
    bool write = true;
    switch (setting) {
        case KeyboardSetting::PollingRate:
            stages.PollingRate = Word(ClampOptionIndex(value, kKeyboardPollingOptions));
            break;
        case KeyboardSetting::RepeatDelay:
            stages.RepeatDelay = Word(ClampOptionIndex(value, kRepeatDelayOptions));
            write = false;
            break;
        case KeyboardSetting::WinLock:
            stages.WinFlag = Flag(value);
            break;
        case KeyboardSetting::WFlag:
            stages.WFlag = Flag(value);
            break;
        case KeyboardSetting::SixKey:
            stages.Key6Flag = Flag(value);
            break;
        case KeyboardSetting::RepeatRate:
            stages.Repeat = Word(value);
            write = false;
            break;
    }
    keyboard.Profile().SetSystemStages(stages);
    return SaveAndMaybeWrite(keyboard, write, screen);
}

bool ChangeMouseSetting(devices::CUlviraMouseDevice& mouse, MouseSetting setting, int value, int scrollLines,
                        QSize screen) {
    profiles::MouseSystemStages stages = mouse.Profile().GetMouseSystemStages();
    bool write = false;
    switch (setting) {
        case MouseSetting::ReportRate:
            stages.ReportStage = Word(ClampOptionIndex(value, kMousePollingOptions));
            write = true;
            break;
        case MouseSetting::PointerSpeed:
            stages.MouseSpeed = Word(value);
            break;
        case MouseSetting::DoubleClick:
            stages.DoubleClickTime = Word(value);
            break;
        case MouseSetting::ScrollLines:
            stages.WheelScrollLines = Word(scrollLines);
            stages.ScrollPage = 0;
            break;
        case MouseSetting::ScrollPage:
            stages.ScrollPage = Flag(value);
            stages.WheelScrollLines = Word(scrollLines);
            break;
        case MouseSetting::Precision:
            stages.PointerPrecision = Flag(value);
            break;
    }
    mouse.Profile().SetMouseSystemStages(stages);
    return SaveAndMaybeWrite(mouse, write, screen);
}

bool SetDpiStagePosition(devices::CUlviraMouseDevice& mouse, int n, int position, QSize screen) {
    if (n < 0 || n >= kDpiStageCount) return false;
    std::vector<profiles::DpiStage> stages = mouse.Profile().GetDpiStages();
    GrowDpiStages(stages, static_cast<size_t>(n) + 1);
    stages[static_cast<size_t>(n)].StageDPIX = Word(position);
    return StoreStages(mouse, stages, screen);
}

bool SetDpiStageActive(devices::CUlviraMouseDevice& mouse, int n, bool active, QSize screen) {
    std::vector<profiles::DpiStage> stages = mouse.Profile().GetDpiStages();
    if (n < 0 || static_cast<size_t>(n) >= stages.size()) return false;
    stages[static_cast<size_t>(n)].StageActive = active ? 1 : 0;
    return StoreStages(mouse, stages, screen);
}

bool SelectDpiStage(devices::CUlviraMouseDevice& mouse, int n, const std::vector<std::optional<int>>& positions,
                    QSize screen) {
    if (n < 0 || n >= kDpiStageCount) return false;
    std::vector<profiles::DpiStage> stages = mouse.Profile().GetDpiStages();
    GrowDpiStages(stages, std::min<size_t>(positions.size(), kDpiStageCount));
    for (size_t i = 0; i < positions.size() && i < kDpiStageCount; ++i) {
        if (positions[i]) stages[i].StageDPIX = Word(*positions[i]);
    }
    mouse.Profile().SetDpiStages(stages);
    mouse.Profile().SetActiveDpiStage(n);
    return SaveAndMaybeWrite(mouse, true, screen);
}

bool SetDpiStageColour(devices::CUlviraMouseDevice& mouse, int n, uint32_t rgb, QSize screen) {
    if (n < 0 || n >= kDpiStageCount) return false;
    std::vector<profiles::DpiStage> stages = mouse.Profile().GetDpiStages();
    GrowDpiStages(stages, static_cast<size_t>(n) + 1);
    profiles::DpiStage& stage = stages[static_cast<size_t>(n)];
    stage.StageColorR = static_cast<uint8_t>(rgb >> 16);
    stage.StageColorG = static_cast<uint8_t>(rgb >> 8);
    stage.StageColorB = static_cast<uint8_t>(rgb);
    return StoreStages(mouse, stages, screen);
}

uint32_t DpiStageColour(devices::CUlviraMouseDevice& mouse, int n) {
    const std::vector<profiles::DpiStage> stages = mouse.Profile().GetDpiStages();
    if (n < 0 || static_cast<size_t>(n) >= stages.size()) return 0;
    const profiles::DpiStage& s = stages[static_cast<size_t>(n)];
    return (uint32_t{s.StageColorR} << 16) | (uint32_t{s.StageColorG} << 8) | s.StageColorB;
}

std::optional<std::pair<QString, QStringList>> DesktopDeviceSettingsCommand(int n, const ProgramFinder& find) {
    if ((n != 0 && n != 1) || !find) return std::nullopt;
    const bool keyboard = n == 0;
    // The desktops whose settings have a page per input device.
    struct Candidate {
        const char* program;
        const char* keyboardPage;
        const char* mousePage;
    };
    static constexpr std::array<Candidate, 2> kCandidates{{
        {"gnome-control-center", "keyboard", "mouse"},
        {"systemsettings", "kcm_keyboard", "kcm_mouse"},
    }};
    for (const Candidate& c : kCandidates) {
        const QString path = find(QLatin1String(c.program));
        if (!path.isEmpty()) return std::make_pair(path, QStringList{QLatin1String(keyboard ? c.keyboardPage : c.mousePage)});
    }
    return std::nullopt;
}

// ---- Routes -------------------------------------------------------------------------

namespace {

QWidget* Control(RouteContext& ctx, const QString& name) {
    if (ctx.page) {
        if (QWidget* w = ctx.page->FindSubControl(name)) return w;
    }
    return ctx.host.FindControl(name);
}

template <class T>
T* ControlAs(RouteContext& ctx, const QString& name) {
    return qobject_cast<T*>(Control(ctx, name));
}

// A page whose controls do not show the loaded profile yet holds the
// layout's values: storing one of them would overwrite the user's setting.
// (Without a page the controls are the caller's own.)
bool PageShowsProfile(RouteContext& ctx) {
    if (!ctx.page || ctx.page->ShowsProfile()) return true;
    UiTrace(QStringLiteral("%1 ignored: the page does not show the profile yet").arg(ctx.msg.senderName));
    return false;
}

devices::CUlviraKeyboardDevice* Keyboard(RouteContext& ctx) {
    auto* keyboard = dynamic_cast<devices::CUlviraKeyboardDevice*>(ctx.device);
    return keyboard && PageShowsProfile(ctx) ? keyboard : nullptr;
}
devices::CUlviraMouseDevice* Mouse(RouteContext& ctx) {
    auto* mouse = dynamic_cast<devices::CUlviraMouseDevice*>(ctx.device);
    return mouse && PageShowsProfile(ctx) ? mouse : nullptr;
}

void ShowSwatch(QWidget* swatch, uint32_t rgb) {
    if (!swatch) return;
    swatch->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);")
                              .arg((rgb >> 16) & 0xFF)
                              .arg((rgb >> 8) & 0xFF)
                              .arg(rgb & 0xFF));
}

// The state of the sender when it is a check or option, else what the
// notification carried.
bool SenderChecked(RouteContext& ctx) {
    if (auto* button = qobject_cast<QAbstractButton*>(ctx.msg.pSender.data())) return button->isChecked();
    return ctx.msg.wParam != 0;
}

int SenderValue(RouteContext& ctx) {
    if (auto* slider = qobject_cast<QAbstractSlider*>(ctx.msg.pSender.data())) return slider->value();
    return static_cast<int>(ctx.msg.wParam);
}

QString SenderText(RouteContext& ctx) {
    if (auto* edit = qobject_cast<QLineEdit*>(ctx.msg.pSender.data())) return edit->text();
    auto* named = ControlAs<QLineEdit>(ctx, ctx.msg.senderName);
    return named ? named->text() : QString();
}

// Checks option `selected` of the numbered group and clears the others,
// without notifications.
void SelectOneOption(RouteContext& ctx, const QString& prefix, int count, int selected) {
    auto set = [&](int i, bool on) {
        if (auto* option = ControlAs<QAbstractButton>(ctx, prefix + QString::number(i))) {
            const QSignalBlocker block(option);
            option->setChecked(on);
        }
    };
    // The chosen one first: auto-exclusive options refuse to clear the checked one.
    set(selected, true);
    for (int i = 0; i < count; ++i) {
        if (i != selected) set(i, false);
    }
}

void SetSliderQuietly(QAbstractSlider* slider, int value) {
    if (!slider) return;
    const QSignalBlocker block(slider);
    slider->setValue(value);
}

void SetEditText(QLineEdit* edit, const QString& text) {
    if (edit) edit->setText(text);
}

// Only the option that became selected counts; the one cleared by the same
// click reports too.
bool BecameSelected(RouteContext& ctx) { return SenderChecked(ctx); }

void ShowDpiOfSlider(RouteContext& ctx, devices::CUlviraMouseDevice& mouse, int n, int position) {
    SetEditText(ControlAs<QLineEdit>(ctx, QStringLiteral("DPI_edit_%1").arg(n)),
                QString::number(mouse.DpiFacts().DpiOfPosition(position)));
}

void ShowScrollControls(RouteContext& ctx, bool page, int lines) {
    if (auto* check = ControlAs<QAbstractButton>(ctx, QStringLiteral("scrolls_page_check"))) {
        const QSignalBlocker block(check);
        check->setChecked(page);
    }
    if (auto* slider = ControlAs<QAbstractSlider>(ctx, QStringLiteral("scroll_speed_slider"))) {
        SetSliderQuietly(slider, lines);
        // Scrolling a page at a time has no line count.
        slider->setEnabled(!page);
    }
}

int SliderValue(RouteContext& ctx, const QString& name, int fallback) {
    auto* slider = ControlAs<QAbstractSlider>(ctx, name);
    return slider ? slider->value() : fallback;
}

void RegisterKeyboardRoutes(PageRouter& router) {
    router.RegisterRoute(NotifyType::SelectChanged, QStringLiteral("polling_rate_option_"), true, [](RouteContext& ctx) {
        if (!BecameSelected(ctx)) return;
        const int n = ctx.split.index;
        if (auto* keyboard = Keyboard(ctx)) {
            const int option = ClampOptionIndex(n, kKeyboardPollingOptions);
            SelectOneOption(ctx, QStringLiteral("polling_rate_option_"), kKeyboardPollingOptions, option);
            ChangeKeyboardSetting(*keyboard, KeyboardSetting::PollingRate, option, ctx.host.ScreenSize());
        } else if (auto* mouse = Mouse(ctx)) {
            const int option = ClampOptionIndex(n, kMousePollingOptions);
            SelectOneOption(ctx, QStringLiteral("polling_rate_option_"), kMousePollingOptions, option);
            ChangeMouseSetting(*mouse, MouseSetting::ReportRate, option, 0, ctx.host.ScreenSize());
        }
    });
    router.RegisterRoute(NotifyType::SelectChanged, QStringLiteral("repeat_delay_check_"), true, [](RouteContext& ctx) {
        auto* keyboard = Keyboard(ctx);
        if (!keyboard || !BecameSelected(ctx)) return;
        const int option = ClampOptionIndex(ctx.split.index, kRepeatDelayOptions);
        SelectOneOption(ctx, QStringLiteral("repeat_delay_check_"), kRepeatDelayOptions, option);
        if (auto* label = ControlAs<QLabel>(ctx, QStringLiteral("repeat_delay_time_label1"))) {
            label->setText(RepeatDelayLabel(Skin::Instance().Text(QStringLiteral("Repeat_Delay_Time")), option));
        }
        ChangeKeyboardSetting(*keyboard, KeyboardSetting::RepeatDelay, option, ctx.host.ScreenSize());
    });
    const std::array<std::pair<const char*, KeyboardSetting>, 3> switches{{
        {"winlockflag_option", KeyboardSetting::WinLock},
        {"wflag_option", KeyboardSetting::WFlag},
        {"6flag_option", KeyboardSetting::SixKey},
    }};
    for (const auto& [name, setting] : switches) {
        router.RegisterRoute(NotifyType::SelectChanged, QLatin1String(name), false, [setting](RouteContext& ctx) {
            if (auto* keyboard = Keyboard(ctx))
                ChangeKeyboardSetting(*keyboard, setting, SenderChecked(ctx) ? 1 : 0, ctx.host.ScreenSize());
        });
    }
    router.RegisterRoute(NotifyType::ValueChanged, QStringLiteral("repeat_rate_slider"), false, [](RouteContext& ctx) {
        if (auto* keyboard = Keyboard(ctx))
            ChangeKeyboardSetting(*keyboard, KeyboardSetting::RepeatRate, SenderValue(ctx), ctx.host.ScreenSize());
    });
    router.RegisterRoute(NotifyType::Click, QStringLiteral("reset_repeat_btn"), false, [](RouteContext& ctx) {
        if (!Keyboard(ctx)) return;
        QWidget* field = Control(ctx, QStringLiteral("repeat_input_richedit"));
        if (auto* rich = qobject_cast<QTextEdit*>(field)) rich->clear();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) plain->clear();
        else if (auto* line = qobject_cast<QLineEdit*>(field)) line->clear();
    });
}

void RegisterMouseSystemRoutes(PageRouter& router) {
    const std::array<std::pair<const char*, MouseSetting>, 2> sliders{{
        {"pointer_speed_slider", MouseSetting::PointerSpeed},
        {"double_click_slider", MouseSetting::DoubleClick},
    }};
    for (const auto& [name, setting] : sliders) {
        router.RegisterRoute(NotifyType::ValueChanged, QLatin1String(name), false, [setting](RouteContext& ctx) {
            if (auto* mouse = Mouse(ctx)) ChangeMouseSetting(*mouse, setting, SenderValue(ctx), 0, ctx.host.ScreenSize());
        });
    }
    router.RegisterRoute(NotifyType::ValueChanged, QStringLiteral("scroll_speed_slider"), false, [](RouteContext& ctx) {
        auto* mouse = Mouse(ctx);
        if (!mouse) return;
        const int lines = SenderValue(ctx);
        ShowScrollControls(ctx, false, lines);
        ChangeMouseSetting(*mouse, MouseSetting::ScrollLines, 0, lines, ctx.host.ScreenSize());
    });
    router.RegisterRoute(NotifyType::SelectChanged, QStringLiteral("scrolls_page_check"), false, [](RouteContext& ctx) {
        auto* mouse = Mouse(ctx);
        if (!mouse) return;
        const bool page = SenderChecked(ctx);
        const int lines = SliderValue(ctx, QStringLiteral("scroll_speed_slider"),
                                      mouse->Profile().GetMouseSystemStages().WheelScrollLines);
        ShowScrollControls(ctx, page, lines);
        ChangeMouseSetting(*mouse, MouseSetting::ScrollPage, page ? 1 : 0, lines, ctx.host.ScreenSize());
    });
    router.RegisterRoute(NotifyType::SelectChanged, QStringLiteral("pointer_precision_check"), false,
                         [](RouteContext& ctx) {
                             if (auto* mouse = Mouse(ctx))
                                 ChangeMouseSetting(*mouse, MouseSetting::Precision, SenderChecked(ctx) ? 1 : 0, 0,
                                                    ctx.host.ScreenSize());
                         });
}

void RegisterDpiRoutes(PageRouter& router) {
    router.RegisterRoute(NotifyType::SelectChanged, QStringLiteral("DPI_enable_check_"), true, [](RouteContext& ctx) {
        auto* mouse = Mouse(ctx);
        if (!mouse) return;
        const int n = ctx.split.index;
        const bool active = SenderChecked(ctx);
        if (!SetDpiStageActive(*mouse, n, active, ctx.host.ScreenSize())) {
            UiTrace(QStringLiteral("DPI stage %1 does not exist; not enabled").arg(n));
            return;
        }
        // The stage's row greys out, all but the check that brings it back.
        if (QWidget* layout = Control(ctx, QStringLiteral("DPI_layout_%1").arg(n))) {
            for (QWidget* child : layout->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (child != ctx.msg.pSender.data() && child->objectName() != ctx.msg.senderName) child->setEnabled(active);
            }
        }
    });
    router.RegisterRoute(NotifyType::SelectChanged, QStringLiteral("DPI_select_check_"), true, [](RouteContext& ctx) {
        auto* mouse = Mouse(ctx);
        if (!mouse || !BecameSelected(ctx)) return;
        const int n = ctx.split.index;
        if (n < 0 || n >= kDpiStageCount) return;
        std::vector<std::optional<int>> positions(kDpiStageCount);
        for (int i = 0; i < kDpiStageCount; ++i) {
            if (auto* slider = ControlAs<QAbstractSlider>(ctx, QStringLiteral("DPI_slider_%1").arg(i)))
                positions[static_cast<size_t>(i)] = slider->value();
        }
        SelectOneOption(ctx, QStringLiteral("DPI_select_check_"), kDpiStageCount, n);
        SelectDpiStage(*mouse, n, positions, ctx.host.ScreenSize());
    });
    router.RegisterRoute(NotifyType::ValueChanged, QStringLiteral("DPI_slider_"), true, [](RouteContext& ctx) {
        auto* mouse = Mouse(ctx);
        if (!mouse) return;
        const int position = SenderValue(ctx);
        ShowDpiOfSlider(ctx, *mouse, ctx.split.index, position);
        SetDpiStagePosition(*mouse, ctx.split.index, position, ctx.host.ScreenSize());
    });
    router.RegisterRoute(NotifyType::MoveValueChanged, QStringLiteral("DPI_slider_"), true, [](RouteContext& ctx) {
        if (auto* mouse = Mouse(ctx)) ShowDpiOfSlider(ctx, *mouse, ctx.split.index, SenderValue(ctx));
    });
    router.RegisterRoute(NotifyType::KillFocus, QStringLiteral("DPI_edit_"), true, [](RouteContext& ctx) {
        auto* mouse = Mouse(ctx);
        if (!mouse) return;
        const int n = ctx.split.index;
        const devices::MouseDpiFacts facts = mouse->DpiFacts();
        const int position = facts.PositionOfDpiText(SenderText(ctx).trimmed().toStdString());
        SetSliderQuietly(ControlAs<QAbstractSlider>(ctx, QStringLiteral("DPI_slider_%1").arg(n)), position);
        ShowDpiOfSlider(ctx, *mouse, n, position);
        SetDpiStagePosition(*mouse, n, position, ctx.host.ScreenSize());
    });

    RouteOptions anyDevice;
    anyDevice.prefix = true;
    anyDevice.needsDevice = false;
    router.RegisterRoute(NotifyType::MoveValueChanged, QStringLiteral("telmo_DPI_slider_"), anyDevice,
                         [](RouteContext& ctx) {
                             SetEditText(ControlAs<QLineEdit>(ctx, QStringLiteral("telmo_DPI_edit_%1").arg(ctx.split.index)),
                                         QString::number(SenderValue(ctx)));
                         });
    router.RegisterRoute(NotifyType::KillFocus, QStringLiteral("telmo_DPI_edit_"), anyDevice, [](RouteContext& ctx) {
        const int value = ClampTelmoDpiText(SenderText(ctx));
        auto* edit = qobject_cast<QLineEdit*>(ctx.msg.pSender.data());
        SetEditText(edit ? edit : ControlAs<QLineEdit>(ctx, ctx.msg.senderName), QString::number(value));
        SetSliderQuietly(ControlAs<QAbstractSlider>(ctx, QStringLiteral("telmo_DPI_slider_%1").arg(ctx.split.index)),
                         value);
    });

    router.RegisterRoute(NotifyType::Click, QStringLiteral("DPI_color_option_"), true, [](RouteContext& ctx) {
        auto* mouse = Mouse(ctx);
        const int n = ctx.split.index;
        if (!mouse || n < 0 || n >= kDpiStageCount) return;
        uint32_t chosen = 0;
        if (ctx.host.OpenColorPicker(DpiStageColour(*mouse, n), &chosen) != 1) return;
        SetDpiStageColour(*mouse, n, chosen & 0xFFFFFFu, ctx.host.ScreenSize());
        ShowSwatch(Control(ctx, QStringLiteral("DPI_color_option_%1").arg(n)), DpiStageColour(*mouse, n));
    });
}

// ---- Showing the stored settings --------------------------------------------------

template <class T>
T* Find(QWidget* root, const QString& name) {
    return qobject_cast<T*>(CWindowBase::FindSubControlByName(root, name));
}

void CheckQuietly(QAbstractButton* button, bool checked) {
    if (!button) return;
    const QSignalBlocker block(button);
    button->setChecked(checked);
}

void CheckOneQuietly(QWidget* root, const QString& prefix, int count, int selected) {
    // The chosen one first: auto-exclusive options refuse to clear the checked one.
    CheckQuietly(Find<QAbstractButton>(root, prefix + QString::number(selected)), true);
    for (int i = 0; i < count; ++i) {
        if (i != selected) CheckQuietly(Find<QAbstractButton>(root, prefix + QString::number(i)), false);
    }
}

void ShowKeyboardSettings(QWidget* root, devices::CUlviraKeyboardDevice& keyboard) {
    const profiles::KeyboardSystemStages s = keyboard.Profile().GetSystemStages();
    CheckOneQuietly(root, QStringLiteral("polling_rate_option_"), kKeyboardPollingOptions,
                    ClampOptionIndex(s.PollingRate, kKeyboardPollingOptions));
    const int delay = ClampOptionIndex(s.RepeatDelay, kRepeatDelayOptions);
    CheckOneQuietly(root, QStringLiteral("repeat_delay_check_"), kRepeatDelayOptions, delay);
    if (auto* label = Find<QLabel>(root, QStringLiteral("repeat_delay_time_label1")))
        label->setText(RepeatDelayLabel(Skin::Instance().Text(QStringLiteral("Repeat_Delay_Time")), delay));
    CheckQuietly(Find<QAbstractButton>(root, QStringLiteral("winlockflag_option")), s.WinFlag != 0);
    CheckQuietly(Find<QAbstractButton>(root, QStringLiteral("wflag_option")), s.WFlag != 0);
    CheckQuietly(Find<QAbstractButton>(root, QStringLiteral("6flag_option")), s.Key6Flag != 0);
    SetSliderQuietly(Find<QAbstractSlider>(root, QStringLiteral("repeat_rate_slider")), s.Repeat);
}

void ShowMouseSettings(QWidget* root, devices::CUlviraMouseDevice& mouse) {
    const profiles::MouseSystemStages s = mouse.Profile().GetMouseSystemStages();
    CheckOneQuietly(root, QStringLiteral("polling_rate_option_"), kMousePollingOptions,
                    ClampOptionIndex(s.ReportStage, kMousePollingOptions));
    SetSliderQuietly(Find<QAbstractSlider>(root, QStringLiteral("pointer_speed_slider")), s.MouseSpeed);
    SetSliderQuietly(Find<QAbstractSlider>(root, QStringLiteral("double_click_slider")), s.DoubleClickTime);
    SetSliderQuietly(Find<QAbstractSlider>(root, QStringLiteral("scroll_speed_slider")), s.WheelScrollLines);
    if (auto* slider = Find<QAbstractSlider>(root, QStringLiteral("scroll_speed_slider")))
        slider->setEnabled(s.ScrollPage == 0);
    CheckQuietly(Find<QAbstractButton>(root, QStringLiteral("scrolls_page_check")), s.ScrollPage != 0);
    CheckQuietly(Find<QAbstractButton>(root, QStringLiteral("pointer_precision_check")), s.PointerPrecision != 0);

    const devices::MouseDpiFacts facts = mouse.DpiFacts();
    const std::vector<profiles::DpiStage> stages = mouse.Profile().GetDpiStages();
    for (int i = 0; i < kDpiStageCount; ++i) {
        auto* slider = Find<QAbstractSlider>(root, QStringLiteral("DPI_slider_%1").arg(i));
        if (slider && facts.SliderMaximum() > 0) {
            const QSignalBlocker block(slider);
            slider->setRange(0, facts.SliderMaximum());
        }
        const bool exists = static_cast<size_t>(i) < stages.size();
        const profiles::DpiStage stage = exists ? stages[static_cast<size_t>(i)] : profiles::DpiStage{};
        SetSliderQuietly(slider, stage.StageDPIX);
        if (auto* edit = Find<QLineEdit>(root, QStringLiteral("DPI_edit_%1").arg(i))) {
            const QSignalBlocker block(edit);
            edit->setText(QString::number(facts.DpiOfPosition(slider ? slider->value() : stage.StageDPIX)));
        }
        const QString checkName = QStringLiteral("DPI_enable_check_%1").arg(i);
        CheckQuietly(Find<QAbstractButton>(root, checkName), exists && stage.StageActive != 0);
        if (auto* row = Find<QWidget>(root, QStringLiteral("DPI_layout_%1").arg(i))) {
            for (QWidget* child : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (child->objectName() != checkName) child->setEnabled(exists && stage.StageActive != 0);
            }
        }
        ShowSwatch(Find<QWidget>(root, QStringLiteral("DPI_color_option_%1").arg(i)),
                   (uint32_t{stage.StageColorR} << 16) | (uint32_t{stage.StageColorG} << 8) | stage.StageColorB);
    }
    CheckOneQuietly(root, QStringLiteral("DPI_select_check_"), kDpiStageCount,
                    ClampOptionIndex(mouse.Profile().GetActiveDpiStage(), kDpiStageCount));
}

}  // namespace

void ShowSystemSettings(QWidget* pageRoot, devices::CUlviraUSBDevice& device) {
    if (!pageRoot) return;
    if (auto* keyboard = dynamic_cast<devices::CUlviraKeyboardDevice*>(&device)) ShowKeyboardSettings(pageRoot, *keyboard);
    else if (auto* mouse = dynamic_cast<devices::CUlviraMouseDevice*>(&device)) ShowMouseSettings(pageRoot, *mouse);
}

void RegisterSystemDpiRoutes(PageRouter& router, SystemRouteServices services) {
    RouteOptions confirmDefaults;
    confirmDefaults.confirmTextId = QStringLiteral("message_text_22");
    router.RegisterRoute(NotifyType::Click, QStringLiteral("default_btn"), confirmDefaults, [](RouteContext& ctx) {
        ctx.device->ReloadProfile();
        ctx.device->WriteCurrentKeyTable(0);
        WriteDeviceSettings(*ctx.device, ctx.host.ScreenSize());
    });

    RegisterKeyboardRoutes(router);
    RegisterMouseSystemRoutes(router);
    RegisterDpiRoutes(router);

    RouteOptions anyDevice;
    anyDevice.prefix = true;
    anyDevice.needsDevice = false;
    ProgramFinder find = services.find ? services.find
                                       : ProgramFinder([](const QString& name) { return QStandardPaths::findExecutable(name); });
    ProgramLauncher launch = services.launch ? services.launch
                                             : ProgramLauncher([](const QString& program, const QStringList& args) {
                                                   return QProcess::startDetached(program, args);
                                               });
    router.RegisterRoute(NotifyType::Click, QStringLiteral("windowdeviceset_"), anyDevice,
                         [find, launch](RouteContext& ctx) {
                             if (ctx.split.index != 0 && ctx.split.index != 1) return;
                             const auto command = DesktopDeviceSettingsCommand(ctx.split.index, find);
                             if (!command) {
                                 UiTrace(QStringLiteral("no desktop settings program for %1").arg(ctx.msg.senderName));
                                 ctx.host.ShowNotice(QStringLiteral("message_text_31"));
                                 return;
                             }
                             if (!launch(command->first, command->second))
                                 UiTrace(QStringLiteral("could not start %1").arg(command->first));
                         });
}

}  // namespace pinecrest::ui
