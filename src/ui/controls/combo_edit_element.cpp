/*
 * A macro-editor list row whose content comes from a skin layout file. Init must run before Text1,
 * Text2 or DelayEdit return anything but null. The row keeps its own selected and hot state, sets
 * a "selected" property from the selected state, and turns key and mouse input into notifications
 * through EmitNotify.
 */
#include "ui/controls/combo_edit_element.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "ui/kit/notify.h"
#include "ui/kit/notify_bridge.h"
#include "ui/kit/skin_loader.h"

namespace pinecrest::ui {

CComboEditContainerElementUI::CComboEditContainerElementUI(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::ClickFocus);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
}

// Returns false and keeps any earlier content when the layout fails to load. Otherwise it deletes
// the old content, along with the children the cached pointers pointed at, before adopting the new
// one.
bool CComboEditContainerElementUI::Init() {
    SkinLoader loader;
    QWidget* built = loader.LoadLayout(QStringLiteral("XML\\CustomControlXML\\ComboEditElementItem.xml"), this);
    if (!built) return false;
    delete content_;
    content_ = built;
    layout()->addWidget(content_);
    // Lookups search the whole content tree by object name; a name missing from the layout leaves
    // that pointer null.
    text1_ = content_->findChild<QLabel*>(QStringLiteral("text1"));
    text2_ = content_->findChild<QLabel*>(QStringLiteral("text2"));
    delayEdit_ = content_->findChild<QLineEdit*>(QStringLiteral("delay_edit"));
    BindNotifications(content_);
    return true;
}

// True means the name was taken, even though these three store nothing; any other name returns
// false.
bool CComboEditContainerElementUI::SetAttribute(const QString& name, const QString&) {
    for (const char* word : {"normalimage", "hotimage", "selectedimage"})
        if (name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) return true;
    return false;
}

void CComboEditContainerElementUI::SetSelected(bool selected) {
    selected_ = selected;
    setProperty("selected", selected);
    update();
}

void CComboEditContainerElementUI::keyPressEvent(QKeyEvent* event) {
    // Enter sends kItemActivate first, then kReturn, and the key is not passed on. A disabled row
    // passes it to QWidget.
    if (isEnabled() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        EmitNotify(this, notify::kItemActivate);
        EmitNotify(this, notify::kReturn);
        return;
    }
    QWidget::keyPressEvent(event);
}

void CComboEditContainerElementUI::mousePressEvent(QMouseEvent* event) {
    // Ctrl+click toggles the selection, and a plain click always selects. Other rows are not
    // deselected here.
    if (isEnabled()) SetSelected((event->modifiers() & Qt::ControlModifier) ? !selected_ : true);
    QWidget::mousePressEvent(event);
}

void CComboEditContainerElementUI::mouseReleaseEvent(QMouseEvent* event) {
    if (isEnabled()) EmitNotify(this, notify::kItemClick);
    QWidget::mouseReleaseEvent(event);
}

void CComboEditContainerElementUI::mouseDoubleClickEvent(QMouseEvent* event) {
    if (isEnabled()) EmitNotify(this, notify::kItemActivate);
    QWidget::mouseDoubleClickEvent(event);
}

void CComboEditContainerElementUI::contextMenuEvent(QContextMenuEvent* event) {
    // The menu notification carries the global x and y of the request. The event is never handed
    // to QWidget, so no default menu appears.
    if (isEnabled() && menuEnabled_) EmitNotify(this, notify::kMenu, event->globalPos().x(), event->globalPos().y());
}

// hot_ changes without a repaint; IsHot only reports it.
void CComboEditContainerElementUI::enterEvent(QEnterEvent* event) {
    hot_ = true;
    QWidget::enterEvent(event);
}

void CComboEditContainerElementUI::leaveEvent(QEvent* event) {
    hot_ = false;
    QWidget::leaveEvent(event);
}

}  // namespace pinecrest::ui
