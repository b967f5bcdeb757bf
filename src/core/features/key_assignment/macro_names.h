#pragma once
// The key editor's macro list, kept in step with the device's macro store.
// The macro page reports each change through IMacroNameObserver; the list
// follows it and so does the editor's selected macro, which keeps pointing
// at the same macro while others come and go.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pinecrest::features::key_assignment {

// What the macro store tells its observers. Indexes are positions in the
// macro list; -1 (no macro selected on the macro page) is ignored, and so is
// any index beyond the list and a rename to an empty name.
class IMacroNameObserver {
public:
    virtual void AddMacroName(std::string_view name) = 0;
    virtual void RemoveMacroName(int index) = 0;
    virtual void RenameMacroName(int index, std::string_view name) = 0;

protected:
    ~IMacroNameObserver() = default;
};

class MacroNameList final : public IMacroNameObserver {
public:
    // One entry of what changed, for a view that mirrors the list.
    enum class Change { Added, Removed, Renamed };
    using Listener = std::function<void(Change change, int index, const std::string& name)>;

    // Replaces the whole list (a device page starts with the device's
    // macros); nothing is selected then.
    void Fill(std::vector<std::string> names);
    const std::vector<std::string>& Names() const { return names_; }
    // The editor's selected macro (-1: none), adjusted on every change.
    int Selected() const { return selected_; }
    void Select(int index) { selected_ = index >= 0 && index < Count() ? index : -1; }
    void SetListener(Listener listener) { listener_ = std::move(listener); }

    void AddMacroName(std::string_view name) override;
    void RemoveMacroName(int index) override;
    void RenameMacroName(int index, std::string_view name) override;

private:
    int Count() const { return static_cast<int>(names_.size()); }
    void Tell(Change change, int index) {
        if (listener_) listener_(change, index, index < Count() ? names_[static_cast<size_t>(index)] : std::string());
    }

    std::vector<std::string> names_;
    int selected_ = -1;
    Listener listener_;
};

}  // namespace pinecrest::features::key_assignment
