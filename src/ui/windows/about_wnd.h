#pragma once
// The about window: the software version.
#include "ui/kit/window_base.h"

namespace pinecrest::ui {

class CAboutWnd : public CWindowBase {
    Q_OBJECT
public:
    using CWindowBase::CWindowBase;
    QString GetSkinFile() const override { return QStringLiteral("AboutWnd.xml"); }
    QString GetWindowClassName() const override { return QStringLiteral("AboutWnd"); }
    // The version label: the translated caption and the build's version.
    void FillVersion();

protected:
    void Notify(TNotifyUI& msg) override;
    qintptr HandleCustomMessage(unsigned msg, qintptr wParam, qintptr lParam, bool& handled) override;
    const char* DpiErrorTrace() const override { return "ABOUT_WND DPI SET ERROR"; }
};

}  // namespace pinecrest::ui
