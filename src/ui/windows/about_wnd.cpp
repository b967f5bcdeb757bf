/*
 * Shows the about window and keeps its version label in the current language. FillVersion sets the
 * caption's text id and writes the caption text followed by PINECREST_VERSION into the version
 * label. A language-change message runs it again.
 */
#include "ui/windows/about_wnd.h"

#include <QLabel>

#include "ui/shell/window_messages.h"
#include "ui/kit/skin.h"

namespace pinecrest::ui {

void CAboutWnd::FillVersion() {
    auto* caption = FindControl<QLabel>(QStringLiteral("text_test"));
    SetTextId(caption, QStringLiteral("software_rev_text"));
    if (auto* label = FindControl<QLabel>(QStringLiteral("software_ver_label"))) {
        // Without the caption control, the text is read straight from the skin.
        const QString text = caption ? caption->text() : Skin::Instance().Text(QStringLiteral("software_rev_text"));
        label->setText(text + QLatin1Char(' ') + QStringLiteral(PINECREST_VERSION));
    }
}

void CAboutWnd::Notify(TNotifyUI& msg) {
    if (msg.Is(notify::kClick) && msg.From("closebtn")) Close(0);
    else if (msg.Is(notify::kClick) && msg.From("minbtn")) showMinimized();
}

qintptr CAboutWnd::HandleCustomMessage(unsigned msg, qintptr, qintptr, bool& handled) {
    handled = msg == wm::kLanguageChanged;
    if (handled) FillVersion();
    return 0;
}

}  // namespace pinecrest::ui
