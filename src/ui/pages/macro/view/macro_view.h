#pragma once
// The macro page as a view: shows the macro list and the step rows of a
// MacroPageModel, and reads back what the user changed in place (the
// selected step, typed delays, the constant delay and the move distances).
// It decides nothing.
#include <functional>
#include <string>

#include <QString>

#include "core/features/macro_editor/macro_page_model.h"

class QListWidget;
class QWidget;

namespace pinecrest::ui {

class MacroView {
public:
    using ControlFinder = std::function<QWidget*(const QString& name)>;
    explicit MacroView(ControlFinder find) : find_(std::move(find)) {}

    // The macro names, the selected one and its name in the name edit; the
    // tools are enabled with a selected macro.
    void ShowMacros(const features::macro_editor::MacroPageModel& model);
    // Every step row built anew, the model's selection shown.
    void ShowSteps(const features::macro_editor::StepList& steps);
    // One row added at `row` (recording, menu inserts), another row's delay changed.
    void InsertRow(const features::macro_editor::StepList& steps, int row);
    void ShowRow(const features::macro_editor::StepList& steps, int row);
    void ShowSelection(int row);
    void ScrollToSelection();

    // The step rows' selection and typed delays into the model.
    void ReadSteps(features::macro_editor::StepList& steps) const;
    QString ConstantDelayText() const;
    void SetConstantDelayText(const QString& text);
    bool ConstantTimeChecked() const;
    QString MoveDistanceText(int direction) const;
    QString NameText() const;

    // Locks the list and the step tools while recording; the stop button
    // shows instead of the start button.
    void SetRecordingControls(bool enabled);
    // The one-line notice that recording sees only this window.
    void ShowOwnWindowNotice(bool shown);
    QWidget* StopButton() const;
    QListWidget* StepList() const;

private:
    QWidget* Find(const char* name) const { return find_ ? find_(QLatin1String(name)) : nullptr; }
    ControlFinder find_;
};

}  // namespace pinecrest::ui
