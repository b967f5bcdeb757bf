/*
 * Renders a JSON value as indented text ending in one newline. Objects always put one member per
 * line with three-space indents. Arrays of scalars stay on one line when short enough.
 * IsMultilineArray renders each element into childValues_ to measure the line, and WriteArray then
 * reuses those strings. QuoteJsonString escapes strings byte by byte.
 */
#include "core/profiles/styled_json_text.h"

#include <json/writer.h>

#include <vector>

namespace pinecrest::profiles {
namespace {

// An array goes multiline once its one-line form would reach 74 characters, or when it has 25 or
// more elements (25·3 = 75 ≥ 74).
constexpr unsigned kRightMargin = 74;
constexpr std::size_t kIndentSize = 3;

// Follows the layout rules of the classic styled writer exactly, so files stay
// byte-identical with those the Windows program writes.
class StyledText {
public:
    std::string Render(const Json::Value& root) {
        document_.clear();
        indent_.clear();
        addChildValues_ = false;
        WriteValue(root);
        document_ += '\n';
        return std::move(document_);
    }

private:
    void WriteValue(const Json::Value& value) {
        switch (value.type()) {
        case Json::nullValue: PushValue("null"); break;
        case Json::intValue: PushValue(Json::valueToString(value.asLargestInt())); break;
        case Json::uintValue: PushValue(Json::valueToString(value.asLargestUInt())); break;
        case Json::realValue: PushValue(Json::valueToString(value.asDouble())); break;
        case Json::booleanValue: PushValue(Json::valueToString(value.asBool())); break;
        case Json::stringValue: {
            const char* begin = nullptr;
            const char* end = nullptr;
            // When getString reports no text, nothing at all is written for the value.
            PushValue(value.getString(&begin, &end) ? QuoteJsonString(begin, end) : std::string());
            break;
        }
        case Json::arrayValue: WriteArray(value); break;
        case Json::objectValue: WriteObject(value); break;
        }
    }

    void WriteObject(const Json::Value& value) {
        const Json::Value::Members members = value.getMemberNames();
        if (members.empty()) {
            PushValue("{}");
            return;
        }
        WriteWithIndent("{");
        Indent();
        for (std::size_t i = 0; i < members.size(); ++i) {
            const std::string& name = members[i];
            WriteWithIndent(QuoteJsonString(name.data(), name.data() + name.size()));
            // The value follows on the same line. A nested container opens through
            // WriteWithIndent, whose WriteIndent sees this trailing space and adds no break, so
            // "key : {" stays on one line.
            document_ += " : ";
            WriteValue(*value.find(name.data(), name.data() + name.size()));
            if (i + 1 < members.size()) document_ += ',';
        }
        Unindent();
        WriteWithIndent("}");
    }

    void WriteArray(const Json::Value& value) {
        const Json::ArrayIndex size = value.size();
        if (size == 0) {
            PushValue("[]");
            return;
        }
        if (!IsMultilineArray(value)) {
            document_ += "[ ";
            for (Json::ArrayIndex i = 0; i < size; ++i) {
                if (i > 0) document_ += ", ";
                document_ += childValues_[i];
            }
            document_ += " ]";
            return;
        }
        WriteWithIndent("[");
        Indent();
        // childValues_ is filled only when IsMultilineArray measured every element and the length
        // alone forced multiline. When a non-empty nested container or the element count decided,
        // it stays empty and elements are written directly.
        const bool hasChildValues = !childValues_.empty();
        // Children may be arrays that reuse childValues_, so keep our own copy.
        const std::vector<std::string> rendered = hasChildValues ? childValues_ : std::vector<std::string>{};
        for (Json::ArrayIndex i = 0; i < size; ++i) {
            if (hasChildValues) {
                WriteWithIndent(rendered[i]);
            } else {
                // The indent comes before the value so each element starts its own line. A nested
                // container then sees the indent's trailing space and does not break again.
                WriteIndent();
                WriteValue(value[i]);
            }
            if (i + 1 < size) document_ += ',';
        }
        Unindent();
        WriteWithIndent("]");
    }

    bool IsMultilineArray(const Json::Value& value) {
        const Json::ArrayIndex size = value.size();
        bool multiline = size * 3 >= kRightMargin;
        childValues_.clear();
        for (Json::ArrayIndex i = 0; i < size && !multiline; ++i) {
            const Json::Value& child = value[i];
            multiline = (child.isArray() || child.isObject()) && !child.empty();
        }
        if (!multiline) {
            childValues_.reserve(size);
            addChildValues_ = true;
            // For example, [1, 22, 333] gives 4 + 2·2 = 8 for brackets and separators plus 6
            // digits, 14 in all, far below 74.
            std::size_t lineLength = 4 + (size - 1) * 2;  // "[ " + ", " * (n - 1) + " ]"
            for (Json::ArrayIndex i = 0; i < size; ++i) {
                WriteValue(value[i]);
                lineLength += childValues_[i].size();
            }
            addChildValues_ = false;
            multiline = lineLength >= kRightMargin;
        }
        return multiline;
    }

    void PushValue(const std::string& text) {
        if (addChildValues_)
            childValues_.push_back(text);
        else
            document_ += text;
    }

    void WriteIndent() {
        // At the very start the indent is written with no break. Otherwise a trailing space means
        // a "key : " or indent that the text continues, and any other last character gets a line
        // break first.
        if (!document_.empty()) {
            const char last = document_.back();
            if (last == ' ') return;
            if (last != '\n') document_ += '\n';
        }
        document_ += indent_;
    }

    void WriteWithIndent(const std::string& text) {
        WriteIndent();
        document_ += text;
    }

    void Indent() { indent_.append(kIndentSize, ' '); }
    void Unindent() { indent_.resize(indent_.size() - kIndentSize); }

    std::string document_;
    std::string indent_;
    std::vector<std::string> childValues_;
    bool addChildValues_ = false;
};

}  // namespace

std::string QuoteJsonString(const char* begin, const char* end) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(static_cast<std::size_t>(end - begin) + 2);
    out += '"';
    for (const char* c = begin; c != end; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        switch (byte) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += kHex[byte >> 4];
                out += kHex[byte & 0x0F];
            } else {
                out += static_cast<char>(byte);
            }
        }
    }
    out += '"';
    return out;
}

std::string RenderStyledLf(const Json::Value& value) { return StyledText().Render(value); }

}  // namespace pinecrest::profiles
