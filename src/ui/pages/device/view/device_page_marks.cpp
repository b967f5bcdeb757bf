/*
 * Computes the next per-key edit marks from the current marks, the changed flags and the selected
 * key; the result matches `marked` in size, and keys past `changed` count as unchanged.
 */
#include "ui/pages/device/view/device_page_marks.h"

#include <cstddef>

namespace pinecrest::ui {

std::vector<int> NextEditMarks(const std::vector<int>& marked, const std::vector<bool>& changed, int selected) {
    std::vector<int> next = marked;
    for (std::size_t i = 0; i < next.size(); ++i) {
        const bool isChanged = i < changed.size() && changed[i];
        if (static_cast<int>(i) == selected) {
            // A marked, unchanged selected key goes to 0, a marked and changed one stays 1, and an
            // unmarked one becomes 1.
            next[i] = marked[i] != 0 ? (isChanged ? 1 : 0) : 1;
        } else if (marked[i] != 0 && !isChanged) {
            next[i] = 0;
        }
    }
    return next;
}

}  // namespace pinecrest::ui
