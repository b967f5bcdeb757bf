#pragma once
// The macro page of one keyboard or mouse without its widgets: the device's
// macro list, the selected macro with its steps, recording and the step
// edits. Every edit that changes the steps is saved at once by the caller
// (Save); the device gets the macros when the key page writes its key table.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/features/macro_editor/macro_recorder.h"
#include "core/features/macro_editor/step_list.h"
#include "core/macros/macro_key_renumbering.h"
#include "core/macros/macro_store.h"

namespace pinecrest::features::macro_editor {

// Language ids of what the page tells the user.
namespace message_id {
inline constexpr char kConfirmAdd[] = "message_text_28";
inline constexpr char kConfirmDelete[] = "message_text_4";
inline constexpr char kConfirmDeleteUsed[] = "message_text_2";
inline constexpr char kDuplicateName[] = "message_text_5";
inline constexpr char kBlankName[] = "message_text_25";
inline constexpr char kTooManySteps[] = "macro_too_many_steps_text";
inline constexpr char kNotAMacroFile[] = "macro_import_unreadable_text";
inline constexpr char kListFull[] = "macro_list_full_text";
inline constexpr char kNotSaved[] = "macro_not_saved_text";
}  // namespace message_id

enum class ImportOutcome { Imported, Unreadable, TooManySteps, ListFull };

// Whether `path` is a macro file a device can take: a JSON object whose
// "Events" are at most kMaxMacroSteps. Checked before anything is written.
ImportOutcome CheckMacroFile(const std::filesystem::path& path);

class MacroPageModel {
public:
    MacroPageModel(std::filesystem::path folder, std::string listFileName, const IClock& clock);

    macros::MacroStore& Store() { return store_; }
    const std::vector<macros::MacroEntry>& Macros() const { return store_.Macros(); }
    StepList& Steps() { return steps_; }
    const StepList& Steps() const { return steps_; }
    MacroRecorder& Recorder() { return recorder_; }

    // Reads the list; nothing selected, no steps.
    void LoadList();
    // -1: none.
    int SelectedMacro() const { return selected_; }
    // Loads the macro's steps (none for -1 or an index not in the list).
    void SelectMacro(int index);
    // Reloads the selected macro's steps from its file.
    void ReloadSteps() { SelectMacro(selected_); }

    // The new macro is selected. Nothing when the list is full or unwritable.
    std::optional<size_t> AddMacro();
    macros::RenameResult RenameSelected(const std::string& name);
    // Deletes the selected macro and renumbers the macro keys of every
    // profile of the device; `currentProfile` is the profile file in use.
    // Afterwards the first macro (if any) is selected.
    macros::MacroDeletion DeleteSelected(const std::filesystem::path& currentProfile,
                                         const std::function<bool()>& confirmCurrentUse);
    // The selected macro's steps into its file.
    macros::SaveResult Save();
    bool ExportSelected(const std::filesystem::path& target) const;
    // Checks the file first (CheckMacroFile); the imported macro is selected.
    ImportOutcome Import(const std::filesystem::path& source);

private:
    macros::MacroStore store_;
    StepList steps_;
    MacroRecorder recorder_;
    int selected_ = -1;
};

}  // namespace pinecrest::features::macro_editor
