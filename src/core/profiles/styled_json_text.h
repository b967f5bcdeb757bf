#pragma once
// The styled JSON text form of the profile files: three-space indentation, a
// 74-column right margin for one-line arrays, " : " after member names, members
// in byte order, and UTF-8 written as raw bytes (only quote, backslash and
// control characters are escaped). Lines end with a bare '\n' here; the file
// writer turns them into CR LF.
#include <string>

#include <json/value.h>

namespace pinecrest::profiles {

std::string RenderStyledLf(const Json::Value& value);

// The quoted JSON form of a string: quote, backslash and control characters
// escaped, every other byte unchanged.
std::string QuoteJsonString(const char* begin, const char* end);

}  // namespace pinecrest::profiles
