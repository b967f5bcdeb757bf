/*
 * Runs the key page's save: the macros in use are written first and that result is judged, and the
 * current key table for the profile is written only when the judgement allows it. The macro
 * write's code is kept with the result.
 */
#include "core/features/key_assignment/key_save.h"

#include "core/devices/common/capabilities.h"
#include "core/devices/common/key_table.h"

namespace pinecrest::features::key_assignment {

// The device result is mapped onto the integer overload: 0 when written, -1 for a failed macro
// image, the code itself when too large, and anything else stops with the write-failure notice.
MacroWriteOutcome JudgeMacroWrite(const devices::WriteResult& macros) {
    using devices::WriteStatus;
    if (macros.IsWritten()) return JudgeMacroWrite(0);
    if (macros.Status() == WriteStatus::NotSent && macros.Code() == devices::kMacroImageFailed)
        return JudgeMacroWrite(-1);
    if (macros.Status() == WriteStatus::TooLarge) return JudgeMacroWrite(macros.Code());
    return {false, kWriteFailedMessage};
}

KeySaveResult SaveKeysToDevice(devices::KeyAssignments& keys, int profile) {
    KeySaveResult result;
    const devices::WriteResult macros = keys.WriteMacros(keys.MacrosInUse());
    result.macroCode = macros.Code();
    result.macros = JudgeMacroWrite(macros);
    if (!result.macros.writeKeyTable) return result;
    result.keyTable = keys.WriteCurrentKeyTable(profile);
    return result;
}

}  // namespace pinecrest::features::key_assignment
