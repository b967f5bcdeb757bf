/*
 * Edits a copy of an audio light style set. ShowSet loads every control from set_, and Notify
 * writes tab choices, slider values and name edits back into set_. Tabs and name fields are
 * numbered from 1 by appending the number to a prefix, while styles are indexed from 0.
 * RunAudioStyleWindow hands the copy back to the caller only when the window ends with 1.
 */
#include "ui/windows/music_wnd.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalBlocker>

#include "ui/kit/notify.h"
#include "ui/kit/ui_trace.h"

namespace pinecrest::ui {

namespace fl = features::lighting;

namespace {

constexpr const char* kSliders[3] = {"audio_r_slider", "audio_g_slider", "audio_b_slider"};
constexpr const char* kValues[3] = {"audio_r_value", "audio_g_value", "audio_b_value"};

// Appends the number with no separator, so ("audio_select_tab", 2) gives "audio_select_tab2".
QString Numbered(const char* prefix, int n) { return QLatin1String(prefix) + QString::number(n); }

}  // namespace

void CMusicWnd::SetStyleSet(const fl::AudioStyleSet& set) {
    set_ = set;
    // Before the window is built there are no controls; in that case InitWindow shows the set once
    // the window exists.
    if (Root()) ShowSet();
}

void CMusicWnd::InitWindow() { ShowSet(); }

void CMusicWnd::ShowSet() {
    for (int c = 0; c < 3; ++c) {
        auto* slider = FindControl<QAbstractSlider>(QLatin1String(kSliders[c]));
        // A missing slider stops the whole fill, so the tab and the names are left as the layout
        // has them.
        if (!slider) {
            UiTrace(QStringLiteral("GetAudioLightInfo control is NULL"));
            return;
        }
        // Signals are blocked while controls are filled from set_, so these programmatic changes
        // fire no change signals of their own.
        const QSignalBlocker block(slider);
        slider->setRange(0, fl::kAudioStyleComponentMax);
    }
    // An out-of-range style checks no tab and shows no colour.
    if (set_.style < fl::kAudioStyleCount) {
        if (auto* tab = FindControl<QAbstractButton>(Numbered("audio_select_tab", set_.style + 1))) {
            const QSignalBlocker block(tab);
            tab->setChecked(true);
        }
        ShowColour(set_.style);
    }
    for (int i = 0; i < fl::kAudioStyleCount; ++i) {
        if (auto* edit = FindControl<QLineEdit>(Numbered("audio_edit_name", i + 1))) {
            const QSignalBlocker block(edit);
            edit->setText(QString::fromStdString(set_.names[i]));
        }
    }
}

void CMusicWnd::ShowColour(int style) {
    if (style < 0 || style >= fl::kAudioStyleCount) return;
    for (int c = 0; c < 3; ++c) {
        const int value = set_.colours[style][c];
        if (auto* slider = FindControl<QAbstractSlider>(QLatin1String(kSliders[c]))) {
            const QSignalBlocker block(slider);
            slider->setValue(value);
        }
        if (auto* label = FindControl<QLabel>(QLatin1String(kValues[c]))) label->setText(QString::number(value));
    }
}

int CMusicWnd::SelectedTabStyle() const {
    for (int k = 1; k <= fl::kAudioStyleCount; ++k) {
        auto* tab = FindControl<QAbstractButton>(Numbered("audio_select_tab", k));
        if (tab && tab->isChecked()) return k - 1;
    }
    return 0;
}

void CMusicWnd::Notify(TNotifyUI& msg) {
    if (msg.Is(notify::kClick)) {
        if (msg.From("okbtn")) Close(1);
        else if (msg.From("closebtn") || msg.From("cancelbtn")) Close(0);
        return;
    }
    const QString& name = msg.senderName;
    if (msg.Is(notify::kSelectChanged) && name.startsWith(QLatin1String("audio_select_tab"))) {
        if (msg.wParam == 0) return;  // the tab that was cleared
        bool ok = false;
        // The number after the prefix picks the style: "audio_select_tab3" gives k 3 and style 2.
        const int k = name.mid(int(qstrlen("audio_select_tab"))).toInt(&ok);
        if (!ok || k < 1 || k > fl::kAudioStyleCount) return;
        set_.style = static_cast<uint8_t>(k - 1);
        ShowColour(k - 1);
        return;
    }
    if (msg.Is(notify::kValueChanged) || msg.Is(notify::kMoveValueChanged)) {
        for (int c = 0; c < 3; ++c) {
            if (name != QLatin1String(kSliders[c])) continue;
            // The changed colour belongs to whichever tab is checked, read from the controls
            // rather than from set_.style.
            const int style = SelectedTabStyle();
            // Out-of-range slider values are clamped; with a maximum of 9, a value of 12 would be
            // stored as 9.
            const int value = std::clamp(static_cast<int>(msg.wParam), 0, fl::kAudioStyleComponentMax);
            set_.colours[style][c] = static_cast<uint8_t>(value);
            if (auto* label = FindControl<QLabel>(QLatin1String(kValues[c]))) label->setText(QString::number(value));
        }
        return;
    }
    if (msg.Is(notify::kKillFocus) && name.startsWith(QLatin1String("audio_edit_name"))) {
        bool ok = false;
        const int i = name.mid(int(qstrlen("audio_edit_name"))).toInt(&ok);
        auto* edit = qobject_cast<QLineEdit*>(msg.pSender.data());
        if (!ok || i < 1 || i > fl::kAudioStyleCount || !edit) return;
        QString text = edit->text();
        // A blank or all-space name is replaced by that style's default and written back to the
        // field. Any other text is kept untrimmed.
        if (text.trimmed().isEmpty()) {
            text = QString::fromStdString(fl::DefaultAudioStyleName(i - 1));
            const QSignalBlocker block(edit);
            edit->setText(text);
        }
        set_.names[i - 1] = text.toStdString();
    }
}

int RunAudioStyleWindow(QWidget* owner, int dpi, fl::AudioStyleSet& set) {
    auto* wnd = new CMusicWnd(owner);
    // The window is kept after closing so the edited set can be read before deleteLater frees it.
    wnd->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!wnd->Create()) {
        delete wnd;
        return 0;
    }
    wnd->SetDpi(dpi);
    wnd->SetStyleSet(set);
    const QRect area = owner && owner->isVisible() ? owner->geometry()
                                                   : (wnd->screen() ? wnd->screen()->availableGeometry() : QRect());
    if (area.isValid()) wnd->move(area.center() - wnd->rect().center());
    const int result = wnd->ShowModal();
    // Only a confirmed window copies its set back. A failed Create also returns 0 and leaves set
    // as it was.
    if (result == 1) set = wnd->GetStyleSet();
    wnd->deleteLater();
    return result == 1 ? 1 : 0;
}

}  // namespace pinecrest::ui
