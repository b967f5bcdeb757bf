/*
 * Parses a program's 0/1 lighting request and keeps the ownership flag, reporting whether a call
 * changed it.
 */
#include "core/features/companion/lighting_ownership.h"

namespace pinecrest::features::companion {

std::optional<LightRequest> LightRequestOf(long long value) {
    if (value == 0) return LightRequest::Release;
    if (value == 1) return LightRequest::Take;
    return std::nullopt;
}

bool LightingOwnership::Set(int state) {
    // Any non-zero state counts as 1, so Set(5) while already owned returns false.
    const int next = state ? 1 : 0;
    if (next == state_) return false;
    state_ = next;
    return true;
}

}  // namespace pinecrest::features::companion
