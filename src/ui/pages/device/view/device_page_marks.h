#pragma once
// Which keys carry the "being edited" mark after a key is selected: the
// selected key is marked (or, if it was marked already and is unchanged,
// loses the mark), and a key keeps an earlier mark only while the user has
// changed it.
#include <vector>

namespace pinecrest::ui {

// `marked` and `changed` (current assignment differs from the default) are
// per key; `selected` outside the range only drops stale marks.
std::vector<int> NextEditMarks(const std::vector<int>& marked, const std::vector<bool>& changed, int selected);

}  // namespace pinecrest::ui
