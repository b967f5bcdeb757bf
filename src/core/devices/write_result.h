#pragma once
// What became of one write to a device. The command channel answers with small
// integer codes in which 0 means "no usable reply", and the macro write uses
// 0 for "written": one number cannot tell a caller whether the data arrived.
// A WriteResult carries the numeric code the callers and the messages rely on
// together with what it means, so "written" is only ever said when every
// packet, the closing EndConfig included, was confirmed by the device.
#include <cstdint>

#include "core/channel/command_codes.h"

namespace pinecrest::devices {

// Nothing was sent: the channel is closed, the arguments were refused before
// any packet, or there was nothing the device could be given. Distinct from
// every channel code, from the macro write's values and from "events to drop".
inline constexpr int kWriteNotSent = -2;

enum class WriteStatus : uint8_t {
    Written,       // every packet and EndConfig confirmed
    NotSent,       // nothing reached the device
    NotConfirmed,  // sent (in part, perhaps), but a reply was missing or a write failed
    OutOfReach,    // the receiver could not reach the device
    Refused,       // the device answered with an error status, or the profile is not writable
    TooLarge,      // the macros do not fit; nothing was sent, Code() = events to drop plus one
};

class WriteResult {
public:
    // Written, with the numeric code the caller expects for success (1 for
    // most writes, kMacrosWritten for the macro image).
    static constexpr WriteResult Written(int code = channel::kResultOk) { return {WriteStatus::Written, code}; }
    static constexpr WriteResult NotSent(int code = kWriteNotSent) { return {WriteStatus::NotSent, code}; }
    static constexpr WriteResult OutOfReach() { return {WriteStatus::OutOfReach, channel::kResultOutOfReach}; }
    static constexpr WriteResult TooLarge(int eventsToDropPlusOne) { return {WriteStatus::TooLarge, eventsToDropPlusOne}; }
    // The meaning of one channel result: 1 written; 0 and -1 not confirmed;
    // -101 out of reach; -102, -103 and -201 refused.
    static constexpr WriteResult FromChannel(int code) {
        switch (code) {
            case channel::kResultOk:
                return Written();
            case channel::kResultOutOfReach:
                return OutOfReach();
            case channel::kResultStatusRejected:
            case channel::kResultStatusNotReady:
            case channel::kResultWrongProfile:
                return {WriteStatus::Refused, code};
            default:
                return {WriteStatus::NotConfirmed, code};
        }
    }

    constexpr bool IsWritten() const { return status_ == WriteStatus::Written; }
    constexpr WriteStatus Status() const { return status_; }
    // The numeric value: a channel code, kWriteNotSent, kMacrosWritten,
    // kMacroImageFailed or the macro overflow count.
    constexpr int Code() const { return code_; }

    // The result of a sequence whose data part gave `*this` and whose closing
    // EndConfig gave `ended`: the data's failure first, then the close's.
    constexpr WriteResult AndThen(WriteResult ended) const { return IsWritten() ? ended.WithSuccessCode(code_) : *this; }

    friend constexpr bool operator==(WriteResult, WriteResult) = default;

private:
    constexpr WriteResult(WriteStatus status, int code) : status_(status), code_(code) {}
    // A confirmed close keeps the success code of the data part.
    constexpr WriteResult WithSuccessCode(int code) const { return IsWritten() ? Written(code) : *this; }

    WriteStatus status_;
    int code_;
};

// A short word for traces and test messages.
const char* WriteStatusName(WriteStatus status);

}  // namespace pinecrest::devices
