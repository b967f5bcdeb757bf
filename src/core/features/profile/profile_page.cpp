/*
 * Decides, without widgets, which function tabs each device family shows, which caption a tab
 * uses, when delete, import and export may act, and which message follows a rename.
 */
#include "core/features/profile/profile_page.h"

#include <initializer_list>

#include "core/profiles/profile_store.h"

namespace pinecrest::features::profile {

std::array<bool, kTabCount> VisibleTabs(int kind) {
    // Starts from an all-false array and sets index tab − 1 for each listed tab, because tab
    // numbers start at 1.
    auto only = [](std::initializer_list<FunctionTab> tabs) {
        std::array<bool, kTabCount> visible{};
        for (FunctionTab tab : tabs) visible[static_cast<size_t>(tab) - 1] = true;
        return visible;
    };
    using T = FunctionTab;
    switch (kind) {
        case 1:
            return only({T::Lighting, T::Keys, T::Macros, T::System});
        case 3:
        case 5:
            return only({T::Lighting});
        case 4:
            return only({T::Lighting, T::System});
        case 7:
            return only({T::Lighting, T::Voice, T::Magic, T::Virtual71});
        case 2:
            return only({T::Lighting, T::Keys, T::Macros, T::System, T::Dpi, T::Magic});
        // Any kind not listed above, 6 included, gets these five tabs.
        default:
            return only({T::Lighting, T::Keys, T::Macros, T::System, T::Dpi});
    }
}

std::string_view TabTextIdFor(int kind, int tab) {
    return kind == 2 && tab == static_cast<int>(FunctionTab::Magic) ? "tab_recoil_text" : "";
}

// With a count of 1, deletion is refused even when a profile is selected.
bool CanDelete(int selected, int count) { return selected >= 0 && count > 1; }

bool CanTransfer(int selected) { return selected >= 0; }

std::optional<std::string_view> RenameNotice(int result) {
    switch (result) {
        case profiles::ProfileStore::kNameTaken:
            return "message_text_5";
        case profiles::ProfileStore::kNameBlank:
            return "message_text_25";
        // Every other result, success included, shows no message.
        default:
            return std::nullopt;
    }
}

}  // namespace pinecrest::features::profile
