// dpi <mouse> [stage N] [set DPI]
//   no arguments     the five stages: DPI, enabled, which is active
//   stage N          makes stage N (1-5) the active one
//   set DPI          sets the DPI of the active stage (or of stage N when
//                    both are given, which then becomes active)
#include <cstdio>
#include <optional>
#include <vector>
#include <ostream>

#include "cli/cli_app.h"
#include "cli/json_output.h"
#include "cli/verb_arguments.h"
#include "cli/verbs.h"
#include "core/devices/common/capabilities.h"
#include "core/features/settings/settings_operations.h"

namespace pinecrest::cli {

namespace st = features::settings;

namespace {

// Builds one view from the stored stages, the active stage and the mouse's DPI facts, then prints
// all kDpiStageCount stages from it. In both forms the stage numbers are 1-based, while
// view.selected and the loop index are 0-based.
int ShowStages(VerbContext& c, devices::MouseSettings& mouse) {
    const st::DpiPageView view = st::DpiPageViewOf(mouse.GetDpiStages(), mouse.GetActiveDpiStage(), mouse.DpiFacts());
    if (c.json) {
        Json::Value doc;
        doc["device"] = c.session.Name();
        // view.selected is 0-based, so an active stage index of 2 is reported as 3.
        doc["active"] = view.selected + 1;
        doc["stages"] = Json::arrayValue;
        for (int n = 0; n < st::kDpiStageCount; ++n) {
            Json::Value stage;
            stage["number"] = n + 1;
            stage["dpi"] = view.stages[n].dpi;
            stage["enabled"] = view.stages[n].enabled;
            char colour[8];
            // Only the low 24 bits are printed, as six uppercase hex digits. For example,
            // 0x12FF8800 prints as "FF8800". The 8-byte buffer holds the six digits and the
            // terminator.
            std::snprintf(colour, sizeof colour, "%06X", view.stages[n].colour & 0xFFFFFFu);
            stage["colour"] = colour;
            doc["stages"].append(stage);
        }
        PrintJson(c.out, doc);
        return kExitOk;
    }
    for (int n = 0; n < st::kDpiStageCount; ++n) {
        // The active stage is marked with "* " and a disabled stage gets "(off)". The colour
        // appears only in the JSON form.
        c.out << (n == view.selected ? "* " : "  ") << "stage " << n + 1 << "  " << view.stages[n].dpi << " DPI"
              << (view.stages[n].enabled ? "" : "  (off)") << "\n";
    }
    return kExitOk;
}

}  // namespace

int RunDpiVerb(VerbContext& c) {
    devices::MouseSettings* mouse = c.session.Device().GetMouseSettings();
    if (!mouse) {
        c.err << "pinecrestctl: the " << c.session.Name() << " has no DPI stages\n";
        return kExitUsage;
    }
    // With no arguments the verb only reads; nothing is written to the device.
    if (c.args.empty()) return ShowStages(c, *mouse);

    std::optional<int> stage;
    std::optional<int> dpi;
    const devices::MouseDpiFacts facts = mouse->DpiFacts();
    // Arguments are read as keyword/value pairs. Each keyword is taken once: a second "stage" or
    // "set" falls to the last branch and is a usage error.
    for (size_t i = 0; i < c.args.size(); i += 2) {
        if (i + 1 >= c.args.size()) {
            c.err << "pinecrestctl: dpi: " << c.args[i] << " needs a value\n";
            return kExitUsage;
        }
        const std::string& value = c.args[i + 1];
        if (c.args[i] == "stage" && !stage) {
            stage = ParseNumber(value, 1, st::kDpiStageCount);
            if (!stage) {
                c.err << "pinecrestctl: dpi: no stage " << value << " (1 to " << st::kDpiStageCount << ")\n";
                return kExitUsage;
            }
        } else if (c.args[i] == "set" && !dpi) {
            // The DPI range allowed comes from the two ends of the slider, positions 0 and
            // SliderMaximum(). The value is later turned back into a slider position with
            // PositionOfDpi.
            const int lowest = facts.DpiOfPosition(0);
            const int highest = facts.DpiOfPosition(facts.SliderMaximum());
            dpi = ParseNumber(value, lowest, highest);
            if (!dpi) {
                c.err << "pinecrestctl: dpi: " << value << " is not a DPI this mouse has (" << lowest << " to "
                      << highest << ")\n";
                return kExitUsage;
            }
        } else {
            c.err << "pinecrestctl: dpi: expected stage N and/or set DPI\n";
            return kExitUsage;
        }
    }

    // n is 0-based: "stage 3" gives n = 2. Without "stage", the stage already active is the one
    // changed.
    const int n = stage ? *stage - 1 : mouse->GetActiveDpiStage();
    // The stage must exist and be on before it can be made active or changed.
    if (dpi && !st::ChangeDpiStagePosition(*mouse, n, facts.PositionOfDpi(*dpi))) {
        c.err << "pinecrestctl: dpi: stage " << n + 1 << " cannot be changed\n";
        return kExitUsage;
    }
    if (stage) {
        // No slider moved: every stored position stays.
        const std::vector<std::optional<int>> keep(mouse->GetDpiStages().size());
        // The stage is enabled before it is selected. If enabling fails, short-circuiting skips
        // the selection.
        if (!st::ChangeDpiStageActive(*mouse, n, true) || !st::ChangeSelectedDpiStage(*mouse, n, keep)) {
            c.err << "pinecrestctl: dpi: stage " << n + 1 << " cannot be made active\n";
            return kExitUsage;
        }
    }
    // Until this write, both changes exist only in memory; they reach the device together here. A
    // failed write returns ReportWrite's exit code and nothing is printed to out.
    const int code = ReportWrite(c.session.Device().WriteSettings(0, 0), "writing the DPI stages", c.err);
    if (code != kExitOk) return code;
    // The view is rebuilt after the write so the report shows the stored active stage and the DPI
    // of stage n.
    const st::DpiPageView view = st::DpiPageViewOf(mouse->GetDpiStages(), mouse->GetActiveDpiStage(), facts);
    c.out << c.session.Name() << ": stage " << view.selected + 1 << " active, stage " << n + 1 << " at "
          << view.stages[n].dpi << " DPI\n";
    return kExitOk;
}

}  // namespace pinecrest::cli
