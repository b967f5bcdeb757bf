#include "core/profiles/mouse_profile_data.h"

#include <algorithm>

#include "core/profiles/json_value_access.h"

namespace pinecrest::profiles {
using json::IntMember;

namespace {
std::uint8_t U8(Json::Value& parent, const char* key) { return static_cast<std::uint8_t>(IntMember(parent, key)); }
std::uint16_t U16(Json::Value& parent, const char* key) { return static_cast<std::uint16_t>(IntMember(parent, key)); }
}  // namespace

std::vector<DpiStage> CMouseProfiledata::GetDpiStages() {
    Json::Value* dpi = json::Member(Document(), "DPIStages");
    if (dpi && dpi->isObject()) {
        activeDpiStage_ = IntMember(*dpi, "StageActive");
        Json::Value* list = json::Member(*dpi, "StageDPIs");
        if (list && list->isArray()) {
            const Json::ArrayIndex size = std::min<Json::ArrayIndex>(list->size(), json::kMaxIndex + 1);
            for (Json::ArrayIndex i = 0; i < size; ++i) {
                Json::Value& e = (*list)[i];
                DpiStage stage;
                if (e.isObject()) {
                    stage.StageActive = U8(e, "StageActive");
                    stage.StageXY = U8(e, "StageXY");
                    stage.StageDPIX = U16(e, "StageDPIX");
                    stage.StageDPIY = U16(e, "StageDPIY");
                    stage.StageColorR = U8(e, "StageColorR");
                    stage.StageColorG = U8(e, "StageColorG");
                    stage.StageColorB = U8(e, "StageColorB");
                }
                if (i < dpiStages_.size())
                    dpiStages_[i] = stage;
                else
                    dpiStages_.push_back(stage);
            }
        }
    }
    return dpiStages_;
}

void CMouseProfiledata::SetDpiStages(const std::vector<DpiStage>& stages) {
    dpiStages_ = stages;
    Json::Value& list = json::WritableMember(json::WritableMember(Document(), "DPIStages"), "StageDPIs");
    for (std::size_t i = 0; i < stages.size() && i <= json::kMaxIndex; ++i) {
        Json::Value* e = json::WritableElement(list, static_cast<Json::ArrayIndex>(i));
        if (!e) break;
        const DpiStage& s = stages[i];
        json::WritableMember(*e, "StageActive") = s.StageActive;
        json::WritableMember(*e, "StageXY") = s.StageXY;
        json::WritableMember(*e, "StageDPIX") = s.StageDPIX;
        json::WritableMember(*e, "StageDPIY") = s.StageDPIY;
        json::WritableMember(*e, "StageColorR") = s.StageColorR;
        json::WritableMember(*e, "StageColorG") = s.StageColorG;
        json::WritableMember(*e, "StageColorB") = s.StageColorB;
    }
}

void CMouseProfiledata::SetActiveDpiStage(std::int32_t stage) {
    activeDpiStage_ = stage;
    json::WritableMember(json::WritableMember(Document(), "DPIStages"), "StageActive") = stage;
}

MouseSystemStages CMouseProfiledata::GetMouseSystemStages() {
    MouseSystemStages stages;
    Json::Value* s = json::Member(Document(), "SystemStages");
    if (s && s->isObject()) {
        stages.DoubleClickTime = U16(*s, "DoubleClickTime");
        stages.MouseSpeed = U16(*s, "MouseSpeed");
        stages.PointerPrecision = U16(*s, "PointerPrecision");
        stages.ScorllPage = U16(*s, "ScorllPage");
        stages.WheelScorlllinse = U16(*s, "WheelScorlllinse");
        Json::Value* report = json::Member(Document(), "ReportStages");
        if (report && report->isObject()) stages.ReportStage = U16(*report, "StageActive");
    }
    systemStages_ = stages;
    return stages;
}

void CMouseProfiledata::SetMouseSystemStages(const MouseSystemStages& stages) {
    systemStages_ = stages;
    Json::Value& s = json::WritableMember(Document(), "SystemStages");
    json::WritableMember(s, "DoubleClickTime") = stages.DoubleClickTime;
    json::WritableMember(s, "MouseSpeed") = stages.MouseSpeed;
    json::WritableMember(s, "PointerPrecision") = stages.PointerPrecision;
    json::WritableMember(s, "ScorllPage") = stages.ScorllPage;
    json::WritableMember(s, "WheelScorlllinse") = stages.WheelScorlllinse;
    json::WritableMember(json::WritableMember(Document(), "ReportStages"), "StageActive") = stages.ReportStage;
}

std::vector<CorrectInfoEntry> CMouseProfiledata::GetCorrectInfo() {
    std::vector<CorrectInfoEntry> entries;
    Json::Value* list = json::Member(Document(), "CorrectInfo");
    if (list && list->isArray()) {
        const Json::ArrayIndex size = std::min<Json::ArrayIndex>(list->size(), json::kMaxIndex + 1);
        for (Json::ArrayIndex i = 0; i < size; ++i) {
            Json::Value& e = (*list)[i];
            CorrectInfoEntry entry;
            if (e.isObject()) {
                entry.CorrectPixThresh = U8(e, "CorrectPixThresh");
                entry.CorrectMinSq = U8(e, "CorrectMinSq");
                entry.CorrectSelect = U8(e, "CorrectSelect");
                const Json::Value* name = json::Member(e, "CorrectName");
                entry.CorrectName = name ? json::ToString(*name) : std::string();
            }
            entries.push_back(std::move(entry));
        }
    }
    correctInfo_ = entries;
    return entries;
}

}  // namespace pinecrest::profiles
