#pragma once
// Buttons with an extra image:
// "HandImgSelectButton": shows an image larger than itself through a window
//   the user pans by dragging; "cursor" picks the system cursor.
// "HandImgButton": draws its "handimage" over the button.
// "RedioMacroButton": carries a "redioimage" for the macro editor's options.
// The first two send "msenter" / "msleave" while enabled.
#include <QImage>
#include <QPushButton>
#include <QRect>

namespace pinecrest::ui {

class CHandImgSelectButtonUI : public QPushButton {
    Q_OBJECT
public:
    explicit CHandImgSelectButtonUI(QWidget* parent = nullptr);
    static QString ClassName() { return QStringLiteral("HandImgSelectButton"); }

    // "handimage" (skin-relative image file, loaded at once), "cursor".
    bool SetAttribute(const QString& name, const QString& value);
    QSize ImageSize() const { return image_.size(); }
    // The part of the image shown; the whole image when it fits the button.
    QRect SourceRect() const { return source_; }
    int CursorId() const { return cursorId_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ResetSource();

    QImage image_;
    QRect source_;
    bool pressed_ = false;
    QPoint last_;
    int cursorId_ = 32512;
};

class CHandImgButtonUI : public QPushButton {
    Q_OBJECT
public:
    explicit CHandImgButtonUI(QWidget* parent = nullptr);
    static QString ClassName() { return QStringLiteral("HandImgButton"); }

    // "handimage" (drawn), "deletenormalimage", "deletehotimage" (stored).
    bool SetAttribute(const QString& name, const QString& value);
    QString HandImage() const { return handImage_; }
    QString DeleteNormalImage() const { return deleteNormal_; }
    QString DeleteHotImage() const { return deleteHot_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString handImage_;
    QString deleteNormal_;
    QString deleteHot_;
};

class CRedioMacroButtonUI : public QPushButton {
    Q_OBJECT
public:
    explicit CRedioMacroButtonUI(QWidget* parent = nullptr) : QPushButton(parent) {}
    static QString ClassName() { return QStringLiteral("RedioMacroButton"); }

    bool SetAttribute(const QString& name, const QString& value);
    QString RedioImage() const { return redioImage_; }

private:
    QString redioImage_;
};

}  // namespace pinecrest::ui
