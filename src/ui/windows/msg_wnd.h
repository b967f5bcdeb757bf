#pragma once
// The confirmation box asked before destructive page actions.
#include "ui/kit/window_base.h"

namespace pinecrest::ui {

class CMsgWnd : public CWindowBase {
    Q_OBJECT
public:
    using CWindowBase::CWindowBase;
    QString GetSkinFile() const override { return QStringLiteral("XML_MSG"); }
    QString GetWindowClassName() const override { return QStringLiteral("MsgWnd"); }

    // Buttons 0: confirm only; 1: confirm and cancel; other values keep the
    // layout's choice.
    void Setup(const QString& title, const QString& text, bool textIsId, int buttons);

protected:
    void Notify(TNotifyUI& msg) override;
    const char* DpiErrorTrace() const override { return "MSG_WND DPI SET ERROR"; }
};

// 1 when the user confirmed, 0 otherwise. Runs modally.
int ShowMessageBox(QWidget* owner, const QString& title, const QString& text, int dpi, bool textIsId, int buttons);

}  // namespace pinecrest::ui
