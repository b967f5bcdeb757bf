#pragma once
// Debug trace sink. Off by default; switched on per category by the environment
// variable PINECREST_DEBUG ("channel", "detection", a comma-separated list, or
// "all"), or by a test that installs its own sink.
#include <functional>
#include <string_view>

namespace pinecrest {

using DebugSink = std::function<void(std::string_view category, std::string_view line)>;

// True when lines of `category` are wanted; cheap enough to call before
// formatting anything.
bool DebugEnabled(std::string_view category);

// Writes one line (no trailing newline needed) to the sink.
void DebugWrite(std::string_view category, std::string_view line);

// Replaces the sink; an empty function restores the default (stderr, filtered by
// PINECREST_DEBUG). A sink installed here receives every category.
void SetDebugSink(DebugSink sink);

}  // namespace pinecrest
