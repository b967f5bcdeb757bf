#pragma once
// Ordered name → handler tables: the first entry whose name matches (without
// regard to case) wins, so the order of a table is the order of the checks.
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include <QString>

namespace pinecrest::ui {

template <class Handler>
class NameTable {
public:
    NameTable() = default;
    NameTable(std::initializer_list<std::pair<const char*, Handler>> entries) {
        for (const auto& [name, handler] : entries) entries_.push_back({QString::fromUtf8(name), handler});
    }
    void Add(const QString& name, Handler handler) { entries_.push_back({name, std::move(handler)}); }

    const Handler* Find(const QString& name) const {
        for (const auto& entry : entries_) {
            if (entry.first.compare(name, Qt::CaseInsensitive) == 0) return &entry.second;
        }
        return nullptr;
    }

private:
    std::vector<std::pair<QString, Handler>> entries_;
};

}  // namespace pinecrest::ui
