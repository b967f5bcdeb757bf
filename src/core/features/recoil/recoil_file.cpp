/*
 * Loads and saves a recoil pattern as a JSON object whose Events array holds macro events. Reading
 * checks, in order, the file size, the JSON syntax, the event count, each event's members and
 * ranges, and finally that every event is a cursor move (through EventsToSteps). The first failure
 * returns a PatternRead that carries only its message id. Writing converts steps back with
 * StepsToEvents and hands the document to CJsonFile.
 */
#include "core/features/recoil/recoil_file.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include <json/reader.h>
#include <json/value.h>

#include "core/profiles/json_file.h"

namespace pinecrest::features::recoil {

namespace fs = std::filesystem;

namespace {

constexpr const char* kEventsKey = "Events";

PatternRead Fail(const char* messageId) {
    PatternRead read;
    read.messageId = messageId;
    return read;
}

// True only for an integral value from 0 to max inclusive.
bool IsCount(const Json::Value& v, int max) {
    return v.isIntegral() && v.asInt64() >= 0 && v.asInt64() <= max;
}

// Strict: the members a stored event has, with values in their ranges.
bool ReadEvent(const Json::Value& item, macros::MacroEvent& event) {
    if (!item.isObject()) return false;
    const Json::Value& type = item["Type"];
    const Json::Value& button = item["Button"];
    const Json::Value& action = item["Action"];
    const Json::Value& delay = item["Delay"];
    if (!type.isIntegral() || !IsCount(button, kMaxDistance) || !action.isString()) return false;
    if (action.asString() != "down" && action.asString() != "up") return false;
    uint32_t ms = 0;
    if (delay.isString()) {
        const std::string text = delay.asString();
        // A string delay must be one to five digits, so stoul always gets a short digit string.
        // For example, "99999" passes here and is then rejected by the kMaxDelay check below.
        if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
        ms = static_cast<uint32_t>(std::stoul(text));
    } else if (IsCount(delay, static_cast<int>(macros::kMaxDelay))) {
        ms = static_cast<uint32_t>(delay.asInt());
    } else {
        return false;
    }
    // This matters for the string path; the numeric path was already limited to kMaxDelay.
    if (ms > macros::kMaxDelay) return false;
    event.type = type.asInt();
    event.button = button.asInt();
    event.down = action.asString() == "down";
    event.delay = static_cast<uint16_t>(ms);
    return true;
}

}  // namespace

PatternRead ReadPatternFile(const fs::path& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    // The size is checked before opening, so an oversized file is rejected before any of it is
    // read.
    if (ec || size > kMaxFileBytes) return Fail(file_message::kUnreadable);
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(file_message::kUnreadable);
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return Fail(file_message::kUnreadable);

    const std::string body = text.str();
    Json::Value document;
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    // failIfExtra makes a valid document followed by extra text fail to parse.
    builder["failIfExtra"] = true;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!reader->parse(body.data(), body.data() + body.size(), &document, &errors)) {
        return Fail(file_message::kNotPattern);
    }
    if (!document.isObject() || !document[kEventsKey].isArray()) return Fail(file_message::kNotPattern);
    const Json::Value& list = document[kEventsKey];
    // Counted on raw events, before steps are formed: 2000 steps that each move on both axes count
    // as 4000 events.
    if (list.size() > kMaxPatternEvents) return Fail(file_message::kTooManySteps);

    std::vector<macros::MacroEvent> events(list.size());
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        // One malformed event fails the whole file.
        if (!ReadEvent(list[i], events[i])) return Fail(file_message::kNotPattern);
    }
    PatternRead read;
    // Every event is well formed by now, so a failure here means some event is not a cursor move.
    if (!EventsToSteps(events, read.steps)) return Fail(file_message::kNotMoves);
    read.ok = true;
    return read;
}

bool WritePatternFile(const fs::path& path, std::span<const RecoilStep> steps) {
    Json::Value document(Json::objectValue);
    Json::Value& list = document[kEventsKey] = Json::Value(Json::arrayValue);
    for (const macros::MacroEvent& event : StepsToEvents(steps)) list.append(macros::MacroEventToJson(event));
    return profiles::CJsonFile().WriteJson(path, document);
}

}  // namespace pinecrest::features::recoil
