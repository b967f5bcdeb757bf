#pragma once
// The recoil page without widgets: the mouse's four patterns as step lists,
// the pattern and step being edited, and the pattern files in the mouse's
// data folder ("ShootData_<n>.Shoot"). Edits stay in memory until Save; the
// mouse gets the patterns from those files (Recoil::WriteRecoil).
#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/devices/mouse/mouse_recoil.h"
#include "core/features/recoil/recoil_file.h"
#include "core/features/recoil/recoil_steps.h"

namespace pinecrest::features::recoil {

inline constexpr size_t kPatternCount = devices::kRecoilPatterns;

// Where a new step goes ("mouse_device_seting_option_" n picks it).
enum class InsertPlace { AfterSelected = 0, BeforeSelected = 1, AtEnd = 2 };

// The built-in pattern of each gun preset: what Reset brings back.
std::vector<RecoilStep> PresetPattern(size_t pattern);

class RecoilModel {
public:
    // Reads the four files of `folder`; a missing file is an empty pattern.
    explicit RecoilModel(std::filesystem::path folder);

    // Language ids of stored files that could not be used (their pattern
    // starts empty; the file is left as it is until the next Save).
    const std::vector<std::string>& LoadProblems() const { return loadProblems_; }

    size_t SelectedPattern() const { return pattern_; }
    // Out of range is ignored. The step selection goes to the first step.
    void SelectPattern(size_t pattern);
    void NextPattern();
    void PreviousPattern();

    const std::vector<RecoilStep>& Steps() const { return patterns_[pattern_]; }
    const std::vector<RecoilStep>& Steps(size_t pattern) const { return patterns_.at(pattern); }
    // The selected step, or none when the pattern is empty.
    std::optional<size_t> SelectedStep() const;
    void SelectStep(size_t index);

    // Replaces the selected step (distances clamped). False with no step.
    bool EditSelected(const RecoilStep& step);
    // A copy of the selected step (or a plain pull-down when there is none)
    // at `place`, then selected. False when the pattern is full.
    bool InsertStep(InsertPlace place);
    // Removes the selected step; the one after it (or before, at the end) is
    // selected next. False with no step.
    bool DeleteSelected();

    // The selected pattern back to its gun preset (not saved yet).
    void ResetPattern();

    bool HasUnsavedChanges() const { return patterns_ != saved_; }
    // Writes every pattern file. On failure the files written so far stay,
    // and the changes are still unsaved.
    bool Save();

    // The selected pattern from `file`. On any problem nothing changes and
    // the language id of the problem is returned.
    std::optional<std::string> Import(const std::filesystem::path& file);
    // The selected pattern to `file`; false when it could not be written.
    bool Export(const std::filesystem::path& file) const;

    std::filesystem::path PatternFile(size_t pattern) const;

private:
    std::filesystem::path folder_;
    std::array<std::vector<RecoilStep>, kPatternCount> patterns_;
    std::array<std::vector<RecoilStep>, kPatternCount> saved_;
    std::vector<std::string> loadProblems_;
    size_t pattern_ = 0;
    size_t step_ = 0;
};

}  // namespace pinecrest::features::recoil
