/*
 * Reads and writes the mouse-only sections of a profile document: the DPI stages with the active
 * stage, the system settings that span two sections, and the surface correction list. Getters read
 * Document() and refresh the cached members, and setters update the cache before writing.
 * GetDpiStages merges into its cache instead of replacing it, so stages set earlier stay when the
 * document lists fewer. GetCorrectInfo replaces its cache outright.
 */
#include "core/profiles/mouse_profile_data.h"

#include <algorithm>

#include "core/profiles/json_value_access.h"
#include "core/profiles/profile_record_fields.h"

namespace pinecrest::profiles {

std::vector<DpiStage> CMouseProfiledata::GetDpiStages() {
    Json::Value* dpi = json::Member(Document(), fields::kDpiStagesSection);
    // A missing or non-object section leaves both the active stage and the cached stages as they
    // were.
    if (dpi && dpi->isObject()) {
        activeDpiStage_ = json::IntMember(*dpi, fields::kActiveDpiStageKey);
        Json::Value* list = json::Member(*dpi, fields::kDpiStageListKey);
        if (list && list->isArray()) {
            // The count is clamped to the largest index the access helpers take.
            const Json::ArrayIndex size = std::min<Json::ArrayIndex>(list->size(), json::kMaxIndex + 1);
            for (Json::ArrayIndex i = 0; i < size; ++i) {
                DpiStage stage;
                // Each element is read into a fresh stage, so members it lacks read as zero.
                fields::ReadRecord((*list)[i], stage, fields::kDpiStageFields);
                // With 5 cached stages and 3 in the document, the first 3 are replaced and the
                // last 2 stay; with 2 cached and 4 in the document, 2 are replaced and 2 are
                // appended.
                if (i < dpiStages_.size())
                    dpiStages_[i] = stage;
                else
                    dpiStages_.push_back(stage);
            }
        }
    }
    // Returns the whole cache, which also holds stages given to SetDpiStages when the document has
    // none.
    return dpiStages_;
}

void CMouseProfiledata::SetDpiStages(const std::vector<DpiStage>& stages) {
    dpiStages_ = stages;
    Json::Value& list =
        json::WritableMember(json::WritableMember(Document(), fields::kDpiStagesSection), fields::kDpiStageListKey);
    // Only the first stages.size() elements are written; later document elements keep their
    // values.
    for (std::size_t i = 0; i < stages.size() && i <= json::kMaxIndex; ++i) {
        Json::Value* e = json::WritableElement(list, static_cast<Json::ArrayIndex>(i));
        if (!e) break;
        fields::WriteRecord(*e, stages[i], fields::kDpiStageFields);
    }
}

void CMouseProfiledata::SetActiveDpiStage(std::int32_t stage) {
    activeDpiStage_ = stage;
    // The active stage is stored beside "StageDPIs" in the same "DPIStages" section; it is
    // separate from each stage's own StageActive member.
    json::WritableMember(json::WritableMember(Document(), fields::kDpiStagesSection), fields::kActiveDpiStageKey) =
        stage;
}

MouseSystemStages CMouseProfiledata::GetMouseSystemStages() {
    MouseSystemStages stages;
    Json::Value* s = json::Member(Document(), fields::kSystemStagesSection);
    // Without its main section the record reads as a whole default, report
    // stage included.
    if (s && fields::ReadRecord(*s, stages, fields::kMouseSystemStagesFields)) {
        // The report stage comes from the separate "ReportStages" section at the document root,
        // and is read only after the main section read succeeded.
        if (Json::Value* report = json::Member(Document(), fields::kReportStagesSection))
            fields::ReadRecord(*report, stages, fields::kMouseReportStageFields);
    }
    // The cache is refreshed even when everything read as default.
    systemStages_ = stages;
    return stages;
}

void CMouseProfiledata::SetMouseSystemStages(const MouseSystemStages& stages) {
    systemStages_ = stages;
    fields::WriteRecord(json::WritableMember(Document(), fields::kSystemStagesSection), stages,
                        fields::kMouseSystemStagesFields);
    // The same record is written twice: five members go to "SystemStages", and ReportStage goes to
    // "ReportStages" as "StageActive".
    fields::WriteRecord(json::WritableMember(Document(), fields::kReportStagesSection), stages,
                        fields::kMouseReportStageFields);
}

std::vector<CorrectInfoEntry> CMouseProfiledata::GetCorrectInfo() {
    std::vector<CorrectInfoEntry> entries;
    Json::Value* list = json::Member(Document(), fields::kCorrectInfoSection);
    // A missing or non-array section gives an empty list, which also empties the cache.
    if (list && list->isArray()) {
        const Json::ArrayIndex size = std::min<Json::ArrayIndex>(list->size(), json::kMaxIndex + 1);
        for (Json::ArrayIndex i = 0; i < size; ++i) {
            CorrectInfoEntry entry;
            // Each entry starts default, so members an element lacks read as zero or an empty
            // name.
            fields::ReadRecord((*list)[i], entry, fields::kCorrectInfoEntryFields);
            entries.push_back(std::move(entry));
        }
    }
    correctInfo_ = entries;
    return entries;
}

}  // namespace pinecrest::profiles
