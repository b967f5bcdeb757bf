#pragma once
// Numbered controls ("key_12", "color_option_3") are told apart by the decimal
// index after their last underscore.
#include <QString>

namespace pinecrest::ui {

struct SplitName {
    QString prefix;  // up to and including the last underscore
    int index = -1;
};

// False when the name has no underscore, or nothing but decimal digits does
// not follow it, or the number does not fit an int.
bool SplitControlName(const QString& name, SplitName& out);

}  // namespace pinecrest::ui
