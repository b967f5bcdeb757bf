/*
 * Saves the selected macro with a notice on failure, and redraws the steps with a delayed scroll
 * to the selection.
 */
#include "ui/pages/macro/routes/macro_page_holder.h"

#include "ui/kit/ui_trace.h"
#include "ui/shell/page_router.h"

namespace pinecrest::ui {

void MacroPageHolder::Save(IRouteHost& host) {
    // With no macro selected there is nothing to save and no notice is shown.
    if (model.SelectedMacro() < 0) return;
    const macros::SaveResult result = model.Save();
    if (result == macros::SaveResult::Saved) return;
    // The numeric result goes to the trace; the user only sees the generic notice.
    UiTrace(QStringLiteral("macro not saved (%1)").arg(static_cast<int>(result)));
    host.ShowNotice(QLatin1String(features::macro_editor::message_id::kNotSaved));
}

void MacroPageHolder::ShowStepsAndScroll() {
    View().ShowSteps(model.Steps());
    // Restarting the single-shot timer folds a burst of redraws into one scroll.
    scroll.start(kScrollDelayMs);
}

}  // namespace pinecrest::ui
