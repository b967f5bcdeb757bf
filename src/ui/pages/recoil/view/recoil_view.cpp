/*
 * Copies a RecoilModel and the page's view options onto named controls, and reads the step editor
 * back. Controls are found by name through the injected finder and cast to the expected Qt type,
 * so a missing or differently typed control is skipped. Writes to buttons, edits and the list are
 * made with their signals blocked, so these never report back to the routes. Show covers the
 * option buttons, the step list, the step editor, the delete button and the plot; ReadStep is the
 * only way back.
 */
#include "ui/pages/recoil/view/recoil_view.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include "ui/kit/skin.h"
#include "ui/pages/recoil/recoil_controls.h"
#include "ui/pages/recoil/view/recoil_plot.h"

namespace pinecrest::ui {

namespace rc = recoil_controls;
namespace rf = features::recoil;

namespace {

// Looks the id up in the skin's text table; used only for accessible names here.
QString Text(const char* id) { return Skin::Instance().Text(QLatin1String(id)); }

void Check(QAbstractButton* button, bool on) {
    if (!button) return;
    // Signals blocked so a programmatic check does not come back as a SelectChanged route.
    const QSignalBlocker block(button);
    button->setChecked(on);
}

void SetEditText(QLineEdit* edit, const QString& text, bool enabled) {
    if (!edit) return;
    const QSignalBlocker block(edit);
    // Text is replaced only when it differs, so an edit already showing the value keeps its
    // cursor.
    if (edit->text() != text) edit->setText(text);
    edit->setEnabled(enabled);
}

}  // namespace

template <class T>
T* RecoilView::Get(const char* name) const {
    // Null when the control is missing or is not a T.
    return qobject_cast<T*>(Find(name));
}

QString RecoilView::StepLine(size_t index, const rf::RecoilStep& step) {
    // One-based number; an axis that does not move shows "-" instead of its value.
    QString line = QString::number(index + 1) + QStringLiteral(".  ");
    line += step.moveX ? QStringLiteral("x %1").arg(step.x) : QStringLiteral("x -");
    line += step.moveY ? QStringLiteral("   y %1").arg(step.y) : QStringLiteral("   y -");
    line += QStringLiteral("   %1 ms").arg(step.delay);
    return line;
}

void RecoilView::Show(const rf::RecoilModel& model, const RecoilViewOptions& options) {
    const size_t pattern = model.SelectedPattern();
    // Buttons are named prefix plus index, e.g. kPattern followed by 2; only the one matching the
    // selected pattern is checked.
    for (int n = 0; n < rc::kPatternOptions; ++n)
        Check(Get<QAbstractButton>((std::string(rc::kPattern) + std::to_string(n)).c_str()),
              static_cast<size_t>(n) == pattern);
    for (int n = 0; n < rc::kPlotOptions; ++n)
        Check(Get<QAbstractButton>((std::string(rc::kPlotShows) + std::to_string(n)).c_str()),
              (n == 1) == options.plotAll);
    for (int n = 0; n < rc::kInsertOptions; ++n)
        Check(Get<QAbstractButton>((std::string(rc::kInsertPlace) + std::to_string(n)).c_str()),
              n == static_cast<int>(options.insertPlace));
    if (auto* b = Get<QAbstractButton>(rc::kPrevious)) b->setEnabled(pattern > 0);
    // Previous and Next are disabled at the first and last of kPatternCount patterns.
    if (auto* b = Get<QAbstractButton>(rc::kNext)) b->setEnabled(pattern + 1 < rf::kPatternCount);

    const auto& steps = model.Steps();
    const auto selected = model.SelectedStep();
    if (auto* list = Get<QListWidget>(rc::kStepList)) {
        const QSignalBlocker block(list);
        // Rebuilt only when the lines differ: keeps the scroll position while
        // one step is edited.
        bool same = list->count() == static_cast<int>(steps.size());
        // Compared line by line; any difference, including the count, rebuilds the whole list.
        for (int i = 0; same && i < list->count(); ++i)
            same = list->item(i)->text() == StepLine(static_cast<size_t>(i), steps[static_cast<size_t>(i)]);
        if (!same) {
            list->clear();
            for (size_t i = 0; i < steps.size(); ++i) list->addItem(StepLine(i, steps[i]));
        }
        // Row -1 clears the current row when no step is selected.
        list->setCurrentRow(selected ? static_cast<int>(*selected) : -1);
        list->setAccessibleName(Text("recoil_steps_text"));
    }

    // With no selection the default step only feeds controls that are emptied and disabled below.
    const rf::RecoilStep step = selected ? steps[*selected] : rf::RecoilStep{};
    auto* moveX = Get<QAbstractButton>(rc::kMoveX);
    auto* moveY = Get<QAbstractButton>(rc::kMoveY);
    Check(moveX, selected && step.moveX);
    Check(moveY, selected && step.moveY);
    if (moveX) moveX->setEnabled(selected.has_value());
    if (moveY) moveY->setEnabled(selected.has_value());
    // A coordinate edit is enabled only when its axis moves, so x cannot be typed for a step that
    // does not move on x.
    SetEditText(Get<QLineEdit>(rc::kX), selected ? QString::number(step.x) : QString(), selected && step.moveX);
    SetEditText(Get<QLineEdit>(rc::kY), selected ? QString::number(step.y) : QString(), selected && step.moveY);
    SetEditText(Get<QLineEdit>(rc::kDelay), selected ? QString::number(step.delay) : QString(), selected.has_value());
    for (auto [name, id] : {std::pair{rc::kX, "recoil_move_x_text"}, std::pair{rc::kY, "recoil_move_y_text"},
                            std::pair{rc::kDelay, "recoil_delay_text"}})
        if (QWidget* w = Find(name)) w->setAccessibleName(Text(id));
    if (auto* b = Get<QAbstractButton>(rc::kDelete)) b->setEnabled(selected.has_value());

    if (auto* plot = Get<CRecoilPlotUI>(rc::kPlot)) {
        std::vector<std::vector<rf::PathPoint>> paths;
        size_t highlighted = 0;
        if (options.plotAll) {
            // All patterns: one path per pattern, the selected one highlighted by its index.
            for (size_t p = 0; p < rf::kPatternCount; ++p) paths.push_back(rf::PathOf(model.Steps(p)));
            highlighted = pattern;
        } else {
            // Only the selected pattern: a single path at index 0, matching highlighted 0.
            paths.push_back(rf::PathOf(steps));
        }
        plot->SetPaths(std::move(paths), highlighted, selected ? static_cast<int>(*selected) : -1);
        plot->setAccessibleName(Text("recoil_plot_text"));
        // The selected step's list line doubles as the plot's accessible description.
        plot->setAccessibleDescription(selected ? StepLine(*selected, step) : QString());
    }
}

rf::RecoilStep RecoilView::ReadStep(rf::RecoilStep step) const {
    // Each field is replaced only when its control exists; otherwise the base value stays.
    if (auto* b = Get<QAbstractButton>(rc::kMoveX)) step.moveX = b->isChecked();
    if (auto* b = Get<QAbstractButton>(rc::kMoveY)) step.moveY = b->isChecked();
    const auto text = [this](const char* name) -> std::optional<std::string> {
        if (auto* e = Get<QLineEdit>(name)) return e->text().toStdString();
        return std::nullopt;
    };
    // x and y are parsed as signed values with kMaxDistance as the limit; the delay goes through
    // the macros' delay parser.
    if (auto t = text(rc::kX)) step.x = rf::ParseSigned(*t, rf::kMaxDistance);
    if (auto t = text(rc::kY)) step.y = rf::ParseSigned(*t, rf::kMaxDistance);
    if (auto t = text(rc::kDelay)) step.delay = macros::ParseDelayText(*t);
    return step;
}

}  // namespace pinecrest::ui
