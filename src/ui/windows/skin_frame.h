#pragma once
// The skin chooser under the title bar's skin button: background images and
// colours for the main window.
#include "ui/kit/window_base.h"

namespace pinecrest::ui {

class CSkinFrame : public CWindowBase {
    Q_OBJECT
public:
    explicit CSkinFrame(QWidget* anchor);
    QString GetSkinFile() const override { return QStringLiteral("skin.xml"); }
    QString GetWindowClassName() const override { return QStringLiteral("UISkinFrame"); }
    // Right edge on the anchor's right edge, top on its bottom.
    void PlaceUnderAnchor();

protected:
    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;

private:
    QWidget* anchor_;
};

}  // namespace pinecrest::ui
