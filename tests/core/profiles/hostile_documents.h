#pragma once
// Damaged and hostile documents, and a driver that runs every reader and
// writer of the profile module over one of them. Shared by the corpus test and
// the fuzz target.
#include <filesystem>
#include <string>
#include <vector>

namespace pinecrest::profiles::testing {

// Writes the corpus into `folder` (created) and returns the file paths.
std::vector<std::filesystem::path> WriteHostileCorpus(const std::filesystem::path& folder);

// Uses `document` as a profile, template, other profile, light configuration,
// effect file, profile list and import source, inside the scratch folder
// `work` (emptied first). Aborts on a broken invariant so a fuzzer sees it.
void ExerciseAllReaders(const std::filesystem::path& document, const std::filesystem::path& work);

}  // namespace pinecrest::profiles::testing
