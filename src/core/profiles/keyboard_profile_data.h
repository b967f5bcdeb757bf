#pragma once
// Keyboard profile: the shared sections plus system switches and per-key colours.
#include <cstdint>
#include <vector>

#include "core/profiles/basic_profile_data.h"

namespace pinecrest::profiles {

class CKeyboardProfiledata : public CBasicProfiledata {
public:
    KeyboardSystemStages GetSystemStages();
    void SetSystemStages(const KeyboardSystemStages& stages);

    // `count` colours of custom group `group`. Missing keys read as black and
    // are added to the document as black (Red, Green, Blue, Alpha = 0).
    std::vector<PerKeyColor> GetPerKeyColors(std::int32_t group, std::int32_t count);
    void SetPerKeyColors(const std::vector<PerKeyColor>& colors, std::int32_t group);

    std::int32_t GetCustomGroupIndex();
    void SetCustomGroupIndex(std::int32_t index);

private:
    KeyboardSystemStages systemStages_;
    std::vector<PerKeyColor> perKeyColors_;
    std::int32_t customGroupIndex_ = 0;
};

}  // namespace pinecrest::profiles
