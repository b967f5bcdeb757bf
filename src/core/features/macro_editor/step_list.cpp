/*
 * Keeps the macro's steps and the selected row index, which is −1 for none. Every move goes
 * through Move, which relocates the selected step and keeps it selected, while Load,
 * DeleteSelected and DeleteAll clear the selection.
 */
#include "core/features/macro_editor/step_list.h"

#include <algorithm>

namespace pinecrest::features::macro_editor {

void StepList::Select(int row) { selected_ = row >= 0 && static_cast<size_t>(row) < steps_.size() ? row : -1; }

void StepList::Load(std::vector<MacroEvent> steps) {
    steps_ = std::move(steps);
    selected_ = -1;
}

void StepList::SetDelay(size_t row, uint16_t delay) {
    if (row < steps_.size()) steps_[row].delay = delay;
}

// Erase and then insert at `to` leaves the step at index `to` of the final list: moving row 1 to 3
// in [a,b,c,d] gives [a,c,d,b].
bool StepList::Move(size_t to) {
    if (selected_ < 0) return false;
    const auto from = static_cast<size_t>(selected_);
    if (from == to || to >= steps_.size()) return false;
    const MacroEvent step = steps_[from];
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(from));
    steps_.insert(steps_.begin() + static_cast<std::ptrdiff_t>(to), step);
    selected_ = static_cast<int>(to);
    return true;
}

bool StepList::MoveUp() { return selected_ > 0 && Move(static_cast<size_t>(selected_ - 1)); }
// At the last row this asks for index size, which Move rejects.
bool StepList::MoveDown() { return selected_ >= 0 && Move(static_cast<size_t>(selected_ + 1)); }
bool StepList::MoveToTop() { return selected_ > 0 && Move(0); }
// With the last row selected, Move sees from == to and returns false.
bool StepList::MoveToBottom() { return !steps_.empty() && Move(steps_.size() - 1); }

bool StepList::DeleteSelected() {
    if (selected_ < 0) return false;
    steps_.erase(steps_.begin() + selected_);
    selected_ = -1;
    return true;
}

void StepList::DeleteAll() {
    steps_.clear();
    selected_ = -1;
}

void StepList::Insert(size_t position, const MacroEvent& step) {
    // A position past the end appends.
    position = std::min(position, steps_.size());
    steps_.insert(steps_.begin() + static_cast<std::ptrdiff_t>(position), step);
}

}  // namespace pinecrest::features::macro_editor
