/*
 * Shows a popup of background choices under an anchor widget. Image and colour previews are
 * painted from their layout properties, and a click broadcasts the chosen background to
 * SkinChangeObserver listeners. Image choices and the reset are also stored through
 * WriteSkinChoice, while colour and custom-file choices are only broadcast.
 */
#include "ui/windows/skin_frame.h"

#include <QColor>
#include <QFileDialog>
#include <QStackedWidget>

#include "ui/shell/skin_change.h"
#include "ui/kit/skin.h"

namespace pinecrest::ui {

// Parented to the anchor's top-level window, or to none without an anchor; the frame is deleted
// when closed.
CSkinFrame::CSkinFrame(QWidget* anchor) : CWindowBase(anchor ? anchor->window() : nullptr), anchor_(anchor) {
    // A popup closes itself when it loses the focus.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
}

void CSkinFrame::InitWindow() {
    // Each choice shows what it would give.
    for (QWidget* choice : Root()->findChildren<QWidget*>(QStringLiteral("skin_image_btn"))) {
        const QString image = Skin::Instance().FilePath(choice->property("bkimage").toString());
        choice->setStyleSheet(QStringLiteral("border-image: url(\"%1\");").arg(image));
    }
    for (QWidget* choice : Root()->findChildren<QWidget*>(QStringLiteral("skin_color_btn"))) {
        choice->setStyleSheet(QStringLiteral("background-color: %1;").arg(choice->property("bkcolor").toString()));
    }
}

void CSkinFrame::PlaceUnderAnchor() {
    if (!anchor_) return;
    // Takes the anchor's bottom-right in global coordinates. An anchor at (100, 50) sized 30 by 20
    // gives (130, 70), and a 200-wide frame then moves to (-70, 70).
    const QPoint bottomRight = anchor_->mapToGlobal(QPoint(anchor_->width(), anchor_->height()));
    move(bottomRight.x() - width(), bottomRight.y());
}

void CSkinFrame::Notify(TNotifyUI& msg) {
    if (!msg.Is(notify::kClick)) return;
    auto* tab = FindControl<QStackedWidget>(QStringLiteral("skin_tab"));
    if (msg.From("skin_image_btn")) {
        const QString image = msg.pSender ? msg.pSender->property("bkimage").toString() : QString();
        SkinChangeObserver::Instance().Broadcast({false, 0, image});
        WriteSkinChoice(1, image);
    } else if (msg.From("skin_color_btn")) {
        const QColor color(msg.pSender ? msg.pSender->property("bkcolor").toString() : QString());
        // An unparsable colour is broadcast as 0. The first field is true only for this colour
        // choice.
        SkinChangeObserver::Instance().Broadcast({true, color.isValid() ? color.rgb() : 0, {}});
    } else if (msg.From("skin_color")) {
        if (tab) tab->setCurrentIndex(1);
    } else if (msg.From("skin_image")) {
        if (tab) tab->setCurrentIndex(0);
    } else if (msg.From("skin_reset")) {
        SkinChangeObserver::Instance().Broadcast({false, 0, QString::fromLatin1(kDefaultBackground)});
        WriteSkinChoice(0, QString::fromLatin1(kDefaultBackground));
    } else if (msg.From("skin_Custom")) {
        const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("(*.png *.svg *.jpg);;(*.*)"));
        if (!path.isEmpty()) SkinChangeObserver::Instance().Broadcast({false, 0, path});
    }
}

}  // namespace pinecrest::ui
