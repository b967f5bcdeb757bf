// macros <device> [export NAME FILE | import FILE]
#include <filesystem>
#include <ostream>

#include "cli/cli_app.h"
#include "cli/json_output.h"
#include "cli/verbs.h"
#include "core/macros/macro_store.h"

namespace pinecrest::cli {

namespace {

// Macros are numbered from 1. In JSON, each macro's events are loaded to count its steps, and a
// macro whose events fail to load counts 0.
int ListMacros(VerbContext& c, macros::MacroStore& store) {
    const std::vector<std::string> names = store.MacroNames();
    if (c.json) {
        Json::Value doc;
        doc["device"] = c.session.Name();
        doc["macros"] = Json::arrayValue;
        for (size_t i = 0; i < names.size(); ++i) {
            Json::Value entry;
            entry["number"] = static_cast<int>(i) + 1;
            entry["name"] = names[i];
            const auto steps = store.LoadMacroEvents(i);
            entry["steps"] = steps ? static_cast<int>(steps->size()) : 0;
            doc["macros"].append(entry);
        }
        PrintJson(c.out, doc);
        return kExitOk;
    }
    // An empty list prints a notice in the text form; the JSON form gives an empty array.
    if (names.empty()) c.out << c.session.Name() << ": no macros\n";
    for (size_t i = 0; i < names.size(); ++i) c.out << "  " << i + 1 << "  " << names[i] << "\n";
    return kExitOk;
}

// An exact, case-sensitive match on the stored name; with duplicate names the first one wins.
std::optional<size_t> FindByName(const macros::MacroStore& store, const std::string& name) {
    const std::vector<std::string> names = store.MacroNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return i;
    }
    return std::nullopt;
}

}  // namespace

int RunMacrosVerb(VerbContext& c) {
    const std::filesystem::path folder = c.session.Device().DataFolder();
    // An empty data-folder path is a device error, checked before any macro store is built.
    if (folder.empty()) {
        c.err << "pinecrestctl: the " << c.session.Name() << "'s data folder cannot be used\n";
        return kExitDeviceError;
    }
    macros::MacroStore store(folder);
    store.LoadMacroList();
    const auto& a = c.args;
    if (a.empty()) return ListMacros(c, store);
    // Only these exact argument counts are accepted; every other shape falls through to the final
    // usage message.
    if (a.size() == 3 && a[0] == "export") {
        const std::optional<size_t> index = FindByName(store, a[1]);
        if (!index) {
            c.err << "pinecrestctl: the " << c.session.Name() << " has no macro \"" << a[1] << "\"\n";
            return kExitUsage;
        }
        // Failing to write the file is a device error, while an unknown macro name is a usage
        // error.
        if (!store.ExportMacro(*index, a[2])) {
            c.err << "pinecrestctl: could not write " << a[2] << "\n";
            return kExitDeviceError;
        }
        c.out << c.session.Name() << ": macro \"" << a[1] << "\" exported to " << a[2] << "\n";
        return kExitOk;
    }
    if (a.size() == 2 && a[0] == "import") {
        std::error_code ec;
        // The error_code overload returns false instead of throwing for a missing or unreachable
        // path. Directories are refused as well.
        if (!std::filesystem::is_regular_file(a[1], ec)) {
            c.err << "pinecrestctl: cannot read " << a[1] << "\n";
            return kExitUsage;
        }
        const std::optional<size_t> index = store.ImportMacro(a[1]);
        if (!index) {
            c.err << "pinecrestctl: " << a[1] << " is not a macro file this device can take\n";
            return kExitUsage;
        }
        // The name is looked up after the import, at the index ImportMacro returned; at() throws
        // if that index is out of range.
        c.out << c.session.Name() << ": imported as macro \"" << store.MacroNames().at(*index) << "\"\n";
        return kExitOk;
    }
    c.err << "pinecrestctl: macros: expected nothing, export NAME FILE or import FILE\n";
    return kExitUsage;
}

}  // namespace pinecrest::cli
