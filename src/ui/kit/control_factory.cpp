/*
 * Keeps a process-wide list of class names with creator functions that layouts can instantiate.
 * Names match without regard to case. Registration order is kept, so Names() lists names in that
 * order and Create uses the first match.
 */
#include "ui/kit/control_factory.h"

#include <QStringList>

namespace pinecrest::ui {

ControlFactory& ControlFactory::Instance() {
    static ControlFactory factory;
    return factory;
}

void ControlFactory::RegistControl(const QString& className, Creator creator) {
    // A name already present, in any case, keeps its place in the list and only gets the new
    // creator.
    for (auto& entry : creators_) {
        if (entry.first.compare(className, Qt::CaseInsensitive) == 0) {
            entry.second = std::move(creator);
            return;
        }
    }
    creators_.emplace_back(className, std::move(creator));
}

QWidget* ControlFactory::Create(const QString& className, QWidget* parent) const {
    // Layouts may name a class by its short form: "ColorPalette" for "CColorPaletteUI".
    const QString longForm = QStringLiteral("C%1UI").arg(className);
    for (const auto& entry : creators_) {
        // Short-form lookup: "ColorPalette" also matches a registration "CColorPaletteUI". Has
        // compares only the exact name.
        if (entry.first.compare(className, Qt::CaseInsensitive) == 0 ||
            entry.first.compare(longForm, Qt::CaseInsensitive) == 0) {
            return entry.second(parent);
        }
    }
    return nullptr;
}

bool ControlFactory::Has(const QString& className) const {
    for (const auto& entry : creators_) {
        if (entry.first.compare(className, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

QStringList ControlFactory::Names() const {
    QStringList names;
    for (const auto& entry : creators_) names << entry.first;
    return names;
}

}  // namespace pinecrest::ui
