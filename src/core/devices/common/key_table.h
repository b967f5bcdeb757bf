#pragma once
// KeyTable: the key-assignment side of a device with keys, composed by the
// keyboard and the mouse drivers (each has one and hands it out as its
// KeyAssignments capability). It reads the device's key table when the device
// is opened, keeps the key lists the pages edit, encodes them into the table,
// and writes the table and the macro image the keys refer to.
//
// What differs between the families is described by KeyTableFacts; the
// exchanges go through the owning device, so its write gate (a mouse behind a
// receiver must be in reach) and its write reports apply.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

#include "core/devices/common/capabilities.h"
#include "core/devices/common/key_table_encoding.h"
#include "core/macros/macro_store.h"

namespace pinecrest::devices {

class CUlviraUSBDevice;

// What a WriteMacros call did.
inline constexpr int kMacrosWritten = 0;
inline constexpr int kMacroImageFailed = -1;

struct KeyTableFacts {
    // Bytes of the information block: the key table's slot count, and the
    // macro memory in units of kMacroCapacityUnit bytes.
    size_t slotsInfoByte;
    size_t macroUnitsInfoByte;
    // The keyboard reads its key attributes along with its key table.
    bool readsAttributes;
    // The keyboard has a second table (its Fn layer).
    bool hasSecondTable;
    // True: a write places the keys by the slot count of an information block
    // read just before it, and is not sent without one (the keyboard). False:
    // by the slot count of the opening read-out (the mouse).
    bool placesByFreshInfo;
    // The position-to-slot maps of the family.
    KeyMaps (*buildMaps)(std::span<const uint8_t> deviceKeyTable, size_t slotCount);
};

class KeyTable final : public KeyAssignments {
public:
    KeyTable(CUlviraUSBDevice& device, const KeyTableFacts& facts);

    // Called with the key list whenever SetKeyList or CheckMacroKeys changes
    // it, so the owner's profile document follows.
    void SetKeyListSink(std::function<void(const std::vector<profiles::KeyListEntry>&)> sink) {
        sink_ = std::move(sink);
    }
    // The key list of a freshly loaded profile (the profile already has it).
    void TakeKeyList(std::vector<profiles::KeyListEntry> keys);

    // The opening read-out, in one configuration session: information block,
    // key table size, key table (and attributes). False when the information
    // block or a usable table size is missing; a key table that could not be
    // read keeps the maps of the last opening.
    bool ReadOut();

    KeyMaps GetKeyMaps() const;
    size_t SlotCount() const;
    // Runs `f(maps, slotCount)` under the table's lock, without copying the
    // maps: for the lighting thread's every frame.
    template <class F>
    auto WithMaps(F&& f) const {
        std::lock_guard lock(mutex_);
        return f(maps_, slotCount_);
    }
    std::vector<uint8_t> KeyAttributes() const;

    // ---- KeyAssignments ---------------------------------------------------------
    std::vector<profiles::KeyListEntry> GetKeyList() const override;
    void SetKeyList(std::vector<profiles::KeyListEntry> keys) override;
    std::vector<uint8_t> DeviceKeyTable() const override;
    WriteResult WriteKeyTable(int profile, const std::vector<profiles::KeyListEntry>& keys) override;
    WriteResult WriteCurrentKeyTable(int profile) override { return WriteKeyTable(profile, GetKeyList()); }
    size_t MacroCount() const override;
    std::vector<int> MacrosInUse() const override;
    WriteResult WriteMacros(const std::vector<int>& macroNumbers) override;
    void CheckMacroKeys() override;

    bool HasSecondTable() const override { return facts_.hasSecondTable; }
    std::vector<profiles::KeyListEntry> GetKeyList2() const override;
    void SetKeyList2(std::vector<profiles::KeyListEntry> keys) override;
    WriteResult WriteKeyTable2(int profile, const std::vector<profiles::KeyListEntry>& keys) override;
    WriteResult WriteCurrentKeyTable2(int profile) override { return WriteKeyTable2(profile, GetKeyList2()); }

    // A profile's keys: the macros its key list uses, then its key table
    // (which refers to them by their place in the image, so it is not sent
    // unless the image arrived), each in its own sequence. The macro list is
    // read once for both.
    WriteResult WriteMacrosAndCurrentKeyTable(int profile);

private:
    WriteResult WriteTable(bool second, int profile, const std::vector<profiles::KeyListEntry>& keys,
                           size_t macroCount);
    // `store` holds the macro list as read just before; `listed`: the list
    // file was there.
    WriteResult SendMacros(const macros::MacroStore& store, bool listed, const std::vector<int>& macroNumbers);

    CUlviraUSBDevice& device_;
    const KeyTableFacts facts_;
    std::function<void(const std::vector<profiles::KeyListEntry>&)> sink_;

    // The lists are edited on the owner's thread and written on the device's
    // worker; the maps are read by the lighting thread too.
    mutable std::mutex mutex_;
    std::vector<profiles::KeyListEntry> keyList_;
    std::vector<profiles::KeyListEntry> keyList2_;
    KeyMaps maps_{};
    std::array<uint8_t, kKeyTableBytes> table_{};
    std::array<uint8_t, kKeyTableBytes> attributes_{};
    size_t slotCount_ = 0;
};

}  // namespace pinecrest::devices
