/*
 * Builds and runs a modal confirmation box. ShowMessageBox creates the window, fills its title,
 * text and buttons through Setup, and centres it. It maps the modal result to 1 for confirm and 0
 * for everything else.
 */
#include "ui/windows/msg_wnd.h"

#include <QLabel>
#include <QScreen>

namespace pinecrest::ui {

void CMsgWnd::Setup(const QString& title, const QString& text, bool textIsId, int buttons) {
    // An empty title or text leaves whatever the layout already shows.
    if (!title.isEmpty()) {
        if (auto* label = FindControl<QLabel>(QStringLiteral("MessageTitle"))) label->setText(title);
    }
    if (!text.isEmpty()) {
        QWidget* label = FindControl(QStringLiteral("MessageText"));
        if (textIsId) {
            SetTextId(label, text);
        } else if (auto* plain = qobject_cast<QLabel*>(label)) {
            plain->setProperty("textId", QVariant());
            plain->setText(text);
        }
    }
    QWidget* cancel = FindControl(QStringLiteral("cancel_btn"));
    QWidget* confirm = FindControl(QStringLiteral("confirm_btn"));
    if (buttons == 0 || buttons == 1) {
        if (cancel) cancel->setVisible(buttons == 1);
        if (confirm) confirm->setVisible(true);
    }
}

void CMsgWnd::Notify(TNotifyUI& msg) {
    if (!msg.Is(notify::kClick)) return;
    if (msg.From("confirm_btn")) {
        Close(1);
    } else if (msg.From("cancel_btn") || msg.From("closebtn")) {
        Close(0);
    }
}

int ShowMessageBox(QWidget* owner, const QString& title, const QString& text, int dpi, bool textIsId, int buttons) {
    auto* box = new CMsgWnd(owner);
    // The box is kept alive after closing so its result can be read; deleteLater frees it once
    // ShowModal returns.
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    // A window that cannot be built counts as not confirmed.
    if (!box->Create()) {
        delete box;
        return 0;
    }
    box->Setup(title, text, textIsId, buttons);
    box->SetDpi(dpi);
    // The box is centred on the owner when that is visible, otherwise on the screen's free area.
    // An invalid area leaves the position untouched.
    const QRect area = owner && owner->isVisible() ? owner->geometry()
                                                   : (box->screen() ? box->screen()->availableGeometry() : QRect());
    if (area.isValid()) box->move(area.center() - box->rect().center());
    const int result = box->ShowModal();
    box->deleteLater();
    return result == 1 ? 1 : 0;
}

}  // namespace pinecrest::ui
