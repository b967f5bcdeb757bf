#pragma once
// One description per stored member of a profile record: the JSON key it lives
// under and how its value converts. A record's table drives reading, writing
// and the installed templates alike, so each key is spelt in one place and
// the C++ member may carry a better name than the key stored files rely on.
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include <json/value.h>

#include "core/keycodes/key_assignment.h"
#include "core/profiles/json_value_access.h"

namespace pinecrest::profiles::fields {

template <class Record>
struct Field {
    const char* jsonKey;
    // Sets the member from the document's value (null when it was absent).
    void (*read)(const Json::Value& value, Record& record);
    Json::Value (*write)(const Record& record);
};

// How one member type is stored. Reading goes through the never-throwing
// conversions, so a damaged document reads as it always has; every number is
// written as a signed JSON integer, the kind our files have always held.
namespace codec {

template <class Int>
struct Integer {
    // Wider values are cut to the member's width, as the devices take them.
    static Int Read(const Json::Value& value) { return static_cast<Int>(json::ToInt(value)); }
    static Json::Value Write(Int value) { return Json::Value(static_cast<Json::Int>(value)); }
};

// A switch, stored as the integer 0 or 1 rather than a JSON boolean.
struct Flag {
    static bool Read(const Json::Value& value) { return json::ToBool(value); }
    static Json::Value Write(bool value) { return Json::Value(Json::Int{value ? 1 : 0}); }
};

// UTF-8 text; anything but a string reads as "".
struct Text {
    static std::string Read(const Json::Value& value) { return json::ToString(value); }
    static Json::Value Write(const std::string& value) { return Json::Value(value); }
};

// A key assignment packed as type·65536 + code1·256 + code2.
struct PackedAssignment {
    static keycodes::KeyAssignment Read(const Json::Value& value) {
        return keycodes::UnpackAssignment(static_cast<std::uint32_t>(json::ToInt(value)));
    }
    static Json::Value Write(const keycodes::KeyAssignment& value) {
        return Json::Value(static_cast<Json::Int>(keycodes::PackAssignment(value)));
    }
};

template <class T>
struct For;
template <>
struct For<std::uint8_t> : Integer<std::uint8_t> {};
template <>
struct For<std::uint16_t> : Integer<std::uint16_t> {};
template <>
struct For<std::int32_t> : Integer<std::int32_t> {};
template <>
struct For<bool> : Flag {};
template <>
struct For<std::string> : Text {};
template <>
struct For<keycodes::KeyAssignment> : PackedAssignment {};

}  // namespace codec

template <class MemberPointer>
struct MemberOf;
template <class Record, class Type>
struct MemberOf<Type Record::*> {
    using RecordType = Record;
    using MemberType = Type;
};

// The field for `Member` stored under `jsonKey`. The codec follows the
// member's type unless named; either way it must read exactly that type, so a
// table cannot pair a member with a codec of another width.
template <auto Member, class Codec = codec::For<typename MemberOf<decltype(Member)>::MemberType>>
constexpr Field<typename MemberOf<decltype(Member)>::RecordType> Bind(const char* jsonKey) {
    using Record = typename MemberOf<decltype(Member)>::RecordType;
    static_assert(std::is_same_v<decltype(Codec::Read(std::declval<const Json::Value&>())),
                                 typename MemberOf<decltype(Member)>::MemberType>,
                  "the codec reads another type than the member holds");
    return {jsonKey, [](const Json::Value& value, Record& record) { record.*Member = Codec::Read(value); },
            [](const Record& record) { return Codec::Write(record.*Member); }};
}

template <class Record>
using FieldTable = std::span<const Field<Record>>;

// Reads every field of `object` into `record`. Like every look-up in a loaded
// document, a missing member is added as null (and reads as zero). Returns
// false, leaving `record` as it was, when `object` is not an object.
template <class Record>
bool ReadRecord(Json::Value& object, Record& record, std::type_identity_t<FieldTable<Record>> fields) {
    if (!object.isObject()) return false;
    for (const Field<Record>& field : fields) field.read(*json::Member(object, field.jsonKey), record);
    return true;
}

// Overwrites the members of `object` named by `fields`, keeping any others; an
// `object` of another kind is replaced by an object first.
template <class Record>
void WriteRecord(Json::Value& object, const Record& record, std::type_identity_t<FieldTable<Record>> fields) {
    for (const Field<Record>& field : fields) json::WritableMember(object, field.jsonKey) = field.write(record);
}

}  // namespace pinecrest::profiles::fields
