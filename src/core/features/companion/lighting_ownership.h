#pragma once
// Who drives the device lighting: this program (1) or another one that asked
// for it (0). The state is what the user and other programs set; while the
// machine is suspended every device is told 0 without the state changing, and
// told the state again on resume.
#include <optional>

namespace pinecrest::features::companion {

enum class LightRequest { Release = 0, Take = 1 };

// The request a program sent; nothing for a value that is neither.
std::optional<LightRequest> LightRequestOf(long long value);

class LightingOwnership {
public:
    // 1 while this program drives the lighting.
    int State() const { return state_; }
    // Sets the state; true when it changed.
    bool Set(int state);
    bool Apply(LightRequest request) { return Set(request == LightRequest::Take ? 1 : 0); }
    bool Toggle() { return Set(state_ ? 0 : 1); }

    void SetSuspended(bool suspended) { suspended_ = suspended; }
    bool Suspended() const { return suspended_; }
    // The host lighting flag every keyboard, mouse and mouse pad gets.
    int HostFlag() const { return suspended_ ? 0 : state_; }

private:
    int state_ = 1;
    bool suspended_ = false;
};

}  // namespace pinecrest::features::companion
