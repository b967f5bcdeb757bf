/*
 * CDevicePageUI wraps the layout tree of one device. CreateDevicePage registers the device control
 * classes on first use and loads the device's layout directly under the page. SetLayout then
 * renders the layout's SVG pictures, and BindControls indexes key and light buttons by their
 * "key_"/"light_" names into vectors sized by the device's counts. The later calls all work
 * through those vectors: PushLightColours copies a snapshot of the device's light records onto the
 * buttons, RefreshKeyCaptions writes tooltips and screen-reader names, and the mark methods show
 * or hide the key images. SetFunctionPage and FitFunctionArea choose and size the function stacks
 * under the picture.
 */
#include "ui/pages/device/view/device_page.h"

#include <algorithm>
#include <array>

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "core/detection/device_tables.h"
#include "core/devices/common/capabilities.h"
#include "core/keycodes/assignment_caption.h"
#include "core/keycodes/key_code_tables.h"
#include "core/keycodes/keyboard_layout_key_table.h"
#include "core/keycodes/mouse_layout_key_table.h"
#include "ui/controls/audio_record.h"
#include "ui/controls/circle_progress.h"
#include "ui/controls/combo_edit_element.h"
#include "ui/controls/device_key_button.h"
#include "ui/controls/hand_img_buttons.h"
#include "ui/controls/select_panel.h"
#include "ui/kit/control_factory.h"
#include "ui/kit/control_name.h"
#include "ui/kit/notify_bridge.h"
#include "ui/kit/skin.h"
#include "ui/kit/skin_loader.h"
#include "ui/kit/ui_trace.h"
#include "ui/kit/window_base.h"
#include "ui/pages/device/view/device_page_marks.h"
#include "ui/pages/recoil/view/recoil_plot.h"

namespace pinecrest::ui {
namespace {

// A picture the layout names by its "svg" property, drawn at the label's size
// (and the screen's pixel ratio) so it stays sharp at every scale.
void RenderPictures(QWidget* root) {
    for (auto* label : root->findChildren<QLabel*>()) {
        const QVariant svg = label->property("svg");
        // Only labels that carry an "svg" property are drawn; a file that does not load is logged
        // and skipped.
        if (!svg.isValid()) continue;
        QSvgRenderer renderer(Skin::Instance().FilePath(svg.toString()));
        if (!renderer.isValid()) {
            UiTrace(QStringLiteral("device picture missing: %1").arg(svg.toString()));
            continue;
        }
        // The ratio is at least 1. The pixmap is sized in device pixels but painted in logical
        // units: a 100x50 label at ratio 2 gets a 200x100 pixmap shown at 100x50.
        const qreal ratio = std::max<qreal>(1.0, label->devicePixelRatioF());
        QPixmap pixmap(label->size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(label->size())));
        painter.end();
        label->setPixmap(pixmap);
        // Puts the picture behind its sibling widgets, so the key buttons stay on top of it.
        label->lower();
    }
}

// Gives the skin's text lookup the TranslateFn form that the keycode caption functions take.
std::string Translate(std::string_view id) {
    return Skin::Instance().Text(QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size()))).toStdString();
}

// What a screen reader says for a key: its own name and, when it does
// something else, what it does ("A, assigned Ctrl+A").
void NameKey(CDeviceKeyButtonUI& button, QString ownName, const QString& caption, bool own) {
    // Name fallbacks, in order: the given name, then the button's "legend" property, then the
    // caption itself.
    if (ownName.isEmpty()) ownName = button.property("legend").toString();
    if (ownName.isEmpty()) ownName = caption;
    const QString format = Skin::Instance().Text(QStringLiteral("a11y_key_assigned"));
    // The combined form is used only for a reassigned key whose localized format has a %2 slot.
    // For example, "%1, assigned %2" with "A" and "Ctrl+A" reads "A, assigned Ctrl+A"; otherwise
    // only the key's own name is used.
    button.setAccessibleName(own || !format.contains(QLatin1String("%2")) ? ownName : format.arg(ownName, caption));
}

}  // namespace

void RegisterDeviceControls() {
    auto& factory = ControlFactory::Instance();
    factory.RegistControl(CDeviceKeyButtonUI::ClassName(), [](QWidget* p) { return new CDeviceKeyButtonUI(p); });
    factory.RegistControl(CSelectPanelUI::ClassName(), [](QWidget* p) { return new CSelectPanelUI(p); });
    factory.RegistControl(CRecoilPlotUI::ClassName(), [](QWidget* p) { return new CRecoilPlotUI(p); });
    factory.RegistControl(CCircleProgressUI::ClassName(), [](QWidget* p) { return new CCircleProgressUI(p); });
    factory.RegistControl(CAudioRecordUI::ClassName(), [](QWidget* p) { return new CAudioRecordUI(p); });
    factory.RegistControl(CHandImgSelectButtonUI::ClassName(), [](QWidget* p) { return new CHandImgSelectButtonUI(p); });
    factory.RegistControl(CHandImgButtonUI::ClassName(), [](QWidget* p) { return new CHandImgButtonUI(p); });
    factory.RegistControl(CRedioMacroButtonUI::ClassName(), [](QWidget* p) { return new CRedioMacroButtonUI(p); });
    factory.RegistControl(CComboEditContainerElementUI::ClassName(), [](QWidget* p) {
        auto* element = new CComboEditContainerElementUI(p);
        // Init runs before the element is returned, so the loader receives a ready element.
        element->Init();
        return element;
    });
}

CDevicePageUI::CDevicePageUI(devices::CUlviraUSBDevice& device, QWidget* layout, QWidget* parent)
    : QWidget(parent), device_(device) {
    setObjectName(QStringLiteral("device_page"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // The page's box layout exists before SetLayout adds the tree to it. The layout may be null,
    // as CreateDevicePage passes at first.
    SetLayout(layout);
}

void CDevicePageUI::SetLayout(QWidget* layout) {
    layout_ = layout;
    if (layout_) {
        if (layout_->parentWidget() != this) layout_->setParent(this);
        this->layout()->addWidget(layout_);
        // The pictures are drawn at the label sizes they have at this moment.
        RenderPictures(layout_);
    }
    // BindControls also runs with a null layout, which leaves every binding null.
    BindControls();
}

CDevicePageUI::~CDevicePageUI() = default;

void CDevicePageUI::BindControls() {
    pushedChanges_.reset();  // the buttons start white again: the next push paints them
    // Every slot is null until a named button fills it; a negative count gives an empty vector.
    keys_.assign(static_cast<size_t>(std::max(0, device_.KeyCount())), nullptr);
    lights_.assign(static_cast<size_t>(std::max(0, device_.LightCount())), nullptr);
    selectPanel_ = layout_ ? layout_->findChild<CSelectPanelUI*>() : nullptr;
    functionSwitch_ = layout_ ? layout_->findChild<QStackedWidget*>(QStringLiteral("device_function_switch")) : nullptr;
    keyFunctionSwitch_ =
        layout_ ? layout_->findChild<QStackedWidget*>(QStringLiteral("device_key_function_switch")) : nullptr;
    // Without a select panel, no button is bound and all slots stay null.
    if (!selectPanel_) return;
    // The layout draws the picture at its largest size; the panel shrinks it
    // from there.
    if (selectPanel_->DesignSize().isEmpty()) selectPanel_->SetDesignSize(selectPanel_->maximumSize());
    for (auto* button : selectPanel_->findChildren<CDeviceKeyButtonUI*>()) {
        for (const char* attribute : {"lightimage", "keysetimage", "keyunsetimage"}) {
            const QVariant value = button->property(attribute);
            // Each of these image properties that the layout sets is handed to the button's
            // SetAttribute.
            if (value.isValid()) button->SetAttribute(QString::fromLatin1(attribute), value.toString());
        }
        SplitName split;
        // Names that do not split are skipped. A "key_" or "light_" button is bound only when its
        // index is below the device's count.
        if (!SplitControlName(button->objectName(), split)) continue;
        if (split.prefix == QLatin1String("key_") && split.index < static_cast<int>(keys_.size())) {
            keys_[static_cast<size_t>(split.index)] = button;
        } else if (split.prefix == QLatin1String("light_") && split.index < static_cast<int>(lights_.size())) {
            lights_[static_cast<size_t>(split.index)] = button;
            // Light buttons start white at full brightness and on; pushedChanges_ was reset above,
            // so the next push repaints them.
            button->SetLightColor(0xFFFFFF, 255, true);
        }
    }
    // A frame of the lights then costs one repaint of the picture, not one per key.
    selectPanel_->PaintKeysInOnePass();
}

bool CDevicePageUI::LightsChangedSincePush() const {
    // True before the first push, when no counter is remembered, or when the device's change
    // counter has moved since the last push.
    return !pushedChanges_ || *pushedChanges_ != device_.Lights().ChangeCount();
}

bool CDevicePageUI::PushLightColours() {
    // Nothing changed since the last push: nothing to repaint.
    const uint64_t changes = device_.Lights().ChangeCount();
    if (pushedChanges_ && *pushedChanges_ == changes) return false;
    // The counter is remembered before copying, so a push is skipped only while the counter
    // matches the value seen here.
    pushedChanges_ = changes;
    std::array<devices::LightRecord, devices::kMaxLights> records{};
    // The array holds kMaxLights records; Snapshot reports how many it filled.
    const size_t count = device_.Lights().Snapshot(records);
    // Keyboard lights are its keys: record n colours "key_n".
    const bool keysAreLights = device_.Traits().keysAreLights;
    QRect changed;
    for (size_t i = 0; i < count; ++i) {
        // Record i goes to light button i. If there is none and the keys are lights, it goes to
        // key button i instead.
        CDeviceKeyButtonUI* button = i < lights_.size() ? lights_[i] : nullptr;
        if (!button && keysAreLights && i < keys_.size()) button = keys_[i];
        if (!button) continue;
        const auto& r = records[i];
        // Red is the low byte, green the next and blue the third: r=0x10, g=0x20, b=0x30 gives
        // 0x302010.
        const uint32_t colour = r.red | (uint32_t{r.green} << 8) | (uint32_t{r.blue} << 16);
        // Buttons already showing this colour, brightness and on state are skipped, so they add
        // nothing to the repaint area.
        if (button->LightColor() == colour && button->LightBrightness() == r.brightness && button->LightOn()) continue;
        button->SetLightColor(colour, r.brightness, true);
        // The union of the changed buttons' rectangles in panel coordinates.
        changed |= QRect(button->mapTo(selectPanel_, QPoint(0, 0)), button->size());
    }
    // One repaint for all the keys that changed.
    if (selectPanel_ && !changed.isEmpty()) selectPanel_->UpdateKeyArea(changed);
    // True means the push was made, even if no button actually changed.
    return true;
}

devices::FunctionPageSelection CDevicePageUI::SetFunctionPage(int type) {
    // The device picks the pages. A key-function page shows outer page 0 plus the inner key page;
    // an index beyond a stack's count leaves that stack as it was.
    const devices::FunctionPageSelection selection = device_.SetFunctionPage(type);
    if (selection.showsKeyFunction) {
        if (functionSwitch_) functionSwitch_->setCurrentIndex(0);
        if (keyFunctionSwitch_ && selection.keyFunctionPage < keyFunctionSwitch_->count())
            keyFunctionSwitch_->setCurrentIndex(selection.keyFunctionPage);
    } else if (functionSwitch_ && selection.functionPage < functionSwitch_->count()) {
        functionSwitch_->setCurrentIndex(selection.functionPage);
    }
    // Only the page shown asks for width: a wide page elsewhere in the stack
    // must not push the shown one past the window's edge.
    for (QStackedWidget* stack : {functionSwitch_, keyFunctionSwitch_}) {
        for (int i = 0; stack && i < stack->count(); ++i) {
            QWidget* page = stack->widget(i);
            QSizePolicy policy = page->sizePolicy();
            // Ignored lets a hidden page shrink to any width, so it does not widen the stack.
            policy.setHorizontalPolicy(i == stack->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored);
            page->setSizePolicy(policy);
        }
    }
    FitFunctionArea();
    return selection;
}

void CDevicePageUI::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The room for the function area depends on the layout's height, so it is fitted again on
    // every resize.
    FitFunctionArea();
}

void CDevicePageUI::FitFunctionArea() {
    auto* scroll = layout_ ? layout_->findChild<QScrollArea*>(QStringLiteral("device_function_scroll")) : nullptr;
    QWidget* picture = layout_ ? layout_->findChild<QWidget*>(QStringLiteral("device_picture_row")) : nullptr;
    QBoxLayout* column = layout_ ? qobject_cast<QBoxLayout*>(layout_->layout()) : nullptr;
    // If any named child or the box layout is missing, nothing is changed.
    if (!scroll || !scroll->widget() || !picture || !column) return;
    // The tallest function page sets the height, so the picture keeps its
    // size from tab to tab.
    const int wanted = scroll->widget()->sizeHint().height() + 2 * scroll->frameWidth();
    // Everything else in the column keeps its size; the picture keeps at
    // least its minimum; the function page gets the rest, up to what it asks.
    int others = column->contentsMargins().top() + column->contentsMargins().bottom();
    // Counts visible items only; hidden ones take neither height nor spacing.
    int items = 0;
    for (int i = 0; i < column->count(); ++i) {
        QWidget* w = column->itemAt(i)->widget();
        if (!w || w->isHidden()) continue;
        ++items;
        if (w != scroll && w != picture) others += w->sizeHint().height();
    }
    // n visible items have n-1 gaps between them; a negative spacing counts as 0.
    others += std::max(0, items - 1) * std::max(0, column->spacing());
    const int room = layout_->height() - others - picture->minimumSizeHint().height();
    // Example: height 700, others 120 and a picture minimum of 300 leave room 280. Wanted 350 then
    // gives 280, and wanted 200 gives 200. A negative room gives 0.
    scroll->setMinimumHeight(std::clamp(wanted, 0, std::max(0, room)));
}

void CDevicePageUI::RefreshKeyCaptions() {
    devices::KeyAssignments* keys = device_.GetKeyAssignments();
    const auto captionFamily = device_.Traits().captionFamily;
    // Without key assignments or a caption family, the captions are left as they were.
    if (!keys || !captionFamily) return;
    const auto keyList = keys->GetKeyList();
    const auto& macroNames = device_.NameLists().macroNames;
    const keycodes::TranslateFn translate = Translate;
    const QString keySet = Skin::Instance().Text(QStringLiteral("Key_Set"));
    // Stops at the shorter of the bound buttons and the key list.
    for (size_t i = 0; i < keys_.size() && i < keyList.size(); ++i) {
        CDeviceKeyButtonUI* button = keys_[i];
        if (!button) continue;
        QString ownName;
        std::optional<std::string> caption;
        if (*captionFamily == keycodes::CaptionFamily::Keyboard) {
            // Positions past the keyboard table reuse its last entry.
            const auto& factory = keycodes::KeyboardLayoutKeyTable()[std::min(i, keycodes::kKeyboardPositions - 1)];
            const auto row = keycodes::FindKeyCodeRow({factory.type, factory.code1, factory.code2});
            if (row) {
                ownName = QString::fromStdString(translate(keycodes::KeyCodeTable()[*row].languageId));
            } else if (const auto own = keycodes::AssignmentCaption({factory.type, factory.code1, factory.code2},
                                                                    macroNames, translate)) {
                // Keys the code table does not list (media, GM) are named by
                // what they do out of the box.
                ownName = QString::fromStdString(*own);
            }
            caption = keycodes::AssignmentCaption(keyList[i].assignment, macroNames, translate,
                                                  keycodes::CaptionFamily::Keyboard);
            // A key with no caption is left unchanged: no tooltip, name or key-set image update.
            if (!caption) continue;
            const QString text = QString::fromStdString(*caption);
            // Two tooltip parts: the own name, and the own name followed by the "Key_Set" text and
            // the assigned caption.
            button->SetToolTipParts(ownName, ownName + keySet + text);
            // Media keys are named by one table and captioned by another, so
            // an untouched key is also recognised by its code.
            const bool own = text.compare(ownName, Qt::CaseInsensitive) == 0 ||
                             keyList[i].assignment == keyList[i].defaultAssignment;
            // The key-set image shows only on keys whose assignment differs from their own.
            button->SetKeySetHidden(own ? 1 : 0);
            NameKey(*button, ownName, text, own);
        } else {
            // Mouse positions past the table get no own name, so NameKey falls back to the legend
            // or the caption.
            if (i < keycodes::kMousePositions) {
                const auto& factory = keycodes::kMouseLayoutKeyTable[i];
                const auto own = keycodes::AssignmentCaption({factory.type, factory.code1, factory.code2}, macroNames,
                                                             translate, keycodes::CaptionFamily::Mouse);
                if (own) ownName = QString::fromStdString(*own);
            }
            caption = keycodes::AssignmentCaption(keyList[i].assignment, macroNames, translate,
                                                  keycodes::CaptionFamily::Mouse);
            if (!caption) continue;
            const QString text = QString::fromStdString(*caption);
            // For a mouse the second part is the caption alone, and the key-set image is not
            // changed here.
            button->SetToolTipParts(ownName, text);
            NameKey(*button, ownName, text,
                    text.compare(ownName, Qt::CaseInsensitive) == 0 ||
                        keyList[i].assignment == keyList[i].defaultAssignment);
        }
    }
}

void CDevicePageUI::MarkSelectedKey(int index, bool secondTable) {
    devices::KeyAssignments* keys = device_.GetKeyAssignments();
    // With no assignments, the list is empty and every key counts as unchanged. The second table
    // is used only when the device has one.
    const auto keyList = !keys                                        ? std::vector<profiles::KeyListEntry>{}
                         : secondTable && keys->HasSecondTable() ? keys->GetKeyList2()
                                                                 : keys->GetKeyList();
    std::vector<int> marked(keys_.size(), 0);
    std::vector<bool> changed(keys_.size(), false);
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i]) marked[i] = keys_[i]->Marked();
        if (i < keyList.size()) changed[i] = keyList[i].assignment != keyList[i].defaultAssignment;
    }
    // The new marks come from the current marks, the changed flags and the index; only buttons
    // whose mark differs are touched below.
    const std::vector<int> next = NextEditMarks(marked, changed, index);
    // The mouse and the keyboard's second table show the key-set image.
    const bool useKeySet = secondTable || !device_.Traits().keysAreLights;
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (!keys_[i] || next[i] == marked[i]) continue;
        // The mark shows or hides the key-set image, or on keyboards whose keys are lights the
        // key-unset image for the first table.
        if (useKeySet)
            keys_[i]->SetKeySetHidden(next[i] ? 0 : 1);
        else
            keys_[i]->SetKeyUnsetHidden(next[i] ? 0 : 1);
        keys_[i]->SetMarked(next[i]);
    }
}

void CDevicePageUI::RefreshKeyMarks() {
    devices::KeyAssignments* keys = device_.GetKeyAssignments();
    const auto keyList = keys ? keys->GetKeyList() : std::vector<profiles::KeyListEntry>{};
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (!keys_[i]) continue;
        // Keys beyond the list count as holding their own assignment; every mark and the unset
        // image are cleared.
        const bool own = i >= keyList.size() || keyList[i].assignment == keyList[i].defaultAssignment;
        keys_[i]->SetKeySetHidden(own ? 1 : 0);
        keys_[i]->SetKeyUnsetHidden(1);
        keys_[i]->SetMarked(0);
    }
}

// Hides both images and unmarks every bound key, whatever its assignment.
void CDevicePageUI::ClearKeyMarks() {
    for (auto* key : keys_) {
        if (!key) continue;
        key->SetKeySetHidden(1);
        key->SetKeyUnsetHidden(1);
        key->SetMarked(0);
    }
}

QWidget* CDevicePageUI::FindSubControl(const QString& name) const {
    if (!layout_) return nullptr;
    // The layout root is matched by name first, because findChild searches only descendants.
    if (layout_->objectName() == name) return layout_;
    return layout_->findChild<QWidget*>(name);
}

CDeviceKeyButtonUI* CDevicePageUI::KeyButton(int index) const {
    // An out-of-range index, or an unbound slot, gives null.
    return index >= 0 && index < static_cast<int>(keys_.size()) ? keys_[static_cast<size_t>(index)] : nullptr;
}

CDeviceKeyButtonUI* CDevicePageUI::LightButton(int index) const {
    return index >= 0 && index < static_cast<int>(lights_.size()) ? lights_[static_cast<size_t>(index)] : nullptr;
}

// Counts only the slots that a named button filled.
int CDevicePageUI::BoundKeyCount() const {
    return static_cast<int>(std::count_if(keys_.begin(), keys_.end(), [](auto* b) { return b != nullptr; }));
}

int CDevicePageUI::BoundLightCount() const {
    return static_cast<int>(std::count_if(lights_.begin(), lights_.end(), [](auto* b) { return b != nullptr; }));
}

std::unique_ptr<CDevicePageUI> CreateDevicePage(devices::CUlviraUSBDevice& device, CWindowBase& owner,
                                                QWidget* parent) {
    // The key button class serves as the marker: if it is registered, the whole set is taken as
    // registered.
    if (!ControlFactory::Instance().Has(CDeviceKeyButtonUI::ClassName())) RegisterDeviceControls();
    const auto file = device.Traits().deviceLayoutFile;
    // The layout is built in its final place: a built tree moved under the
    // window's style sheet has every control restyled again, and asked by
    // its own control class for the style's measures on the way.
    auto page = std::make_unique<CDevicePageUI>(device, nullptr, parent ? parent : &owner);
    SkinLoader loader;
    QWidget* layout =
        loader.LoadLayout(QString::fromLatin1(file.data(), static_cast<qsizetype>(file.size())), page.get());
    // If the layout is missing, the page is destroyed with its unique_ptr and null is returned.
    if (!layout) return nullptr;
    page->SetLayout(layout);
    for (auto* control : page->findChildren<QWidget*>()) {
        const QVariant textId = control->property("textId");
        // Each control with a "textId" gets its text and accessible name now, and the property is
        // kept for later reloads.
        if (textId.isValid()) CWindowBase::SetTextId(control, textId.toString());
    }
    BindNotifications(page.get());
    page->RefreshKeyCaptions();
    // The function page is chosen only for devices with key assignments.
    if (device.GetKeyAssignments()) page->SetFunctionPage(device.GetFunctionPage());
    return page;
}

}  // namespace pinecrest::ui
