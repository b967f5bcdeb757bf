#pragma once
// The recoil page as a view: puts a RecoilModel on the page's controls
// without notifications (so showing never loops back into a route) and reads
// the selected step's controls back. It decides nothing.
#include <functional>

#include <QString>

#include "core/features/recoil/recoil_model.h"

class QWidget;

namespace pinecrest::ui {

struct RecoilViewOptions {
    bool plotAll = false;  // the plot shows all four patterns behind the selected one
    features::recoil::InsertPlace insertPlace = features::recoil::InsertPlace::AfterSelected;
};

class RecoilView {
public:
    using ControlFinder = std::function<QWidget*(const QString& name)>;
    explicit RecoilView(ControlFinder find) : find_(std::move(find)) {}

    void Show(const features::recoil::RecoilModel& model, const RecoilViewOptions& options);
    // The selected step as the editor shows it; `base` where a control is missing.
    features::recoil::RecoilStep ReadStep(features::recoil::RecoilStep base) const;

    // "1.  x -2  y 5  40 ms": a step's line in the list (no language text is
    // formatted, so a translation cannot break it).
    static QString StepLine(size_t index, const features::recoil::RecoilStep& step);

private:
    QWidget* Find(const char* name) const { return find_ ? find_(QLatin1String(name)) : nullptr; }
    template <class T>
    T* Get(const char* name) const;
    ControlFinder find_;
};

}  // namespace pinecrest::ui
