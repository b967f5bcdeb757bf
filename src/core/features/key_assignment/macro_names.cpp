/*
 * The list applies the macro page's add, remove and rename reports and keeps the selected index on
 * the same macro. The listener is told of each change only after the list is updated.
 */
#include "core/features/key_assignment/macro_names.h"

namespace pinecrest::features::key_assignment {

void MacroNameList::Fill(std::vector<std::string> names) {
    names_ = std::move(names);
    selected_ = -1;
}

void MacroNameList::AddMacroName(std::string_view name) {
    names_.emplace_back(name);
    // The name is appended, so its index is always the last one.
    Tell(Change::Added, Count() - 1);
}

void MacroNameList::RemoveMacroName(int index) {
    if (index < 0 || index >= Count()) return;
    names_.erase(names_.begin() + index);
    // The selection stays on its macro: gone with it, or one place up.
    if (selected_ == index) selected_ = -1;
    else if (selected_ > index) --selected_;
    Tell(Change::Removed, index);
}

void MacroNameList::RenameMacroName(int index, std::string_view name) {
    if (index < 0 || index >= Count() || name.empty()) return;
    names_[static_cast<size_t>(index)] = std::string(name);
    Tell(Change::Renamed, index);
}

}  // namespace pinecrest::features::key_assignment
