#pragma once
// Checks for names read from documents before they become parts of file paths.
#include <string_view>

namespace pinecrest::profiles {

// A single file name: not empty, not "." or "..", no folder separators, drive
// colons, control characters or NUL bytes, at most 200 bytes.
bool IsSafeFileName(std::string_view name);

// A profile identifier of the form written by MakeTimeStampId:
// "YYYY_MM_DD_hh_mm_ss_mmm" with digits only (a longer year is accepted).
bool IsTimeStampId(std::string_view id);

}  // namespace pinecrest::profiles
