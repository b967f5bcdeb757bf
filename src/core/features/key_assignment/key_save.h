#pragma once
// Saving the key page to the device: the macros the key list uses go first
// (a key that plays a macro the device does not hold would play garbage),
// then the key table. Device I/O: run it on the device's worker.
#include "core/devices/common/write_result.h"
#include "core/features/key_assignment/key_editor.h"

namespace pinecrest::devices {
class KeyAssignments;
}

namespace pinecrest::features::key_assignment {

// What the page shows and does after the macro write:
//  written → key table next, no message;
//  the macro image could not be built → "message_text_7", key table next;
//  the macros do not fit → "message_text_16" with the number, stop;
//  the write was not confirmed → the write-failure notice, stop (the key
//  table would point at macros the device may not hold).
MacroWriteOutcome JudgeMacroWrite(const devices::WriteResult& macros);

// Message of a key table write that did not reach the device.
inline constexpr const char* kWriteFailedMessage = "device_write_failed_text";

struct KeySaveResult {
    MacroWriteOutcome macros;
    int macroCode = 0;  // the macro write's number (the overflow count for "message_text_16")
    devices::WriteResult keyTable = devices::WriteResult::NotSent();
    // The action buttons go off only when the key table reached the device.
    bool Saved() const { return keyTable.IsWritten(); }
};

KeySaveResult SaveKeysToDevice(devices::KeyAssignments& keys, int profile);

}  // namespace pinecrest::features::key_assignment
