/*
 * Gives every read of a loaded document a fixed outcome instead of a jsoncpp exception. The
 * converters map each kind to a value, Member and Element add absent entries as null, and Peek
 * changes nothing. The Writable forms replace a parent of another kind. IntMember and BoolMember
 * chain Member and the converters, so reading through them can grow a document.
 */
#include "core/profiles/json_value_access.h"

#include <cmath>
#include <limits>

namespace pinecrest::profiles::json {
namespace {
const Json::Value& SharedNull() {
    static const Json::Value null;
    return null;
}
}  // namespace

std::int32_t ToInt(const Json::Value& value) {
    switch (value.type()) {
    case Json::intValue: {
        const Json::LargestInt v = value.asLargestInt();
        // Out-of-range values give 0, not a wrapped value: 3000000000 stored as a signed integer
        // reads as 0.
        return (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                   ? 0
                   : static_cast<std::int32_t>(v);
    }
    case Json::uintValue: {
        const Json::LargestUInt v = value.asLargestUInt();
        return v > static_cast<Json::LargestUInt>(std::numeric_limits<std::int32_t>::max())
                   ? 0
                   : static_cast<std::int32_t>(v);
    }
    case Json::realValue: {
        const double v = value.asDouble();
        // Exclusive bounds still let truncation toward zero fit: -2147483648.9 gives -2147483648,
        // 2.7 gives 2, and -2.7 gives -2; NaN and infinities give 0.
        if (!std::isfinite(v) || v <= -2147483649.0 || v >= 2147483648.0) return 0;
        return static_cast<std::int32_t>(v);
    }
    case Json::booleanValue: return value.asBool() ? 1 : 0;
    default: return 0;
    }
}

bool ToBool(const Json::Value& value) {
    switch (value.type()) {
    case Json::intValue: return value.asLargestInt() != 0;
    case Json::uintValue: return value.asLargestUInt() != 0;
    case Json::realValue: return value.asDouble() != 0.0;  // NaN reads as true, like a C cast
    case Json::booleanValue: return value.asBool();
    default: return false;
    }
}

std::string ToString(const Json::Value& value) {
    if (!value.isString()) return {};
    const char* begin = nullptr;
    const char* end = nullptr;
    // Built from the begin and end pointers, so bytes after an embedded NUL are kept.
    return value.getString(&begin, &end) ? std::string(begin, end) : std::string();
}

Json::Value* Member(Json::Value& parent, const char* key) {
    if (!parent.isNull() && !parent.isObject()) return nullptr;
    return &parent[key];
}

Json::Value* Element(Json::Value& parent, Json::ArrayIndex index) {
    if ((!parent.isNull() && !parent.isArray()) || index > kMaxIndex) return nullptr;
    // Indexing past the end grows the array: index 3 on an empty array leaves four elements, the
    // first three null.
    return &parent[index];
}

const Json::Value& Peek(const Json::Value& parent, const char* key) {
    if (!parent.isObject()) return SharedNull();
    const Json::Value* found = parent.find(key, key + std::char_traits<char>::length(key));
    return found ? *found : SharedNull();
}

const Json::Value& Peek(const Json::Value& parent, Json::ArrayIndex index) {
    if (!parent.isArray() || index >= parent.size()) return SharedNull();
    return parent[index];
}

Json::Value& WritableMember(Json::Value& parent, const char* key) {
    // The old value, such as a number or a whole array, is discarded with everything it held.
    if (!parent.isNull() && !parent.isObject()) parent = Json::Value(Json::objectValue);
    return parent[key];
}

Json::Value* WritableElement(Json::Value& parent, Json::ArrayIndex index) {
    // Checked before any replacement, so an absurd index leaves the parent as it was.
    if (index > kMaxIndex) return nullptr;
    if (!parent.isNull() && !parent.isArray()) parent = Json::Value(Json::arrayValue);
    return &parent[index];
}

std::int32_t IntMember(Json::Value& parent, const char* key) {
    const Json::Value* member = Member(parent, key);
    return member ? ToInt(*member) : 0;
}

bool BoolMember(Json::Value& parent, const char* key) {
    const Json::Value* member = Member(parent, key);
    return member ? ToBool(*member) : false;
}

}  // namespace pinecrest::profiles::json
