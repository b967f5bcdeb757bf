/*
 * Tracks which interface-table rows are currently seen, so that one thread can claim and release
 * interfaces while another reads the list. A device path is first parsed into an identity, and
 * PreMatch checks its address columns before the interface is opened. After the usage page and
 * usage have been read, ClaimInterface marks the first matching unclaimed entry present and
 * records its path. Release undoes a claim. ResolveDevice turns an entry into the family row and
 * the presence entry its device object is known under, folding a receiver form onto its cabled
 * partner.
 */
#include "core/detection/interface_presence.h"

#include "core/hid/hid_interface.h"

namespace pinecrest::detection {

InterfaceIdentity ParsePathIdentity(const std::string& path) {
    InterfaceIdentity id;
    id.vendorId = static_cast<uint16_t>(hid::ParsePathField(path, "vid_"));
    id.productId = static_cast<uint16_t>(hid::ParsePathField(path, "pid_"));
    id.interfaceNumber = static_cast<uint16_t>(hid::ParsePathField(path, "&mi_"));
    id.collectionNumber = static_cast<uint16_t>(hid::ParsePathField(path, "&col"));
    return id;
}

PresenceList::PresenceList() {
    entries_.reserve(kInterfaceTable.size());
    // Each entry starts as an unclaimed copy of its row, so entry i always corresponds to
    // kInterfaceTable[i] and the partner indices in the rows are valid entry indices.
    for (const auto& row : kInterfaceTable) entries_.push_back(PresenceEntry{row, false, {}});
}

size_t PresenceList::Size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

PresenceEntry PresenceList::Entry(size_t index) const {
    std::lock_guard lock(mutex_);
    // An out-of-range index yields a value-initialised entry: an all-zero row, not present, with
    // an empty path.
    return index < entries_.size() ? entries_[index] : PresenceEntry{};
}

int PresenceList::IndexOf(uint16_t type, uint16_t role, uint16_t vendorId, uint16_t productId) const {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < entries_.size(); ++i) {
        const auto& r = entries_[i].row;
        if (r.type == type && r.role == role && r.vendorId == vendorId && r.productId == productId) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

namespace {

// Compares only the four address columns, which the path alone supplies before the interface is
// opened.
bool SameAddress(const InterfaceRow& row, const InterfaceIdentity& id) {
    return row.vendorId == id.vendorId && row.productId == id.productId &&
           row.collectionNumber == id.collectionNumber && row.interfaceNumber == id.interfaceNumber;
}

bool SameFullIdentity(const InterfaceRow& row, const InterfaceIdentity& id) {
    return SameAddress(row, id) && row.usagePage == id.usagePage && row.usage == id.usage;
}

}  // namespace

// The table scan runs without the lock because kInterfaceTable is constant; only the scan over the
// mutable entries takes it.
bool PresenceList::PreMatch(const InterfaceIdentity& identity) const {
    bool inTable = false;
    for (const auto& row : kInterfaceTable) {
        if (SameAddress(row, identity)) {
            inTable = true;
            break;
        }
    }
    if (!inTable) return false;
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_) {
        if (e.IsUnclaimed() && SameAddress(e.row, identity)) return true;
    }
    return false;
}

std::optional<size_t> PresenceList::ClaimInterface(InterfaceIdentity& identity, const std::string& path) {
    const InterfaceRow* match = nullptr;
    for (const auto& row : kInterfaceTable) {
        if (SameFullIdentity(row, identity)) {
            match = &row;
            break;
        }
    }
    if (!match) return std::nullopt;
    // Type and role are copied before the second scan, so only entries of the first matching table
    // row's kind can be claimed.
    identity.type = match->type;
    identity.role = match->role;

    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < entries_.size(); ++i) {
        auto& e = entries_[i];
        if (e.IsUnclaimed() && SameFullIdentity(e.row, identity) && e.row.type == identity.type &&
            e.row.role == identity.role) {
            // Both flags are set together so the entry and its row copy agree; a present entry
            // counts as claimed even if the path is empty.
            e.present = true;
            e.row.present = 1;
            e.path = path;
            return i;
        }
    }
    // Also nullopt when every matching entry is already claimed, for example when the same
    // interface is reported twice.
    return std::nullopt;
}

bool PresenceList::AllInterfacesClaimed() const {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_) {
        if (e.IsUnclaimed()) return false;
    }
    return true;
}

std::vector<std::pair<size_t, std::string>> PresenceList::ClaimedEntries() const {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<size_t, std::string>> out;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].present) out.emplace_back(i, entries_[i].path);
    }
    return out;
}

bool PresenceList::Release(size_t index) {
    std::lock_guard lock(mutex_);
    // A second release of the same index returns false and changes nothing.
    if (index >= entries_.size() || !entries_[index].present) return false;
    entries_[index].present = false;
    entries_[index].row.present = 0;
    entries_[index].path.clear();
    return true;
}

std::optional<DeviceResolution> ResolveDevice(const PresenceList& list, size_t index) {
    if (index >= list.Size()) return std::nullopt;
    // Size and Entry each take the lock separately, so the resolution works on a copied snapshot
    // of the entry.
    const PresenceEntry entry = list.Entry(index);
    const InterfaceRow& row = entry.row;
    if (!FamilyOfType(row.type)) return std::nullopt;

    DeviceResolution r;
    r.vendorId = row.vendorId;
    r.productId = row.productId;
    r.familyType = row.type;
    r.identityEntry = index;
    // A mouse behind its receiver is the cabled mouse's device.
    if (row.type == kTypeMouseReceiver && row.hasPartner && row.partner < list.Size()) {
        const InterfaceRow partner = list.Entry(row.partner).row;
        r.vendorId = partner.vendorId;
        r.productId = partner.productId;
        r.familyType = kTypeMouse;
    }
    // The attach role is always passed as 0, which matches the attachRole column of every family
    // row.
    r.familyRow = FindFamilyRow(r.vendorId, r.productId, r.familyType, 0);
    if (r.familyRow < 0) return std::nullopt;
    // Only the mouse receiver type sets wireless; a keyboard receiver row does not.
    r.wireless = row.type == kTypeMouseReceiver;

    // Receiver forms are known under their cabled partner when both rows point
    // at each other, so cable and receiver share one device entry.
    if ((row.type == kTypeMouseReceiver || row.type == kTypeKeyboardReceiver) && row.hasPartner &&
        row.partner < list.Size()) {
        const InterfaceRow partner = list.Entry(row.partner).row;
        // Example: entry 6 points at 4 and entry 4 points back at 6, so identityEntry becomes 4
        // and the cable and the receiver share one device entry.
        if (partner.hasPartner && partner.partner == index) r.identityEntry = row.partner;
    }
    return r;
}

}  // namespace pinecrest::detection
