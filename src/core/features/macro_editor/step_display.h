#pragma once
// How a step row shows its step: the name (a language id), whether it is a
// key or a mouse step, and what the action column says.
#include <string_view>

#include "core/macros/macro_event.h"

namespace pinecrest::features::macro_editor {

enum class StepAction { Press, Release, Distance, None };

struct StepDisplay {
    std::string_view nameId;  // empty: no name
    bool mouse = false;
    StepAction action = StepAction::None;
    int distance = 0;  // for StepAction::Distance
};

StepDisplay DescribeStep(const macros::MacroEvent& step);

}  // namespace pinecrest::features::macro_editor
