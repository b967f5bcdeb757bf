#pragma once
// The audio light styles window: four styles, each a name and a colour whose
// components run 0-9; the selected tab is the selected style. It edits its
// own copy of the set; the caller takes it (GetStyleSet) only when the window
// ended with 1 ("okbtn").
#include "core/features/lighting/audio_styles.h"
#include "ui/kit/window_base.h"

namespace pinecrest::ui {

class CMusicWnd : public CWindowBase {
    Q_OBJECT
public:
    using CWindowBase::CWindowBase;
    QString GetSkinFile() const override { return QStringLiteral("music.xml"); }
    QString GetWindowClassName() const override { return QStringLiteral("MusicWnd"); }

    // Before the window runs; shown at once when the window is built.
    void SetStyleSet(const features::lighting::AudioStyleSet& set);
    const features::lighting::AudioStyleSet& GetStyleSet() const { return set_; }

protected:
    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    const char* DpiErrorTrace() const override { return "MUSIC_WND DPI SET ERROR"; }

private:
    // The set on the controls: the style's tab, its colour, the four names.
    void ShowSet();
    void ShowColour(int style);
    // The first checked tab's style; style 0 when none is checked.
    int SelectedTabStyle() const;

    features::lighting::AudioStyleSet set_;
};

// Opens the window modally over `owner` with `set`; 1 and the edited set in
// `set` when confirmed, 0 and `set` unchanged otherwise.
int RunAudioStyleWindow(QWidget* owner, int dpi, features::lighting::AudioStyleSet& set);

}  // namespace pinecrest::ui
