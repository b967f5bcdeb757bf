#pragma once
// The keyboard's and the mouse's system and DPI pages as a view: it shows the
// settings model's state on the controls (without notifications, so showing
// never loops back into a route) and reads the controls the routes need. It
// decides nothing: what to show comes from core/features/settings.
#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "core/features/settings/dpi_stages.h"
#include "core/features/settings/system_settings.h"
#include "ui/kit/notify.h"

class QWidget;

namespace pinecrest::ui {

class SettingsView {
public:
    using ControlFinder = std::function<QWidget*(const QString& name)>;
    // Controls found through `find` (a page, or the page and then the window).
    explicit SettingsView(ControlFinder find) : find_(std::move(find)) {}
    // Controls below `root`.
    static SettingsView Below(QWidget* root);

    void Show(const features::settings::KeyboardSystemView& view);
    void Show(const features::settings::MouseSystemView& view);
    void Show(const features::settings::DpiPageView& view);

    // Checks option `selected` of a numbered group and clears the others.
    void ShowOption(const char* prefix, int count, int selected);
    void ShowRepeatDelay(int option);
    void ShowScrolling(bool page, int lines);
    void ShowStageDpi(int n, int dpi);
    void ShowStagePosition(int n, int position);
    // The stage's row greys out, all but its enable check (which brings it back).
    void ShowStageRowEnabled(int n, bool enabled);
    void ShowStageColour(int n, uint32_t rgb);
    void ShowTelmoDpi(int n, int value, bool moveSlider);
    void ClearRepeatTest();

    std::optional<int> SliderValue(const char* name) const;
    // The five DPI sliders' positions (std::nullopt where the page has none).
    std::vector<std::optional<int>> DpiSliderPositions() const;

private:
    QWidget* Find(const QString& name) const { return find_ ? find_(name) : nullptr; }
    QWidget* Find(const char* name) const { return Find(QLatin1String(name)); }
    QWidget* Numbered(const char* prefix, int n) const { return Find(QLatin1String(prefix) + QString::number(n)); }

    ControlFinder find_;
};

// "Repeat_Delay_Time" in the current language followed by the delay in ms.
QString RepeatDelayLabel(const QString& caption, int option);

// What a notification's sender holds: the check state of a check or option
// (else the notification's wParam), a slider's value (else wParam), an
// edit's text (else the text of the control so named, found through `find`).
bool SenderChecked(const TNotifyUI& msg);
int SenderValue(const TNotifyUI& msg);
QString SenderText(const TNotifyUI& msg, const SettingsView::ControlFinder& find);

}  // namespace pinecrest::ui
