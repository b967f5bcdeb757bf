#pragma once
// The --json form of the read verbs: one JSON document on standard output.
#include <ostream>

#include <json/value.h>
#include <json/writer.h>

namespace pinecrest::cli {

inline void PrintJson(std::ostream& out, const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    builder["emitUTF8"] = true;
    out << Json::writeString(builder, value) << "\n";
}

}  // namespace pinecrest::cli
