/*
 * Runs the colour picker. It loads the stored options when the window is built and keeps the
 * chosen colour in color_. That colour is mirrored onto the sample button, the palette and three
 * decimal R, G, B fields. Palette changes, field edits and clicks on preset or collected slots all
 * set color_ and redraw through ShowColor. Finish writes the options back on every exit; only for
 * result 1 does it first put the colour among the collected ones.
 */
#include "ui/windows/color_select_wnd.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QIntValidator>

#include "ui/shell/app_paths.h"
#include "ui/controls/color_palette.h"
#include "ui/kit/control_name.h"

namespace pinecrest::ui {
namespace {

QString ColorFile() { return Paths().UserDataFile(QStringLiteral("color_option_info.config")); }

// Masks to 24 bits and pads to six lower-case hex digits, so 0x00FF00 gives "#00ff00".
QString Css(uint32_t rgb) { return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')); }

// With stored false the style sheet is cleared, so an empty collected slot keeps the layout's own
// look.
void Paint(QWidget* swatch, uint32_t rgb, bool stored = true) {
    if (!swatch) return;
    swatch->setStyleSheet(stored ? QStringLiteral("background: %1;").arg(Css(rgb)) : QString());
}

}  // namespace

void CColorSelectWnd::InitWindow() {
    options_ = ReadColorOptions(ColorFile());
    for (const char* name : {"color_edit_r", "color_edit_g", "color_edit_b"}) {
        if (auto* edit = FindControl<QLineEdit>(QString::fromLatin1(name))) edit->setValidator(new QIntValidator(0, 255, edit));
    }
    PaintSlots();
    ShowColor(true);
}

void CColorSelectWnd::SetColor(uint32_t rgb) {
    color_ = rgb & 0xFFFFFF;
    ShowColor(true);
}

void CColorSelectWnd::PaintSlots() {
    for (int i = 0; i < kPresetColorCount; ++i) {
        // Relies on ReadColorOptions giving kPresetColorCount presets, since each index here is
        // read without a bounds check.
        Paint(FindControl(QStringLiteral("color_option_%1").arg(i)), options_.presets[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < kCollectedColorCount; ++i) {
        QWidget* slot = FindControl(QStringLiteral("collect_color_option_%1").arg(i));
        if (!slot) continue;
        const bool stored = i < static_cast<int>(options_.collected.size());
        // userData "1" marks a slot that holds a colour; Notify reads it to tell a filled slot
        // from an empty one.
        slot->setProperty("userData", stored ? QStringLiteral("1") : QStringLiteral("0"));
        Paint(slot, stored ? options_.collected[static_cast<size_t>(i)] : 0, stored);
    }
}

void CColorSelectWnd::ShowColor(bool updateEdits) {
    Paint(FindControl(QStringLiteral("color_show_btn")), color_);
    if (auto* palette = FindControl<CColorPaletteUI>(QStringLiteral("Pallet"))) palette->SetColor(color_);
    if (!updateEdits) return;
    const int channels[] = {static_cast<int>(color_ >> 16 & 0xFF), static_cast<int>(color_ >> 8 & 0xFF),
                            static_cast<int>(color_ & 0xFF)};
    const char* names[] = {"color_edit_r", "color_edit_g", "color_edit_b"};
    for (int i = 0; i < 3; ++i) {
        if (auto* edit = FindControl<QLineEdit>(QString::fromLatin1(names[i]))) edit->setText(QString::number(channels[i]));
    }
}

void CColorSelectWnd::ReadEdits() {
    uint32_t rgb = 0;
    for (const char* name : {"color_edit_r", "color_edit_g", "color_edit_b"}) {
        auto* edit = FindControl<QLineEdit>(QString::fromLatin1(name));
        // Empty or non-numeric text gives 0 and values outside 0-255 are clamped. R 255, G 128, B
        // 0 shift together into 0xFF8000.
        const int value = edit ? std::clamp(edit->text().toInt(), 0, 255) : 0;
        rgb = rgb << 8 | static_cast<uint32_t>(value);
    }
    color_ = rgb;
    // Passes false so the fields the user is typing in are not rewritten under them.
    ShowColor(false);
}

void CColorSelectWnd::Finish(int result) {
    // okbtn gives 2 when no palette control exists, and only 1 collects the colour. The options
    // are written on every exit, so the selected slots persist even when the window is closed.
    if (result == 1) CollectColor(options_, color_);
    WriteColorOptions(ColorFile(), options_);
    Close(result);
}

void CColorSelectWnd::Notify(TNotifyUI& msg) {
    if (msg.Is(notify::kColorChanged) && msg.From("Pallet")) {
        color_ = static_cast<uint32_t>(msg.wParam) & 0xFFFFFF;
        ShowColor(true);
    } else if (msg.Is(notify::kTextChanged) && msg.senderName.startsWith(QLatin1String("color_edit_"))) {
        ReadEdits();
    } else if (msg.Is(notify::kClick)) {
        SplitName split;
        if (msg.From("okbtn")) {
            Finish(FindControl(QStringLiteral("Pallet")) ? 1 : 2);
        } else if (msg.From("closebtn") || msg.From("laterbtn")) {
            Finish(0);
        } else if (SplitControlName(msg.senderName, split)) {
            if (split.prefix == QLatin1String("color_option_") && split.index < kPresetColorCount) {
                color_ = options_.presets[static_cast<size_t>(split.index)];
                options_.presetSelected = split.index;
                ShowColor(true);
            } else if (split.prefix == QLatin1String("collect_color_option_") && split.index < kCollectedColorCount) {
                options_.collectSelected = split.index;
                // Clicking an empty collected slot still records it as selected but leaves the
                // colour as it is.
                if (msg.pSender && msg.pSender->property("userData").toString() == QLatin1String("1")) {
                    color_ = options_.collected[static_cast<size_t>(split.index)];
                    ShowColor(true);
                }
            }
        }
    }
}

}  // namespace pinecrest::ui
