/*
 * Runs request/reply packet exchanges with a HID device over one of two interface records, wired
 * or wireless, and builds chunked transfers and device commands on them. RunExchange writes a
 * fixed-size packet under ioLock_, then reads under the same lock until a reply echoes the command
 * byte. SendSingle, ChunkedRead and most ChunkedWrite calls hold commandLock_ for each packet.
 * Colour streaming instead uses streamLock_, quiet timeouts and the busy_ count, dropping chunks
 * rather than waiting behind commands. Connection type and key-table size are atomics that may
 * change between packets.
 */
#include "core/channel/command_channel.h"

#include <algorithm>
#include <chrono>
#include <stop_token>

#include "core/channel/packet_log.h"
#include "core/platform/debug_log.h"

namespace pinecrest::channel {
namespace {

// Counts exchanges in flight so one that finishes does not hide another that
// still runs from the colour stream.
class BusyScope {
public:
    explicit BusyScope(std::atomic<int>& busy) : busy_(busy) { busy_.fetch_add(1); }
    ~BusyScope() { busy_.fetch_sub(1); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    std::atomic<int>& busy_;
};

// Offsets are 16-bit on the wire; a transfer reaching past them would wrap
// around onto the start of the device's memory.
bool FitsOffsetRange(uint32_t base, size_t count) {
    // The first test stops base + count from wrapping. Example: base 0xFF00 with 0x100 bytes ends
    // exactly at 0x10000 and passes; 0x101 bytes fails.
    return count <= 0x10000u && base + count <= 0x10000u;
}

}  // namespace

CCommandChannel::CCommandChannel(std::shared_ptr<hid::IHidBackend> backend, IClock& clock)
    : clock_(&clock), wiredRecord_(backend), wirelessRecord_(backend) {}

CCommandChannel::~CCommandChannel() { CloseInterfaces(); }

// ---- Owner operations -------------------------------------------------------

bool CCommandChannel::OpenInterface(bool wireless, const std::string& path) {
    hid::CHidInterface& record = Record(wireless);
    // Wake a read that may hold the I/O lock for seconds before queueing for it.
    record.Close();
    // Opening under ioLock_ keeps the open from overlapping an exchange's write or read on the
    // same record.
    std::lock_guard io(ioLock_);
    return record.Open(path, /*readAccess=*/true, /*writeAccess=*/true, /*overlapped=*/true,
                       /*exclusive=*/false);
}

void CCommandChannel::CloseInterface(bool wireless) {
    hid::CHidInterface& record = Record(wireless);
    // The first Close wakes any read that holds ioLock_; the second, under the lock, runs once no
    // exchange is using the record.
    record.Close();
    std::lock_guard io(ioLock_);
    record.Close();
}

void CCommandChannel::CloseInterfaces() {
    CloseInterface(false);
    CloseInterface(true);
}

void CCommandChannel::SetConnectionType(int type) {
    // Only type 2 means wireless; any other value selects the wired record and the wired chunk
    // size.
    const bool wireless = type == 2;
    wireless_.store(wireless);
    chunkSize_.store(wireless ? kWirelessChunkSize : kWiredChunkSize);
}

bool CCommandChannel::SetKeyTableSize(uint32_t bytes) {
    // A size above kMaxKeyTableSize is refused and the previous size is kept.
    if (bytes > kMaxKeyTableSize) return false;
    keyTableSize_.store(static_cast<uint16_t>(bytes));
    return true;
}

// ---- Exchanges ------------------------------------------------------------------

int CCommandChannel::Exchange(std::span<const uint8_t> request, std::span<uint8_t> reply,
                              size_t* bytesRead) {
    return RunExchange(request, reply, bytesRead, kCommandTimeouts, /*logged=*/true);
}

int CCommandChannel::ExchangeQuiet(std::span<const uint8_t> request, std::span<uint8_t> reply,
                                   size_t* bytesRead) {
    return RunExchange(request, reply, bytesRead, kQuietTimeouts, /*logged=*/false);
}

bool CCommandChannel::ReadReply(hid::CHidInterface& record, std::span<uint8_t> reply, size_t* got, int timeoutMs,
                                const std::stop_token& stop) {
    // Without a stoppable token, the whole timeout is spent in one read.
    if (!stop.stop_possible()) return record.Read(reply.data(), reply.size(), got, timeoutMs);
    // A report that arrives between two slices stays queued for the next one,
    // so slicing loses nothing; it only lets the stop request in.
    for (int waited = 0; waited < timeoutMs && !stop.stop_requested(); waited += kStopPollSliceMs) {
        // The last slice is shortened so that the slices add up to exactly timeoutMs.
        const int slice = std::min(kStopPollSliceMs, timeoutMs - waited);
        if (record.Read(reply.data(), reply.size(), got, slice)) return true;
        if (!record.IsOpen()) return false;  // closed meanwhile: nothing will come
    }
    return false;
}

int CCommandChannel::RunExchange(std::span<const uint8_t> request, std::span<uint8_t> reply,
                                 size_t* bytesRead, const ExchangeTimeouts& timeouts, bool logged,
                                 std::stop_token stop) {
    BusyScope busy(busy_);
    // bytesRead is zeroed first so every early return leaves it at 0.
    if (bytesRead) *bytesRead = 0;
    if (!open_.load()) return kResultNoReply;

    Packet packet{};
    // Requests longer than a packet are cut to kPacketSize; shorter ones are zero-padded because
    // the packet starts zeroed.
    std::copy_n(request.begin(), std::min(request.size(), kPacketSize), packet.begin());
    const bool wireless = wireless_.load();
    hid::CHidInterface& record = Record(wireless);
    const int timeoutMs = wireless ? timeouts.wirelessMs : timeouts.wiredMs;
    const bool log = logged && DebugEnabled(kDebugCategory);
    if (log) LogPacket(kRequestTitle, packet);

    bool written = false;
    {
        std::lock_guard io(ioLock_);
        size_t bytesWritten = 0;
        written = record.Write(packet.data(), packet.size(), &bytesWritten, timeoutMs);
    }
    // No read is tried after a failed write, so a failure here never consumes a queued reply.
    if (!written) return kResultWriteFailed;

    int result = kResultNoReply;
    {
        std::lock_guard io(ioLock_);
        // A stale reply to an earlier, timed-out command may still be queued:
        // one extra read gives the real reply its chance.
        for (int attempt = 0; attempt < 2 && !stop.stop_requested(); ++attempt) {
            size_t got = 0;
            const bool ok = ReadReply(record, reply, &got, timeoutMs, stop);
            // bytesRead reports the last read attempt, even when that reply was rejected.
            if (bytesRead) *bytesRead = got;
            // got must reach past kCommandByte before the echo byte is looked at.
            const bool hasCommandByte = ok && got > kCommandByte;
            if (hasCommandByte && reply[kCommandByte] == packet[kCommandByte]) {
                result = kResultOk;
                break;
            }
            // Only on a wireless link does this byte mean the receiver is out of reach; on a wired
            // link the same value is just a mismatch.
            if (wireless && hasCommandByte && reply[kCommandByte] == kReceiverOutOfReach) {
                result = kResultOutOfReach;
                break;
            }
            // A reply that never echoes our command belongs to something else;
            // handing it on as success would pass foreign data to the caller.
            result = kResultNoReply;
        }
    }

    if (log) {
        Packet shown{};
        std::copy_n(reply.begin(), std::min(reply.size(), kPacketSize), shown.begin());
        LogPacket(kReplyTitle, shown);
    }
    return result;
}

bool CCommandChannel::WriteOutputReport(std::span<const uint8_t> report, int timeoutMs) {
    if (!open_.load() || report.empty()) return false;
    // Not under the I/O lock: a report is not part of an exchange, and a
    // command waiting for its reply must not hold it back.
    size_t written = 0;
    // The record is picked by the connection type current at the moment of the write.
    return Record(wireless_.load()).Write(report.data(), report.size(), &written, timeoutMs);
}

// ---- Transfers ----------------------------------------------------------------

int CCommandChannel::SendSingle(Command command, uint8_t length, uint16_t offset,
                                std::span<const uint8_t> payload, Packet& reply) {
    Packet request;
    BuildRequest(request, command, length, offset, payload);
    // commandLock_ keeps other command transfers from interleaving their packets with this one.
    std::lock_guard cmd(commandLock_);
    return CheckReply(Exchange(request, reply, nullptr), reply);
}

int CCommandChannel::ChunkedRead(Command command, std::span<uint8_t> destination, uint16_t baseOffset) {
    if (!open_.load()) return kResultNoReply;
    const size_t total = destination.size();
    // The range is checked before any packet goes out, so an oversized range sends nothing.
    if (!FitsOffsetRange(baseOffset, total)) return kResultNoReply;
    Packet request;
    Packet reply{};
    for (size_t position = 0; position < total;) {
        const size_t chunk = chunkSize_.load();  // may change between packets
        // Example: total 100 with chunk 32 gives parts of 32, 32, 32 and 4 bytes at base, +32, +64
        // and +96.
        const size_t part = position + chunk < total ? chunk : total - position;
        BuildRequest(request, command, static_cast<uint8_t>(part),
                     static_cast<uint16_t>(baseOffset + position));
        int result;
        {
            // The lock is taken per packet, not per transfer, so other commands can run between
            // chunks.
            std::lock_guard cmd(commandLock_);
            // The reply is cleared so a short reply does not leave the previous chunk's bytes to
            // be copied.
            reply.fill(0);
            result = CheckReply(Exchange(request, reply, nullptr), reply);
        }
        if (result != kResultOk) return result;
        // At most kMaxPayload bytes are copied, even when the chunk size is larger.
        std::copy_n(reply.begin() + kPayloadOffset, std::min(part, kMaxPayload),
                    destination.begin() + position);
        // Advancing by chunk rather than part ends the loop after the final short part.
        position += chunk;
    }
    return kResultOk;
}

int CCommandChannel::ChunkedWrite(Command command, std::span<const uint8_t> source, uint16_t baseOffset,
                                  Serialise serialise, uint8_t fixedChunk) {
    if (!open_.load()) return kResultNoReply;
    const size_t total = source.size();
    if (!FitsOffsetRange(baseOffset, total)) return kResultNoReply;
    Packet request;
    Packet reply{};
    for (size_t position = 0; position < total;) {
        // A nonzero fixedChunk overrides the connection's chunk size for the whole transfer.
        const size_t chunk = fixedChunk != 0 ? fixedChunk : chunkSize_.load();
        const size_t part = position + chunk < total ? chunk : total - position;
        BuildRequest(request, command, static_cast<uint8_t>(part),
                     static_cast<uint16_t>(baseOffset + position), source.subspan(position, part));
        int result;
        // With Serialise::None, packets go out without commandLock_ and can interleave with other
        // commands' packets.
        if (serialise == Serialise::CommandLock) {
            std::lock_guard cmd(commandLock_);
            result = CheckReply(Exchange(request, reply, nullptr), reply);
        } else {
            result = CheckReply(Exchange(request, reply, nullptr), reply);
        }
        if (result != kResultOk) return result;
        position += chunk;
    }
    return kResultOk;
}

// ---- Commands -------------------------------------------------------------------

int CCommandChannel::BeginConfig() {
    Packet reply{};
    return SendSingle(Command::BeginConfig, 0, 0, {}, reply);
}

int CCommandChannel::EndConfig() {
    // The device needs a moment after the last data packet; no lock is held
    // meanwhile so other threads' packets are not held up.
    clock_->SleepFor(std::stop_token{}, std::chrono::milliseconds(kEndConfigPauseMs));
    Packet reply{};
    return SendSingle(Command::EndConfig, 0, 0, {}, reply);
}

int CCommandChannel::ReadDeviceInfo(std::span<uint8_t, kDeviceInfoSize> destination) {
    return ChunkedRead(Command::ReadDeviceInfo, destination, 0);
}

int CCommandChannel::ReadParams(std::span<uint8_t> destination, uint16_t baseOffset) {
    return ChunkedRead(Command::ReadParams, destination, baseOffset);
}

int CCommandChannel::WriteParams(std::span<const uint8_t> source, uint16_t baseOffset) {
    return ChunkedWrite(Command::WriteParams, source, baseOffset, Serialise::CommandLock, 0);
}

int CCommandChannel::ReadKeyTable(std::span<uint8_t> destination) {
    const size_t size = keyTableSize_.load();
    // A destination that is too small fails without sending anything; a larger one is filled only
    // up to the table size.
    if (destination.size() < size) return kResultNoReply;
    return ChunkedRead(Command::ReadKeyTable, destination.first(size), 0);
}

int CCommandChannel::WriteKeyTableAs(Command command, std::span<const uint8_t> source, int profile) {
    // Only profile 0 is accepted.
    if (profile != 0) return kResultWrongProfile;
    const size_t size = keyTableSize_.load();
    if (source.size() < size) return kResultNoReply;
    return ChunkedWrite(command, source.first(size), 0, Serialise::CommandLock, 0);
}

int CCommandChannel::WriteKeyTable(std::span<const uint8_t> source, int profile) {
    return WriteKeyTableAs(Command::WriteKeyTable, source, profile);
}

int CCommandChannel::WriteKeyTable2(std::span<const uint8_t> source, int profile) {
    return WriteKeyTableAs(Command::WriteKeyTable2, source, profile);
}

int CCommandChannel::ReadKeyAttributes(std::span<uint8_t> destination) {
    // Attributes take a third of the table size, rounded down: a 300-byte table gives 100 bytes.
    const size_t size = keyTableSize_.load() / 3;
    if (destination.size() < size) return kResultNoReply;
    return ChunkedRead(Command::ReadKeyAttributes, destination.first(size), 0);
}

int CCommandChannel::WriteLightMask(std::span<const uint8_t> mask, uint16_t value) {
    // The mask must fit in the payload of a single packet.
    if (!open_.load() || mask.size() > kMaxPayload) return kResultNoReply;
    Packet reply{};
    return SendSingle(Command::WriteLightMask, static_cast<uint8_t>(mask.size()), value, mask, reply);
}

int CCommandChannel::StreamKeyColours(std::span<const uint8_t> colours, std::stop_token stop) {
    return StreamColourChunks(colours, {}, true, stop, nullptr);
}

int CCommandChannel::StreamChangedKeyColours(std::span<const uint8_t> colours, std::span<uint8_t> deviceHolds,
                                             bool full, std::stop_token stop, size_t* sentChunks) {
    // deviceHolds must be the same size as colours, because chunks are compared at the same
    // offsets.
    if (deviceHolds.size() != colours.size()) return kResultNoReply;
    return StreamColourChunks(colours, deviceHolds, full, stop, sentChunks);
}

int CCommandChannel::StreamColourChunks(std::span<const uint8_t> colours, std::span<uint8_t> deviceHolds, bool full,
                                        const std::stop_token& stop, size_t* sentChunks) {
    if (sentChunks) *sentChunks = 0;
    if (!open_.load()) return kResultNoReply;
    const size_t total = colours.size();
    if (!FitsOffsetRange(0, total)) return kResultNoReply;
    // An empty deviceHolds turns tracking off, so every chunk is sent.
    const bool tracked = !deviceHolds.empty();
    Packet request;
    Packet reply{};
    for (size_t position = 0; position < total;) {
        // Checked before each chunk, so a stop leaves the later chunks unsent and returns
        // kResultNoReply.
        if (stop.stop_requested()) return kResultNoReply;
        const size_t chunk = chunkSize_.load();
        const size_t part = position + chunk < total ? chunk : total - position;
        const auto bytes = colours.subspan(position, part);
        const size_t at = position;
        // position advances before the skip checks, so each continue moves on to the next chunk.
        position += chunk;
        // The chunk is skipped only when full is false and its bytes already match what the device
        // was last sent.
        if (tracked && !full && std::equal(bytes.begin(), bytes.end(), deviceHolds.begin() + static_cast<std::ptrdiff_t>(at)))
            continue;  // the device shows these colours already
        BuildRequest(request, Command::StreamKeyColours, static_cast<uint8_t>(part), static_cast<uint16_t>(at), bytes);
        // Skipping beats queueing: a late frame is worth less than the next one.
        if (IsBusy()) {
            if (DebugEnabled(kDebugCategory)) DebugWrite(kDebugCategory, kDroppedColoursLine);
            continue;
        }
        int result;
        {
            std::lock_guard streamLock(streamLock_);
            // Quiet timeouts and the stop token let a stream end between read slices; packets are
            // not logged.
            result = CheckReply(RunExchange(request, reply, nullptr, kQuietTimeouts, /*logged=*/false, stop), reply);
        }
        if (result != kResultOk) return result;
        if (sentChunks) ++*sentChunks;
        // Only acknowledged chunks update deviceHolds, so a chunk dropped while busy still differs
        // next frame and is sent again.
        if (tracked) std::copy(bytes.begin(), bytes.end(), deviceHolds.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return kResultOk;
}

int CCommandChannel::WriteMacroData(std::span<const uint8_t> source) {
    return ChunkedWrite(Command::WriteMacroData, source, 0, Serialise::CommandLock, 0);
}

int CCommandChannel::WriteRecoilData(std::span<const uint8_t> source) {
    // Recoil data goes out in fixed kRecoilChunkSize packets without commandLock_.
    return ChunkedWrite(Command::WriteRecoilData, source, 0, Serialise::None, kRecoilChunkSize);
}

int CCommandChannel::ReadPowerStatus(std::span<uint8_t> destination, uint16_t value) {
    if (!open_.load() || destination.size() > kMaxPayload) return kResultNoReply;
    Packet reply{};
    const int result =
        SendSingle(Command::ReadPowerStatus, static_cast<uint8_t>(destination.size()), value, {}, reply);
    if (result == kResultOk) {
        // Only a successful reply is copied; on failure the destination keeps its old bytes.
        std::copy_n(reply.begin() + kPayloadOffset, destination.size(), destination.begin());
    }
    return result;
}

int CCommandChannel::HostLightControl() {
    Packet reply{};
    return SendSingle(Command::HostLightControl, 0, 0, {}, reply);
}

int CCommandChannel::QueryLink(uint8_t* linkState) {
    // A wired connection has no link to query and always reports online.
    if (!wireless_.load()) {
        if (linkState) *linkState = kLinkOnline;
        return kResultOk;
    }
    Packet reply{};
    const int result = SendSingle(Command::QueryLink, 0, 0, {}, reply);
    // linkState is 0 when the query fails.
    if (linkState) *linkState = result == kResultOk ? reply[kPayloadOffset] : 0;
    return result;
}

bool CCommandChannel::IsLinkOnline() {
    uint8_t state = 0;
    return QueryLink(&state) == kResultOk && state == kLinkOnline;
}

}  // namespace pinecrest::channel
