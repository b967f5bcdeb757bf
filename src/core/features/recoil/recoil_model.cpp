#include "core/features/recoil/recoil_model.h"

#include <algorithm>
#include <system_error>

namespace pinecrest::features::recoil {

namespace {

// Each preset pulls down harder as the magazine empties and drifts sideways
// the way that kind of gun kicks; the delays follow its rate of fire.
struct Preset {
    int steps;
    int pullStart;
    int pullGrowEvery;  // one more count of pull every n steps
    int driftEvery;     // a sideways count every n steps (0: none)
    int drift;
    uint16_t delay;
};
constexpr Preset kPresets[kPatternCount] = {
    {20, 3, 6, 4, -1, 60},  // assault rifle: steady climb, drifting left
    {30, 2, 10, 3, 1, 45},  // submachine gun: light kick, fast, drifting right
    {40, 2, 8, 2, -1, 70},  // light machine gun: long spray, sideways wander
    {8, 6, 3, 0, 0, 120},   // marksman rifle: few strong kicks straight up
};

}  // namespace

std::vector<RecoilStep> PresetPattern(size_t pattern) {
    std::vector<RecoilStep> steps;
    if (pattern >= kPatternCount) return steps;
    const Preset& p = kPresets[pattern];
    for (int i = 0; i < p.steps; ++i) {
        RecoilStep s;
        s.moveY = true;
        s.y = p.pullStart + i / p.pullGrowEvery;
        s.moveX = p.driftEvery > 0 && i % p.driftEvery == p.driftEvery - 1;
        s.x = s.moveX ? p.drift : 0;
        s.delay = p.delay;
        steps.push_back(s);
    }
    return steps;
}

RecoilModel::RecoilModel(std::filesystem::path folder) : folder_(std::move(folder)) {
    for (size_t p = 0; p < kPatternCount; ++p) {
        std::error_code ec;
        const std::filesystem::path file = PatternFile(p);
        if (folder_.empty() || !std::filesystem::exists(file, ec)) continue;
        PatternRead read = ReadPatternFile(file);
        if (read.ok) {
            patterns_[p] = std::move(read.steps);
        } else {
            loadProblems_.push_back(read.messageId);
        }
    }
    saved_ = patterns_;
}

std::filesystem::path RecoilModel::PatternFile(size_t pattern) const {
    return folder_ / devices::RecoilFileName(pattern);
}

void RecoilModel::SelectPattern(size_t pattern) {
    if (pattern >= kPatternCount) return;
    pattern_ = pattern;
    step_ = 0;
}

void RecoilModel::NextPattern() { SelectPattern(std::min(pattern_ + 1, kPatternCount - 1)); }

void RecoilModel::PreviousPattern() { SelectPattern(pattern_ == 0 ? 0 : pattern_ - 1); }

std::optional<size_t> RecoilModel::SelectedStep() const {
    if (Steps().empty()) return std::nullopt;
    return std::min(step_, Steps().size() - 1);
}

void RecoilModel::SelectStep(size_t index) {
    if (index < Steps().size()) step_ = index;
}

bool RecoilModel::EditSelected(const RecoilStep& step) {
    const auto at = SelectedStep();
    if (!at) return false;
    auto& steps = patterns_[pattern_];
    const size_t others = EventCount(std::span(steps)) - EventCount(steps[*at]);
    const RecoilStep clamped = Clamped(step);
    // Turning on the second axis adds an event; a full pattern cannot take it.
    if (others + EventCount(clamped) > kMaxPatternEvents) return false;
    steps[*at] = clamped;
    return true;
}

bool RecoilModel::InsertStep(InsertPlace place) {
    auto& steps = patterns_[pattern_];
    const auto at = SelectedStep();
    RecoilStep copy = at ? steps[*at] : RecoilStep{false, 0, true, 3, 50};
    if (EventCount(std::span(steps)) + EventCount(copy) > kMaxPatternEvents) return false;
    size_t index = steps.size();
    if (at && place == InsertPlace::AfterSelected) index = *at + 1;
    if (at && place == InsertPlace::BeforeSelected) index = *at;
    steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(index), copy);
    step_ = index;
    return true;
}

bool RecoilModel::DeleteSelected() {
    const auto at = SelectedStep();
    if (!at) return false;
    auto& steps = patterns_[pattern_];
    steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(*at));
    step_ = steps.empty() ? 0 : std::min(*at, steps.size() - 1);
    return true;
}

void RecoilModel::ResetPattern() {
    patterns_[pattern_] = PresetPattern(pattern_);
    step_ = 0;
}

bool RecoilModel::Save() {
    if (folder_.empty()) return false;
    for (size_t p = 0; p < kPatternCount; ++p) {
        if (!WritePatternFile(PatternFile(p), patterns_[p])) return false;
        saved_[p] = patterns_[p];
    }
    return true;
}

std::optional<std::string> RecoilModel::Import(const std::filesystem::path& file) {
    PatternRead read = ReadPatternFile(file);
    if (!read.ok) return read.messageId;
    patterns_[pattern_] = std::move(read.steps);
    step_ = 0;
    return std::nullopt;
}

bool RecoilModel::Export(const std::filesystem::path& file) const { return WritePatternFile(file, Steps()); }

}  // namespace pinecrest::features::recoil
