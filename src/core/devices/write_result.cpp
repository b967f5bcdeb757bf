/*
 * Gives each write status a short word for traces and test messages.
 */
#include "core/devices/write_result.h"

namespace pinecrest::devices {

const char* WriteStatusName(WriteStatus status) {
    switch (status) {
        case WriteStatus::Written:
            return "written";
        case WriteStatus::NotSent:
            return "not sent";
        case WriteStatus::NotConfirmed:
            return "not confirmed";
        case WriteStatus::OutOfReach:
            return "out of reach";
        case WriteStatus::Refused:
            return "refused";
        case WriteStatus::TooLarge:
            return "too large";
    }
    // Reached only for a value outside the listed statuses.
    return "?";
}

}  // namespace pinecrest::devices
