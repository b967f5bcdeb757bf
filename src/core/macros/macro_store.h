#pragma once
// A device's macros: the list file ("macro.config", or "telmo_macro.config"
// for mouse pads and headsets) naming every macro and its Guid, and one
// "<Guid>.mac" file per macro with its steps. A macro's position in the list
// is the macro number key assignments refer to.
//
// Every change re-reads the list file, changes it and writes it back, so
// members this program does not know survive. Callers keep the selection;
// operations take the macro's position.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/macros/macro_event.h"
#include "core/profiles/json_file.h"

namespace pinecrest::macros {

inline constexpr std::string_view kMacroListFileName = "macro.config";
inline constexpr std::string_view kMacroListFileNameOther = "telmo_macro.config";

struct MacroEntry {
    std::string name;
    std::string guid;  // as stored; may be unsafe, in which case no file is touched
    friend bool operator==(const MacroEntry&, const MacroEntry&) = default;
};

enum class RenameResult { Renamed, Blank, Duplicate, NoSuchMacro, WriteFailed };
enum class SaveResult { Saved, TooManySteps, NoSuchMacro, BadGuid, WriteFailed };

class MacroStore {
public:
    explicit MacroStore(std::filesystem::path folder, std::string listFileName = std::string(kMacroListFileName));

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path ListFilePath() const { return folder_ / listFileName_; }

    // Reads the list file; a missing or unreadable file gives an empty list.
    const std::vector<MacroEntry>& LoadMacroList();
    // The same in one read, telling whether there was a readable list file
    // (an empty list and no list at all mean different things to a device).
    bool TryLoadMacroList();
    const std::vector<MacroEntry>& Macros() const { return entries_; }
    // The names in list order (captions of macro keys).
    std::vector<std::string> MacroNames() const;

    // Appends "macro_<n>" (smallest free n, names compared without regard to
    // case) with an empty macro file. Position of the new macro, or nothing
    // when the list is full or could not be written.
    std::optional<size_t> AddMacro();
    // Appends an entry named after the file title of `path` ("_1", "_2" ...
    // appended while the name clashes). No file is written.
    std::optional<size_t> AddImportedMacro(const std::filesystem::path& path);
    // Refuses a blank name and any name already in the list (the macro's own
    // included, without regard to case).
    RenameResult RenameMacro(size_t index, const std::string& newName);
    // Removes the entry and then its file. False when nothing was removed.
    bool DeleteMacro(size_t index);

    // The macro's steps; a missing file gives an empty list. Nothing when the
    // position or the Guid is not usable.
    std::optional<std::vector<MacroEvent>> LoadMacroEvents(size_t index) const;
    SaveResult SaveMacro(size_t index, const std::vector<MacroEvent>& steps) const;

    // Copies the macro's file unchanged to `target`.
    bool ExportMacro(size_t index, const std::filesystem::path& target) const;
    // Adds an entry for `source` (a macro file: a JSON object) and copies the
    // file unchanged as the new macro's file. The entry is taken back when the
    // copy fails.
    std::optional<size_t> ImportMacro(const std::filesystem::path& source);

    // folder / "<Guid>.mac" of the macro, when its Guid is safe.
    std::optional<std::filesystem::path> MacroFile(size_t index) const;

private:
    Json::Value ReadList() const;
    bool WriteList(const Json::Value& doc);
    void LoadFrom(const Json::Value& doc);
    bool NameTaken(const std::string& name) const;
    std::string NewGuid() const;
    std::optional<size_t> AppendEntry(const std::string& name, bool writeEmptyFile);

    std::filesystem::path folder_;
    std::string listFileName_;
    std::vector<MacroEntry> entries_;
    profiles::CJsonFile json_;
};

}  // namespace pinecrest::macros
