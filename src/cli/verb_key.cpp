// key <device> [KEY [ASSIGNMENT]]
//   no key          every key with what it does now and by default
//   KEY             one key
//   KEY ASSIGNMENT  gives the key a new function and writes the key table
//                   (with the macros it uses) to the device, as the key page's
//                   save does; the profile keeps it once the device took it
// Keys are named as their caption reads ("a", "f5", "lctrl", "numenter";
// the mouse's "left", "dpi-up", ...) or by picture position ("key_12").
#include <optional>
#include <ostream>

#include "cli/cli_app.h"
#include "cli/json_output.h"
#include "cli/verbs.h"
#include "core/devices/common/capabilities.h"
#include "core/features/key_assignment/key_editor.h"
#include "core/features/key_assignment/key_save.h"
#include "core/keycodes/key_code_tables.h"
#include "core/keycodes/readable_assignment.h"
#include "core/macros/macro_store.h"

namespace pinecrest::cli {

namespace {

namespace kc = keycodes;
namespace ka = features::key_assignment;

bool IsMouse(VerbContext& c) { return c.session.Device().GetMouseSettings() != nullptr; }

std::string KeyName(VerbContext& c, size_t position, const profiles::KeyListEntry& entry) {
    std::string name = IsMouse(c) ? std::string(kc::MouseButtonName(position)) : kc::KeyboardKeyName(entry.defaultAssignment);
    return name.empty() ? "key_" + std::to_string(entry.index) : name;
}

std::optional<size_t> FindKey(VerbContext& c, const std::vector<profiles::KeyListEntry>& list, std::string name) {
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (size_t i = 0; i < list.size(); ++i) {
        if (KeyName(c, i, list[i]) == name || "key_" + std::to_string(list[i].index) == name) return i;
    }
    return std::nullopt;
}

std::vector<std::string> MacroNames(VerbContext& c) {
    macros::MacroStore store(c.session.Device().DataFolder());
    store.LoadMacroList();
    return store.MacroNames();
}

int ShowKeys(VerbContext& c, const std::vector<profiles::KeyListEntry>& list, std::optional<size_t> only) {
    const std::vector<std::string> macros = MacroNames(c);
    Json::Value keys(Json::arrayValue);
    for (size_t i = 0; i < list.size(); ++i) {
        if (only && *only != i) continue;
        const std::string name = KeyName(c, i, list[i]);
        const std::string now = kc::ReadableAssignment(list[i].assignment, macros);
        const std::string factory = kc::ReadableAssignment(list[i].defaultAssignment, macros);
        if (c.json) {
            Json::Value key;
            key["key"] = name;
            key["position"] = list[i].index;
            key["assignment"] = now;
            key["default"] = factory;
            keys.append(key);
        } else {
            c.out << "  " << name << "  " << now << (now == factory ? "" : "  (default " + factory + ")") << "\n";
        }
    }
    if (c.json) {
        Json::Value doc;
        doc["device"] = c.session.Name();
        doc["keys"] = keys;
        PrintJson(c.out, doc);
    }
    return kExitOk;
}

}  // namespace

int RunKeyVerb(VerbContext& c) {
    devices::CUlviraUSBDevice& device = c.session.Device();
    devices::KeyAssignments* keys = device.GetKeyAssignments();
    if (!keys) {
        c.err << "pinecrestctl: the " << c.session.Name() << " has no keys to assign\n";
        return kExitUsage;
    }
    std::vector<profiles::KeyListEntry> list = keys->GetKeyList();
    if (c.args.empty()) return ShowKeys(c, list, std::nullopt);
    if (c.args.size() > 2) {
        c.err << "pinecrestctl: key: expected KEY and one ASSIGNMENT (quote it if it has spaces)\n";
        return kExitUsage;
    }
    const std::optional<size_t> position = FindKey(c, list, c.args[0]);
    if (!position) {
        c.err << "pinecrestctl: the " << c.session.Name() << " has no key \"" << c.args[0]
              << "\" (pinecrestctl key " << c.session.Name() << " lists them)\n";
        return kExitUsage;
    }
    if (c.args.size() == 1) return ShowKeys(c, list, position);

    const std::vector<std::string> macros = MacroNames(c);
    const bool mouse = IsMouse(c);
    const kc::ReadableParse parsed =
        kc::ParseReadableAssignment(c.args[1], mouse ? kc::ReadableFamily::Mouse : kc::ReadableFamily::Keyboard, macros);
    if (!parsed.Ok()) {
        c.err << "pinecrestctl: key: " << parsed.error << "\n";
        return kExitUsage;
    }
    profiles::KeyListEntry& entry = list[*position];
    const kc::KeyAssignment wanted = parsed.isDefault ? entry.defaultAssignment : *parsed.assignment;
    if (mouse && wanted != entry.assignment) {
        // The page refuses to edit the only left button; here the change is
        // known, so only one that takes the last left button away is refused.
        std::vector<kc::KeyAssignment> codes;
        for (const auto& e : list) codes.push_back(e.assignment);
        const bool staysLeft = wanted == kc::MouseButtonTable().front().code;
        if (!staysLeft && ka::IsOnlyLeftButton(codes, *position)) {
            c.err << "pinecrestctl: key: this is the mouse's only left button; give another key the left button first\n";
            return kExitUsage;
        }
    }
    entry.assignment = wanted;
    keys->SetKeyList(list);
    const ka::KeySaveResult result = ka::SaveKeysToDevice(*keys, device.Profiles().GetCurSelIndex());
    if (!result.macros.writeKeyTable) {
        if (result.macros.messageId == "message_text_16") {
            c.err << "pinecrestctl: key: the macros the keys use do not fit in the device's memory (drop "
                  << result.macroCode << " events); nothing was changed\n";
        } else {
            c.err << "pinecrestctl: key: the device did not take the macros the keys use; nothing was changed\n";
        }
        return kExitDeviceError;
    }
    if (!result.macros.messageId.empty()) {
        c.err << "pinecrestctl: key: the macros could not be prepared for the device; the key table is written "
                 "without them\n";
    }
    const int code = ReportWrite(result.keyTable, "writing the key table", c.err);
    if (code != kExitOk) return code;
    // Stored only once the device holds it, so profile and device agree.
    device.SaveProfileData();
    c.out << c.session.Name() << ": " << KeyName(c, *position, entry) << " = "
          << kc::ReadableAssignment(wanted, macros) << "\n";
    return kExitOk;
}

}  // namespace pinecrest::cli
