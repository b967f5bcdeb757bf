#pragma once
// The key assignment page as a view: puts an EditorState on the page's
// controls without notifications (so showing never loops back into a route)
// and reads the controls back into one. It decides nothing; the codes are
// worked out in core/features/key_assignment.
#include <functional>
#include <string>
#include <vector>

#include <QString>

#include "core/features/key_assignment/key_editor.h"

class QWidget;

namespace pinecrest::ui {

class KeyAssignmentView {
public:
    using ControlFinder = std::function<QWidget*(const QString& name)>;
    explicit KeyAssignmentView(ControlFinder find) : find_(std::move(find)) {}

    // Fills the fixed lists in the current language and the macro list, and
    // hides the function kinds the page's device has not.
    void Fill(features::key_assignment::PageMode mode, const std::vector<std::string>& macroNames);
    void Show(const features::key_assignment::EditorState& editor);
    // The controls' state; fields whose control is missing keep `base`'s value.
    features::key_assignment::EditorState Read(features::key_assignment::EditorState base) const;
    void SetActionButtonsEnabled(bool enabled);

private:
    QWidget* Find(const char* name) const { return find_ ? find_(QLatin1String(name)) : nullptr; }
    ControlFinder find_;
};

}  // namespace pinecrest::ui
