#pragma once
// Which supported interfaces are present: one entry per interface-table row,
// in table order, claimed (present, with its path) while the interface is seen.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/detection/device_tables.h"

namespace pinecrest::detection {

// Identity of an enumerated interface: from its path, and after opening it
// from its attributes and top-level capabilities.
struct InterfaceIdentity {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t interfaceNumber = 0;
    uint16_t collectionNumber = 0;
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    // Filled from the matching row by ClaimInterface.
    uint16_t type = 0;
    uint16_t role = 0;
};

// vid_/pid_/&mi_/&col fields of a device path (0 when absent).
InterfaceIdentity ParsePathIdentity(const std::string& path);

struct PresenceEntry {
    InterfaceRow row;  // copy of the table row; row.present mirrors `present`
    bool present = false;
    std::string path;

    bool IsUnclaimed() const { return !present && path.empty(); }
};

// Owned by the main window; written by the detection thread while the UI
// thread reads it inside the arrival/removal hand-over. The lock makes the
// individual reads and writes safe; entries are returned by value.
class PresenceList {
public:
    PresenceList();

    size_t Size() const;
    PresenceEntry Entry(size_t index) const;

    // Index of the entry with these (type, role, vendor ID, product ID), or -1.
    int IndexOf(uint16_t type, uint16_t role, uint16_t vendorId, uint16_t productId) const;

    // True when some table row has the identity's vendor and product ID,
    // collection and interface number and an unclaimed entry with those values
    // exists.
    bool PreMatch(const InterfaceIdentity& identity) const;

    // Matches the full identity (incl. usage page and usage) against the table;
    // on a match copies type and role into `identity`, claims the first
    // unclaimed entry with the same values and returns its index.
    std::optional<size_t> ClaimInterface(InterfaceIdentity& identity, const std::string& path);

    // True when no entry is unclaimed.
    bool AllInterfacesClaimed() const;

    // Claimed entries (index and path) for the presence check.
    std::vector<std::pair<size_t, std::string>> ClaimedEntries() const;

    // Releases a claimed entry; false when it was not claimed.
    bool Release(size_t index);

private:
    mutable std::mutex mutex_;
    std::vector<PresenceEntry> entries_;
};

// What the main window needs to create or find the device object of an
// arrived vendor interface.
struct DeviceResolution {
    int familyRow = -1;          // row of kFamilyTable (and kDefinitionTable)
    uint16_t vendorId = 0;       // identity the family row was found under
    uint16_t productId = 0;
    uint16_t familyType = 0;
    bool wireless = false;       // open the wireless record, connection type 2
    size_t identityEntry = 0;    // presence entry the device is known under
};

// Applies the family rules to presence entry `index`; nullopt when no device
// object is to be created (unknown type or no family row).
std::optional<DeviceResolution> ResolveDevice(const PresenceList& list, size_t index);

}  // namespace pinecrest::detection
