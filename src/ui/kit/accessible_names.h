#pragma once
// Names and keyboard order for assistive technology. A screen reader says a
// control's accessible name; a control drawn from an image alone (the title
// bar, the device list, the device picture) has none unless it is given one.
// So every control a user can operate gets a name in the current language:
//
//   1. the language text of its "nameId" property (the layout's or the code's
//      explicit choice; a layout's accessibleName that is a language text id
//      becomes its "nameId"),
//   2. its own visible text (Qt reads a button's text itself, so the name
//      follows text changes; a control that draws its text from its "legend"
//      property is named by it; an edit by its placeholder),
//   3. its tooltip,
//   4. the text of the label named by its "nameFrom" property (a label that
//      shows the name, e.g. a device's display name beside its image button),
//      placed into the language text of "nameFormatId" when it has one,
//   5. the language text "a11y_<objectName>", or for numbered controls
//      ("light_3") "a11y_<prefix>" with the number counted from 1,
//   6. the label just before it in its row.
//
// A name the code set itself (setAccessibleName) is never replaced. Names
// made here are refreshed when a window reloads its texts (a language
// change), when a control's tooltip changes and when a control is first
// shown, so pages built later get names without doing anything.
//
// Keyboard order: Tab follows the visual order, the order of the layouts
// (left to right, top to bottom) and, for freely placed children, rows from
// the top and left to right within a row.
#include <QList>
#include <QString>

class QWidget;

namespace pinecrest::ui {

// A control a user can operate (buttons, edits, sliders, lists, combos …);
// the parts inside a compound control (a combo's edit) are not counted.
bool IsInteractiveControl(const QWidget* widget);

// The name rules above give for `widget` (empty when none gives one).
QString AutomaticAccessibleName(const QWidget* widget);

// Gives `widget` its automatic name unless the code named it itself.
void NameControl(QWidget* widget);
// The same for every control in `root`'s tree.
void NameControls(QWidget* root);

// The interactive controls of `root`'s tree in visual order.
QList<QWidget*> VisualTabOrder(QWidget* root);
// Makes Tab follow that order.
void OrderTabsVisually(QWidget* root);

// Installs (once) the application-wide watcher that names new controls,
// renames a control whose tooltip changes and keeps each window's Tab order
// visual as controls are added. Needs a QApplication.
void InstallAccessibleNaming();

}  // namespace pinecrest::ui
