// profiles <device> [switch N | export FILE | import FILE | reset]
#include <filesystem>
#include <ostream>

#include "cli/cli_app.h"
#include "cli/json_output.h"
#include "cli/verb_arguments.h"
#include "cli/verbs.h"
#include "core/profiles/profile_store.h"

namespace pinecrest::cli {

namespace {

// The store's indices are 0-based while users see numbers from 1, so both forms add one. In text
// form the selected row is marked "* ": with names {A, B} and index 1 selected, it prints "  1  A"
// and "* 2  B".
int ListProfiles(VerbContext& c) {
    profiles::ProfileStore& store = c.session.Device().Profiles();
    const auto& names = store.Names();
    const int selected = store.GetCurSelIndex();
    if (c.json) {
        Json::Value doc;
        doc["device"] = c.session.Name();
        doc["selected"] = selected + 1;
        doc["profiles"] = Json::arrayValue;
        for (size_t i = 0; i < names.size(); ++i) {
            Json::Value entry;
            entry["number"] = static_cast<int>(i) + 1;
            entry["name"] = names[i];
            entry["selected"] = static_cast<int>(i) == selected;
            doc["profiles"].append(entry);
        }
        PrintJson(c.out, doc);
        return kExitOk;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        c.out << (static_cast<int>(i) == selected ? "* " : "  ") << i + 1 << "  " << names[i] << "\n";
    }
    return kExitOk;
}

// Nothing is written until N parses within 1..count. With 3 profiles, "4" or "x" gives the range
// message and kExitUsage.
int Switch(VerbContext& c, const std::string& number) {
    profiles::ProfileStore& store = c.session.Device().Profiles();
    const int count = static_cast<int>(store.Names().size());
    const std::optional<int> n = ParseNumber(number, 1, count);
    if (!n) {
        c.err << "pinecrestctl: no profile " << number << " (the " << c.session.Name() << " has 1 to " << count << ")\n";
        return kExitUsage;
    }
    // SwitchToSelectedProfile takes no index and acts on the store's current selection, so the
    // selection must be made in the store first.
    if (!store.SelectProfile(*n - 1)) {
        c.err << "pinecrestctl: could not select profile " << *n << "\n";
        return kExitDeviceError;
    }
    const int code = ReportWrite(c.session.Device().SwitchToSelectedProfile(), "switching the profile", c.err);
    // The confirmation is printed only when ReportWrite saw a confirmed write; otherwise
    // ReportWrite has already printed the error.
    if (code == kExitOk) c.out << c.session.Name() << ": profile " << *n << " (" << store.Names()[*n - 1] << ")\n";
    return code;
}

// Writes the store's currently selected profile; the message reports that 0-based index plus one.
// Any failure from the store counts as a device error, not a usage error.
int Export(VerbContext& c, const std::filesystem::path& file) {
    profiles::ProfileStore& store = c.session.Device().Profiles();
    if (!store.ExportProfile(file)) {
        c.err << "pinecrestctl: could not write " << file.string() << "\n";
        return kExitDeviceError;
    }
    c.out << c.session.Name() << ": profile " << store.GetCurSelIndex() + 1 << " exported to " << file.string() << "\n";
    return kExitOk;
}

int Import(VerbContext& c, const std::filesystem::path& file) {
    profiles::ProfileStore& store = c.session.Device().Profiles();
    std::error_code ec;
    // The error_code overload reports a missing or unreadable path as false instead of throwing. A
    // missing file and a non-profile file are both usage errors; only a failed import is a device
    // error.
    if (!std::filesystem::is_regular_file(file, ec)) {
        c.err << "pinecrestctl: cannot read " << file.string() << "\n";
        return kExitUsage;
    }
    if (!store.CanImport(file)) {
        c.err << "pinecrestctl: " << file.string() << " is not a " << c.session.Name() << " profile\n";
        return kExitUsage;
    }
    if (!store.ImportProfile(file)) {
        c.err << "pinecrestctl: could not import " << file.string() << "\n";
        return kExitDeviceError;
    }
    // The new profile's number is taken as the count after importing, so the import is reported as
    // the last entry.
    c.out << c.session.Name() << ": imported as profile " << store.Names().size() << "\n";
    return kExitOk;
}

// Resets the selected profile in the store, then writes the selection to the device in the same
// way Switch does.
int Reset(VerbContext& c) {
    profiles::ProfileStore& store = c.session.Device().Profiles();
    if (!store.ResetProfile()) {
        c.err << "pinecrestctl: could not reset profile " << store.GetCurSelIndex() + 1 << "\n";
        return kExitDeviceError;
    }
    const int code = ReportWrite(c.session.Device().SwitchToSelectedProfile(), "writing the reset profile", c.err);
    if (code == kExitOk) c.out << c.session.Name() << ": profile " << store.GetCurSelIndex() + 1 << " reset\n";
    return code;
}

}  // namespace

// Each subcommand matches only its exact word and argument count. "switch" with no number, or
// "reset x", falls through to the usage line.
int RunProfilesVerb(VerbContext& c) {
    const auto& a = c.args;
    if (a.empty()) return ListProfiles(c);
    if (a.size() == 2 && a[0] == "switch") return Switch(c, a[1]);
    if (a.size() == 2 && a[0] == "export") return Export(c, a[1]);
    if (a.size() == 2 && a[0] == "import") return Import(c, a[1]);
    if (a.size() == 1 && a[0] == "reset") return Reset(c);
    c.err << "pinecrestctl: profiles: expected nothing, switch N, export FILE, import FILE or reset\n";
    return kExitUsage;
}

}  // namespace pinecrest::cli
