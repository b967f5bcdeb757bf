#pragma once
// "Pallet": a hue × lightness field; picking a point reports "colorchanged"
// with the colour (0xRRGGBB) in wParam.
#include <QWidget>

namespace pinecrest::ui {

class CColorPaletteUI : public QWidget {
    Q_OBJECT
public:
    explicit CColorPaletteUI(QWidget* parent = nullptr);

    void SetColor(uint32_t rgb);
    uint32_t GetColor() const { return rgb_; }
    // The colour shown at a point of a field of the given size.
    static uint32_t ColorAt(QPoint point, QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Pick(QPoint point);

    uint32_t rgb_ = 0xFF0000;
    QImage field_;
};

}  // namespace pinecrest::ui
