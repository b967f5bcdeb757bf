#pragma once
// Mouse profile: the shared sections plus DPI stages, system settings and
// surface correction entries.
#include <cstdint>
#include <vector>

#include "core/profiles/basic_profile_data.h"

namespace pinecrest::profiles {

class CMouseProfiledata : public CBasicProfiledata {
public:
    // Reads the stages of the document into the cache: stage i of the document
    // replaces cached stage i, further stages are appended, and cached stages
    // beyond the document's count stay. Returns the whole cache.
    std::vector<DpiStage> GetDpiStages();
    void SetDpiStages(const std::vector<DpiStage>& stages);
    // The active stage as last read by GetDpiStages or set here.
    std::int32_t GetActiveDpiStage() const { return activeDpiStage_; }
    void SetActiveDpiStage(std::int32_t stage);

    MouseSystemStages GetMouseSystemStages();
    void SetMouseSystemStages(const MouseSystemStages& stages);

    std::vector<CorrectInfoEntry> GetCorrectInfo();

private:
    std::vector<DpiStage> dpiStages_;
    std::int32_t activeDpiStage_ = 0;
    MouseSystemStages systemStages_;
    std::vector<CorrectInfoEntry> correctInfo_;
};

}  // namespace pinecrest::profiles
