#pragma once
// Headset profile: the shared sections plus audio switches and equaliser bands.
#include <cstdint>
#include <string>
#include <vector>

#include "core/profiles/basic_profile_data.h"

namespace pinecrest::profiles {

class CHs6533Profiledata : public CBasicProfiledata {
public:
    static constexpr std::size_t kEqBandCount = 10;
    // EQ type that stands for the user's own presets; its bands live elsewhere.
    static constexpr std::int32_t kCustomEqType = 13;

    HeadsetSettings GetHeadsetSettings();
    void SetHeadsetSettings(const HeadsetSettings& settings);

    // Ten band values of built-in preset `eqType` (1-12; 0, negatives and values
    // above 13 mean preset 1; 13 gives nothing). A missing preset reads as
    // zeros and is started in the document with band 0 set to 0.
    std::vector<std::int32_t> GetEqBands(std::int32_t eqType);
    // Writes up to ten bands; a shorter vector writes only the bands it has.
    void SetEqBands(const std::vector<std::int32_t>& bands, std::int32_t eqType);

    std::vector<std::string> GetCustomEqNames();
    void SetCustomEqNames(const std::vector<std::string>& names);
    std::vector<std::int32_t> GetCustomEqBands(std::int32_t index);
    void SetCustomEqBands(const std::vector<std::int32_t>& bands, std::int32_t index);

private:
    std::vector<std::int32_t> ReadBands(const char* section, std::int32_t index);
    void WriteBands(const char* section, const std::vector<std::int32_t>& bands, std::int32_t index);

    HeadsetSettings settings_;
};

}  // namespace pinecrest::profiles
