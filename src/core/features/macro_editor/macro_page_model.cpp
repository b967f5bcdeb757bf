/*
 * Ties the macro store, the step list and the recorder of one device's macro page to a single
 * selected index. Every action on one macro goes through selected_, and SelectMacro is the one
 * place that changes it and reloads the steps, so the step list shows the selected macro's file or
 * nothing. Add, delete and import reselect afterwards; rename, save and export act on the current
 * selection and report NoSuchMacro, or false, when there is none.
 */
#include "core/features/macro_editor/macro_page_model.h"

#include "core/profiles/json_file.h"
#include "core/profiles/json_value_access.h"

namespace pinecrest::features::macro_editor {

ImportOutcome CheckMacroFile(const std::filesystem::path& path) {
    // The error_code overload turns a missing or inaccessible path into Unreadable instead of an
    // exception.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return ImportOutcome::Unreadable;
    const Json::Value doc = profiles::CJsonFile().ReadJson(path);
    if (!doc.isObject()) return ImportOutcome::Unreadable;
    const Json::Value& events = profiles::json::Peek(doc, "Events");
    // A file without an "Events" array passes this check; only a count above the limit is refused.
    if (events.isArray() && events.size() > macros::kMaxMacroSteps) return ImportOutcome::TooManySteps;
    return ImportOutcome::Imported;
}

MacroPageModel::MacroPageModel(std::filesystem::path folder, std::string listFileName, const IClock& clock)
    : store_(std::move(folder), std::move(listFileName)), recorder_(steps_, clock) {}

void MacroPageModel::LoadList() {
    store_.LoadMacroList();
    SelectMacro(-1);
}

void MacroPageModel::SelectMacro(int index) {
    // Any index outside the list, such as 5 in a list of 3, falls back to -1.
    selected_ = index >= 0 && static_cast<size_t>(index) < store_.Macros().size() ? index : -1;
    std::vector<MacroEvent> steps;
    if (selected_ >= 0) {
        // A macro whose events fail to load shows an empty step list, and the previous steps are
        // replaced either way.
        if (auto loaded = store_.LoadMacroEvents(static_cast<size_t>(selected_))) steps = std::move(*loaded);
    }
    steps_.Load(std::move(steps));
}

std::optional<size_t> MacroPageModel::AddMacro() {
    const auto index = store_.AddMacro();
    if (index) SelectMacro(static_cast<int>(*index));
    return index;
}

macros::RenameResult MacroPageModel::RenameSelected(const std::string& name) {
    if (selected_ < 0) return macros::RenameResult::NoSuchMacro;
    return store_.RenameMacro(static_cast<size_t>(selected_), name);
}

macros::MacroDeletion MacroPageModel::DeleteSelected(const std::filesystem::path& currentProfile,
                                                     const std::function<bool()>& confirmCurrentUse) {
    if (selected_ < 0) return macros::MacroDeletion::NoSuchMacro;
    const auto outcome =
        macros::DeleteMacroEverywhere(store_, static_cast<size_t>(selected_),
                                      macros::ProfileFilesOfDevice(store_.Folder()), currentProfile, confirmCurrentUse);
    // The list is reread whatever the outcome; only a completed deletion moves the selection.
    store_.LoadMacroList();
    if (outcome == macros::MacroDeletion::Deleted) SelectMacro(store_.Macros().empty() ? -1 : 0);
    return outcome;
}

macros::SaveResult MacroPageModel::Save() {
    if (selected_ < 0) return macros::SaveResult::NoSuchMacro;
    return store_.SaveMacro(static_cast<size_t>(selected_), steps_.Steps());
}

bool MacroPageModel::ExportSelected(const std::filesystem::path& target) const {
    return selected_ >= 0 && store_.ExportMacro(static_cast<size_t>(selected_), target);
}

ImportOutcome MacroPageModel::Import(const std::filesystem::path& source) {
    if (const ImportOutcome check = CheckMacroFile(source); check != ImportOutcome::Imported) return check;
    // Reread so that the full-list check counts the macros now on disk.
    store_.LoadMacroList();
    if (store_.Macros().size() >= macros::kMaxMacros) return ImportOutcome::ListFull;
    const auto index = store_.ImportMacro(source);
    if (!index) return ImportOutcome::Unreadable;
    SelectMacro(static_cast<int>(*index));
    return ImportOutcome::Imported;
}

}  // namespace pinecrest::features::macro_editor
