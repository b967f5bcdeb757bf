/*
 * Scores every other key by the position of its centre relative to the centre of key `from`. The
 * score is the distance along the step plus three times the offset across it, and the lowest score
 * wins. Because the comparison is strict, ties go to the lower index. Keys that are not ahead get
 * no score.
 */
#include "ui/controls/key_navigation.h"

#include <cstdlib>
#include <limits>

namespace pinecrest::ui {

int NextKeyInDirection(const std::vector<QRect>& keys, int from, KeyStep step) {
    if (from < 0 || from >= static_cast<int>(keys.size())) return -1;
    const QPoint origin = keys[static_cast<size_t>(from)].center();
    constexpr long kAcrossWeight = 3;
    int best = -1;
    long bestScore = std::numeric_limits<long>::max();
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        if (i == from) continue;
        const QPoint d = keys[static_cast<size_t>(i)].center() - origin;
        long along = 0;
        long across = 0;
        switch (step) {
            case KeyStep::Left: along = -d.x(); across = std::labs(d.y()); break;
            case KeyStep::Right: along = d.x(); across = std::labs(d.y()); break;
            case KeyStep::Up: along = -d.y(); across = std::labs(d.x()); break;
            case KeyStep::Down: along = d.y(); across = std::labs(d.x()); break;
        }
        // Ahead means ahead by more than it lies to the side for sideways
        // steps, so Right never jumps to the row below.
        if (along <= 0) continue;
        // For Left and Right steps, a key is skipped when twice its vertical offset exceeds its
        // horizontal distance plus the height of key `from`. With a height of 32, a key 40 to the
        // right and 40 down gives 80 > 72, so it is skipped. A key 40 right and 30 down gives 60 ≤
        // 72, so it stays, with a score of 130.
        if ((step == KeyStep::Left || step == KeyStep::Right) && across * 2 > along + keys[static_cast<size_t>(from)].height())
            continue;
        const long score = along + kAcrossWeight * across;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

}  // namespace pinecrest::ui
