/*
 * Splits a numbered control name into its prefix and decimal index.
 */
#include "ui/kit/control_name.h"

namespace pinecrest::ui {

bool SplitControlName(const QString& name, SplitName& out) {
    const qsizetype underscore = name.lastIndexOf(QLatin1Char('_'));
    if (underscore < 0) return false;
    const QString digits = name.mid(underscore + 1);
    // At most nine digits keeps the value below 2^31, so toInt cannot fail. "key_12" gives prefix
    // "key_" and index 12.
    if (digits.isEmpty() || digits.size() > 9) return false;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
    out.prefix = name.left(underscore + 1);
    out.index = digits.toInt();
    return true;
}

}  // namespace pinecrest::ui
