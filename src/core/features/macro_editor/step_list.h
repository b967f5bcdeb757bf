#pragma once
// The steps of the macro being edited and the selected step: what the step
// rows of the macro page show. Moving and deleting keep the selection on the
// moved step (or clear it), as the page shows it.
#include <cstddef>
#include <vector>

#include "core/macros/macro_event.h"

namespace pinecrest::features::macro_editor {

using macros::MacroEvent;

class StepList {
public:
    const std::vector<MacroEvent>& Steps() const { return steps_; }
    size_t Size() const { return steps_.size(); }
    bool Full() const { return steps_.size() >= macros::kMaxMacroSteps; }

    // -1: none.
    int Selected() const { return selected_; }
    // Out of range clears the selection.
    void Select(int row);

    // Replaces every step; nothing selected.
    void Load(std::vector<MacroEvent> steps);
    // A delay typed into a row; ignored out of range.
    void SetDelay(size_t row, uint16_t delay);

    // Each false (nothing changed) without a selection or at the end it moves to.
    bool MoveUp();
    bool MoveDown();
    bool MoveToTop();
    bool MoveToBottom();
    // The selected step goes; nothing is selected afterwards.
    bool DeleteSelected();
    void DeleteAll();

    // For the recorder and the menu inserts: no limit is checked here.
    void Insert(size_t position, const MacroEvent& step);
    MacroEvent& At(size_t row) { return steps_[row]; }

private:
    bool Move(size_t to);

    std::vector<MacroEvent> steps_;
    int selected_ = -1;
};

}  // namespace pinecrest::features::macro_editor
