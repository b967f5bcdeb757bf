#pragma once
// Arrow keys over the device picture: which key lies next in a direction.
// Keys are placed freely (rows offset by half a key, wide keys), so the next
// key is the nearest one ahead, an offset across the direction weighing more
// than the distance along it.
#include <vector>

#include <QRect>

namespace pinecrest::ui {

enum class KeyStep { Left, Right, Up, Down };

// Index into `keys` of the key after `from` in `step`'s direction; -1 when
// nothing lies that way (or `from` is out of range).
int NextKeyInDirection(const std::vector<QRect>& keys, int from, KeyStep step);

}  // namespace pinecrest::ui
