#pragma once
// "ComboEditContainerElement": a list row of the macro editor with two texts
// and a delay edit, built from "XML\\CustomControlXML\\ComboEditElementItem.xml".
// Sends "return" (Enter), "itemclick" (button released), "itemactivate"
// (double click) and "menu" (context menu, when enabled).
#include <QWidget>

class QLabel;
class QLineEdit;

namespace pinecrest::ui {

class CComboEditContainerElementUI : public QWidget {
    Q_OBJECT
public:
    explicit CComboEditContainerElementUI(QWidget* parent = nullptr);
    static QString ClassName() { return QStringLiteral("ComboEditContainerElement"); }

    // Builds the row's content (again: earlier content is removed). False when
    // the layout is missing.
    bool Init();
    // "normalimage", "hotimage", "selectedimage": accepted without effect.
    bool SetAttribute(const QString& name, const QString& value);

    QLabel* Text1() const { return text1_; }
    QLabel* Text2() const { return text2_; }
    QLineEdit* DelayEdit() const { return delayEdit_; }
    bool IsSelected() const { return selected_; }
    void SetSelected(bool selected);
    bool IsHot() const { return hot_; }
    void SetMenuEnabled(bool on) { menuEnabled_ = on; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QWidget* content_ = nullptr;
    QLabel* text1_ = nullptr;
    QLabel* text2_ = nullptr;
    QLineEdit* delayEdit_ = nullptr;
    bool selected_ = false;
    bool hot_ = false;
    bool menuEnabled_ = false;
};

}  // namespace pinecrest::ui
