#pragma once
// What each device family is like, in one table: the facts the device list,
// the pages and the drivers need to treat a family as itself without asking
// "is this a keyboard?" in many places. A new family is one new row.
//
// The numbers devices and stored files rely on stay what they were: the
// interface type codes live in the detection tables, and `profileKind` is the
// family type written into profile documents (1 keyboard, 2 mouse, 3 mouse
// pad, 7 headset).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/detection/family.h"
#include "core/keycodes/assignment_caption.h"

namespace pinecrest::devices {

using detection::Family;

// The function tabs a device's profile page can show.
enum class FunctionTab : uint8_t { Lighting, Keys, Macros, System, Dpi, Voice, Magic, Virtual71 };

// A set of FunctionTab.
class FunctionTabs {
public:
    constexpr FunctionTabs() = default;
    constexpr FunctionTabs(std::initializer_list<FunctionTab> tabs) {
        for (FunctionTab t : tabs) bits_ |= Bit(t);
    }
    constexpr bool Has(FunctionTab tab) const { return (bits_ & Bit(tab)) != 0; }
    friend constexpr bool operator==(FunctionTabs, FunctionTabs) = default;

private:
    static constexpr uint16_t Bit(FunctionTab t) { return static_cast<uint16_t>(1u << static_cast<unsigned>(t)); }
    uint16_t bits_ = 0;
};

// How the family's entry in the device list looks: the image set
// ("<prefix>_normal", "<prefix>_selected", ...) and the text id of its name.
struct EntryLook {
    std::string_view imagePrefix;
    std::string_view nameTextId;
};

struct FamilyTraits {
    Family family;
    // Names the family's data folder and its template "DefaultData/<word>.Json".
    std::string_view kindWord;
    // The family type profile documents and the profile store record.
    int32_t profileKind;
    // The family's number in its macro list file name and the lighting name lists.
    int32_t familyNumber;
    // Layout files: the device page and the device-list entry.
    std::string_view deviceLayoutFile;
    std::string_view entryLayoutFile;
    // The entry's option group and the container of its power display.
    std::string_view entryGroup;
    std::string_view powerSwitch;
    EntryLook entryLook;
    FunctionTabs visibleTabs;
    int32_t lightCount;
    int32_t keyCount;
    // Whether the entry shows a battery display (the device reports its power).
    bool showsPower;
    // Name of the light configuration file in the data folder, without ".config".
    std::string_view lightingFileBase;
    // How long the UI waits after the device reported a change before it
    // re-reads the device: several reports within it cause one re-read.
    std::chrono::milliseconds syncDelay;
    // How key assignments are captioned; none for a family without keys.
    std::optional<keycodes::CaptionFamily> captionFamily;
    // Whether the keyboard hook's messages (key capture, macro recording) go
    // to this family's pages.
    bool receivesHookMessages;
    // Whether the family comes both on a cable and behind a receiver, as one
    // device object whose interface can be swapped.
    bool hasCableReceiverPair;
    // Whether the device's keys are its lights (the page marks keys by light).
    bool keysAreLights;
};

// The traits of `family`.
const FamilyTraits& TraitsOf(Family family);

// The family whose profile documents carry `profileKind`, if any.
std::optional<Family> FamilyOfProfileKind(int32_t profileKind);

}  // namespace pinecrest::devices
