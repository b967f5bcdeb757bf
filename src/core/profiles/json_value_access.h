#pragma once
// Conversions and look-ups that never throw. jsoncpp throws (or asserts) when a
// value of the wrong kind is converted or indexed; documents come from disk and
// may hold anything, so every access to a loaded document goes through here.
#include <cstdint>
#include <string>

#include <json/value.h>

namespace pinecrest::profiles::json {

// Integers, in-range unsigned and real numbers (truncated), booleans and null
// convert; anything else (strings, containers, out-of-range numbers) reads as 0.
std::int32_t ToInt(const Json::Value& value);
// The same kinds as ToInt; non-zero is true.
bool ToBool(const Json::Value& value);
// The string, or "" for any other kind.
std::string ToString(const Json::Value& value);

// Member `key` of `parent`, added as null when absent (a null parent becomes an
// object). nullptr when `parent` is neither null nor an object.
Json::Value* Member(Json::Value& parent, const char* key);
// Element `index` of `parent`, added as null when absent (a null parent becomes
// an array). nullptr when `parent` is neither null nor an array, or the index
// is beyond any size a document of ours can need.
Json::Value* Element(Json::Value& parent, Json::ArrayIndex index);

// Member or element for reading without changing anything; a shared null when
// absent or when `parent` has another kind.
const Json::Value& Peek(const Json::Value& parent, const char* key);
const Json::Value& Peek(const Json::Value& parent, Json::ArrayIndex index);

// Member `key` of `parent` ready to be written: a parent of another kind than
// object (or null) is replaced by an empty object first.
Json::Value& WritableMember(Json::Value& parent, const char* key);
// Element `index` ready to be written; a parent that is not an array (or null)
// is replaced by an empty array. Returns nullptr for an absurd index.
Json::Value* WritableElement(Json::Value& parent, Json::ArrayIndex index);

// Member `key` of `parent` read as ToInt / ToBool; the look-up adds the member
// as null when absent, as every look-up in a loaded document does.
std::int32_t IntMember(Json::Value& parent, const char* key);
bool BoolMember(Json::Value& parent, const char* key);

// Largest array index the profile documents use (key positions, groups, EQ
// presets); a bigger one would only come from a corrupt file or a caller bug.
inline constexpr Json::ArrayIndex kMaxIndex = 65535;

}  // namespace pinecrest::profiles::json
