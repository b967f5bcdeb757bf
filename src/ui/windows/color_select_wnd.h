#pragma once
// The colour picker: palette, presets, the user's collected colours and
// decimal R, G, B fields. Closes with 1 and the colour when confirmed.
#include "ui/windows/color_options.h"
#include "ui/kit/window_base.h"

namespace pinecrest::ui {

class CColorSelectWnd : public CWindowBase {
    Q_OBJECT
public:
    using CWindowBase::CWindowBase;
    QString GetSkinFile() const override { return QStringLiteral("PalletDialog.xml"); }
    QString GetWindowClassName() const override { return QStringLiteral("ColorSelectWnd"); }

    void SetColor(uint32_t rgb);
    uint32_t GetColor() const { return color_; }
    // Page 0: the presets.
    void SetPage(int page) { page_ = page; }
    const ColorOptions& Options() const { return options_; }

protected:
    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    const char* DpiErrorTrace() const override { return "COLOR_WND DPI SET ERROR"; }

private:
    void ShowColor(bool updateEdits);
    void PaintSlots();
    void ReadEdits();
    void Finish(int result);

    uint32_t color_ = 0xFF0000;
    int page_ = 0;
    ColorOptions options_;
};

}  // namespace pinecrest::ui
