#pragma once
// Control classes that layouts may name, registered once at start-up.
#include <functional>
#include <vector>

#include <QString>

class QWidget;

namespace pinecrest::ui {

class ControlFactory {
public:
    using Creator = std::function<QWidget*(QWidget* parent)>;

    static ControlFactory& Instance();

    // A later registration of the same name replaces the earlier one.
    void RegistControl(const QString& className, Creator creator);
    // Null when the class is not registered.
    QWidget* Create(const QString& className, QWidget* parent) const;
    bool Has(const QString& className) const;
    QStringList Names() const;
    void Clear() { creators_.clear(); }

private:
    std::vector<std::pair<QString, Creator>> creators_;
};

}  // namespace pinecrest::ui
