/*
 * Keeps a device's key table and key lists and moves them between profile and device, always
 * through the owning CUlviraUSBDevice's channel, write gate and write reports. ReadOut fills the
 * cached table, attributes, slot count and position-to-slot maps when the device opens. Writes
 * copy that cached table, encode a key list into the copy and send it in a configuration session.
 * Macro writes load the macro list, check the image size against the device's macro memory and
 * send the image; the combined write sends the key table only after its macros arrived. One mutex
 * guards the cached state, which the owner's thread, the worker and the lighting thread share.
 */
#include "core/devices/common/key_table.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/devices/common/config_session.h"
#include "core/devices/common/macro_image.h"
#include "core/devices/common/usb_device.h"
#include "core/macros/macro_store.h"
#include "core/platform/debug_log.h"
#include "core/profiles/json_file.h"

namespace pinecrest::devices {

namespace {

constexpr std::string_view kDebugCategory = "devices";

void Trace(std::string_view line) {
    if (DebugEnabled(kDebugCategory)) DebugWrite(kDebugCategory, line);
}

bool Failed(int result) { return result != channel::kResultOk; }

}  // namespace

KeyTable::KeyTable(CUlviraUSBDevice& device, const KeyTableFacts& facts) : device_(device), facts_(facts) {
    // Until a read-out builds real maps, every position in both maps is kNoSlot.
    maps_.first.fill(kNoSlot);
    maps_.second.fill(kNoSlot);
}

void KeyTable::TakeKeyList(std::vector<profiles::KeyListEntry> keys) {
    std::lock_guard lock(mutex_);
    keyList_ = std::move(keys);
}

// ---- Read-out -------------------------------------------------------------------

bool KeyTable::ReadOut() {
    channel::CCommandChannel& channel = device_.channel_;
    // Reads too happen in the configuration state; every way out ends it, or
    // the device would stay there until it is unplugged.
    ConfigSession session(channel);
    std::array<uint8_t, channel::kDeviceInfoSize> info{};
    if (Failed(channel.ReadDeviceInfo(info))) {
        Trace("read-out: no information block");
        return false;
    }
    device_.SetInfoBlock(info);
    // The slot count is the family's byte of the information block, and each slot takes three
    // table bytes: 40 slots make a 120-byte key table.
    const size_t slots = info[facts_.slotsInfoByte];
    if (!channel.SetKeyTableSize(static_cast<uint32_t>(3 * slots))) {
        Trace("read-out: key table too large");
        return false;
    }
    std::array<uint8_t, kKeyTableBytes> table{};
    std::array<uint8_t, kKeyTableBytes> attributes{};
    const int tableResult = channel.ReadKeyTable(table);
    if (facts_.readsAttributes) channel.ReadKeyAttributes(attributes);
    // The session ends before the table result is checked, so a failed read also leaves the
    // configuration state.
    session.Finish();
    if (Failed(tableResult)) {
        Trace("read-out: key table not read");
        return true;  // the maps of the last opening stay
    }
    // The maps are built outside the lock and everything is stored in one locked step, so a reader
    // never pairs a new table with old maps.
    const KeyMaps maps = facts_.buildMaps(std::span<const uint8_t>(table.data(), 3 * slots), slots);
    std::lock_guard lock(mutex_);
    table_ = table;
    attributes_ = attributes;
    slotCount_ = slots;
    maps_ = maps;
    return true;
}

KeyMaps KeyTable::GetKeyMaps() const {
    std::lock_guard lock(mutex_);
    return maps_;
}

size_t KeyTable::SlotCount() const {
    std::lock_guard lock(mutex_);
    return slotCount_;
}

std::vector<uint8_t> KeyTable::KeyAttributes() const {
    std::lock_guard lock(mutex_);
    // Only the 3 * slotCount_ bytes the last read-out covered are returned.
    return {attributes_.begin(), attributes_.begin() + static_cast<std::ptrdiff_t>(3 * slotCount_)};
}

std::vector<uint8_t> KeyTable::DeviceKeyTable() const {
    std::lock_guard lock(mutex_);
    return {table_.begin(), table_.begin() + static_cast<std::ptrdiff_t>(3 * slotCount_)};
}

// ---- Key lists ----------------------------------------------------------------------

std::vector<profiles::KeyListEntry> KeyTable::GetKeyList() const {
    std::lock_guard lock(mutex_);
    return keyList_;
}

void KeyTable::SetKeyList(std::vector<profiles::KeyListEntry> keys) {
    {
        std::lock_guard lock(mutex_);
        // The list is stored under the lock but the sink is called outside it, so a sink that
        // reads the key list back does not block on the mutex.
        keyList_ = keys;
    }
    if (sink_) sink_(keys);
}

std::vector<profiles::KeyListEntry> KeyTable::GetKeyList2() const {
    std::lock_guard lock(mutex_);
    return keyList2_;
}

void KeyTable::SetKeyList2(std::vector<profiles::KeyListEntry> keys) {
    // Without a second table the list is dropped, so GetKeyList2 stays empty for such a family.
    if (!facts_.hasSecondTable) return;
    std::lock_guard lock(mutex_);
    keyList2_ = std::move(keys);
}

// ---- Writes -------------------------------------------------------------------------

WriteResult KeyTable::WriteKeyTable(int profile, const std::vector<profiles::KeyListEntry>& keys) {
    return WriteTable(false, profile, keys, MacroCount());
}

WriteResult KeyTable::WriteKeyTable2(int profile, const std::vector<profiles::KeyListEntry>& keys) {
    if (!facts_.hasSecondTable) return WriteResult::NotSent();
    return WriteTable(true, profile, keys, MacroCount());
}

WriteResult KeyTable::WriteTable(bool second, int profile, const std::vector<profiles::KeyListEntry>& keys,
                                 size_t macroCount) {
    if (const WriteResult gate = device_.WriteGate(); !gate.IsWritten()) return device_.ReportWrite(gate);
    // The block is re-read for every write; where placesByFreshInfo is false a failed re-read does
    // not stop the write, since the slot count then comes from the read-out.
    const bool freshInfo = device_.RefreshInfoBlock();
    // The keyboard's table cannot be placed without its current slot count.
    if (facts_.placesByFreshInfo && !freshInfo)
        return device_.ReportWrite(WriteResult::NotSent(channel::kResultNoReply));
    std::array<uint8_t, kKeyTableBytes> output{};
    KeyMap map;
    size_t slots = 0;
    {
        std::lock_guard lock(mutex_);
        // Encoding works on a copy of the table last read, so a write never changes the cached
        // table_.
        output = table_;
        map = maps_.first;
        slots = facts_.placesByFreshInfo ? device_.InfoBlock()[facts_.slotsInfoByte] : slotCount_;
    }
    // A fresh slot count can exceed the buffer; clamping to kKeyTableBytes / 3 keeps the span
    // inside it.
    slots = std::min(slots, kKeyTableBytes / 3);
    EncodeKeyTable(std::span<uint8_t>(output.data(), 3 * slots), keys, map, macroCount);
    // Only profile 0 is sent; any other profile is reported as kResultWrongProfile without an
    // exchange with the device.
    if (profile != 0) return device_.ReportWrite(WriteResult::FromChannel(channel::kResultWrongProfile));
    // The reach may have changed while the table was prepared.
    if (const WriteResult gate = device_.WriteGate(); !gate.IsWritten()) return device_.ReportWrite(gate);
    channel::CCommandChannel& channel = device_.channel_;
    return device_.ReportWrite(device_.SendInSession(
        [&] { return second ? channel.WriteKeyTable2(output, profile) : channel.WriteKeyTable(output, profile); }));
}

size_t KeyTable::MacroCount() const {
    const std::filesystem::path folder = device_.DataFolder();
    // With no data folder there is no macro list, so no key can refer to a macro and the count is
    // 0.
    if (folder.empty()) return 0;
    macros::MacroStore store(folder);
    return store.LoadMacroList().size();
}

std::vector<int> KeyTable::MacrosInUse() const {
    const std::vector<profiles::KeyListEntry> keys = GetKeyList();
    return MacrosInKeyOrder(keys, GetKeyMaps().first, MacroCount());
}

WriteResult KeyTable::WriteMacros(const std::vector<int>& macroNumbers) {
    const std::filesystem::path folder = device_.DataFolder();
    macros::MacroStore store(folder);
    const bool listed = !folder.empty() && store.TryLoadMacroList();
    return SendMacros(store, listed, macroNumbers);
}

WriteResult KeyTable::WriteMacrosAndCurrentKeyTable(int profile) {
    // One read of the list serves the image, the macros' places in it and
    // the table: between the two sequences the device waits on nothing but
    // the link.
    const std::filesystem::path folder = device_.DataFolder();
    macros::MacroStore store(folder);
    const bool listed = !folder.empty() && store.TryLoadMacroList();
    // The count comes from the store just loaded, not from MacroCount, so the table's macro
    // indices match the image sent first.
    const size_t macroCount = store.Macros().size();
    const std::vector<profiles::KeyListEntry> keys = GetKeyList();
    const std::vector<int> inUse = MacrosInKeyOrder(keys, GetKeyMaps().first, macroCount);
    if (const WriteResult macros = SendMacros(store, listed, inUse); !macros.IsWritten()) return macros;
    return WriteTable(false, profile, keys, macroCount);
}

WriteResult KeyTable::SendMacros(const macros::MacroStore& store, bool listed, const std::vector<int>& macroNumbers) {
    // Without a macro list no key can use a macro: there is nothing the
    // device needs, unless the caller names macros it cannot have.
    if (!listed)
        return device_.ReportWrite(macroNumbers.empty() ? WriteResult::Written(kMacrosWritten) : WriteResult::NotSent());
    if (const WriteResult gate = device_.WriteGate(); !gate.IsWritten()) return device_.ReportWrite(gate);
    // The capacity check needs the device's own figure.
    if (!device_.RefreshInfoBlock()) return device_.ReportWrite(WriteResult::NotSent(channel::kResultNoReply));
    std::vector<std::vector<macros::MacroEvent>> events;
    events.reserve(macroNumbers.size());
    for (int number : macroNumbers) {
        // A number the list no longer has, or a macro whose file is unusable,
        // keeps its place (the key table's indices count on it) with no steps.
        std::optional<std::vector<macros::MacroEvent>> steps;
        // A negative number loads nothing and takes the empty placeholder below.
        if (number >= 0) steps = store.LoadMacroEvents(static_cast<size_t>(number));
        events.push_back(steps ? std::move(*steps) : std::vector<macros::MacroEvent>{});
    }
    const size_t total = MacroImageSize(events);
    const size_t capacity = device_.InfoBlock()[facts_.macroUnitsInfoByte] * kMacroCapacityUnit;
    if (const int overflow = MacroOverflow(total, capacity); overflow > 0) {
        // An overflow reaches the user through the observer and comes back as TooLarge directly,
        // not through ReportWrite.
        device_.Observer().OnDeviceMessage(device_, DeviceMessage::MacroMemoryFull, overflow);
        return WriteResult::TooLarge(overflow);
    }
    const std::vector<uint8_t> image = BuildMacroImage(events);
    if (image.empty()) return device_.ReportWrite(WriteResult::NotSent(kMacroImageFailed));
    // Checked again because the reach may change while the image is built.
    if (const WriteResult gate = device_.WriteGate(); !gate.IsWritten()) return device_.ReportWrite(gate);
    channel::CCommandChannel& channel = device_.channel_;
    const WriteResult result = device_.SendInSession([&] { return channel.WriteMacroData(image); });
    // A success is reported as kMacrosWritten whatever the channel's own code was.
    return device_.ReportWrite(result.IsWritten() ? WriteResult::Written(kMacrosWritten) : result);
}

void KeyTable::CheckMacroKeys() {
    std::vector<profiles::KeyListEntry> keys = GetKeyList();
    // Only when ResetLostMacroKeys changed the list does anything follow: the sink gets it through
    // SetKeyList, profile 0's table is rewritten and the pages re-read.
    if (!ResetLostMacroKeys(keys, MacroCount())) return;
    SetKeyList(keys);
    WriteKeyTable(0, keys);
    device_.RefreshPages();
}

}  // namespace pinecrest::devices
