#pragma once
// CCommandChannel: the per-device path for command packets. It owns the wired
// and the wireless record of the device's vendor interface, turns each command
// into one or more 64-byte requests, waits for the matching replies and reports
// a small integer result (see command_codes.h). Nothing is thrown.
//
// Locking: whole packets are serialised by the command lock (or, for the colour
// stream, the stream lock); inside, the I/O lock is taken separately for the
// write phase and for the read phase. The owner's open/close operations take
// the I/O lock alone and are meant to be called from one owner thread.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <stop_token>
#include <string>

#include "core/channel/command_codes.h"
#include "core/channel/packet.h"
#include "core/hid/hid_backend.h"
#include "core/hid/hid_interface.h"
#include "core/platform/clock.h"

namespace pinecrest::channel {

class CCommandChannel {
public:
    explicit CCommandChannel(std::shared_ptr<hid::IHidBackend> backend,
                             IClock& clock = SteadyClock::Instance());
    ~CCommandChannel();
    CCommandChannel(const CCommandChannel&) = delete;
    CCommandChannel& operator=(const CCommandChannel&) = delete;

    // ---- Owner operations -------------------------------------------------
    // Opens the vendor interface of the wired or the wireless record (read and
    // write, shared). A record that was open is closed first; a waiting read on
    // it is woken rather than waited out.
    bool OpenInterface(bool wireless, const std::string& path);
    void CloseInterface(bool wireless);
    void CloseInterfaces();
    // Every exchange on a channel that is not open returns 0 and sends nothing.
    void SetOpen(bool open) { open_.store(open); }
    bool IsOpen() const { return open_.load(); }
    // 1 → wired, chunk 56; 2 → wireless, chunk 24; anything else → wired, chunk 56.
    void SetConnectionType(int type);
    bool IsWireless() const { return wireless_.load(); }
    uint8_t ChunkSize() const { return chunkSize_.load(); }
    // Accepts at most 512 bytes; otherwise returns false and keeps the old size.
    bool SetKeyTableSize(uint32_t bytes);
    uint16_t KeyTableSize() const { return keyTableSize_.load(); }
    // True while any exchange is in progress.
    bool IsBusy() const { return busy_.load() > 0; }
    // Set by the UI while it changes a device's lighting; the channel ignores it,
    // the keyboard's lighting thread does not render while it is set.
    void SetPaused(bool paused) { paused_.store(paused); }
    bool IsPaused() const { return paused_.load(); }

    // One output report (byte 0 = report ID) on the record in use, outside the
    // command exchanges: for a device that takes other reports besides the
    // command packets on its interface. False when not open or not written.
    bool WriteOutputReport(std::span<const uint8_t> report, int timeoutMs);

    const hid::CHidInterface& WiredInterface() const { return wiredRecord_; }
    const hid::CHidInterface& WirelessInterface() const { return wirelessRecord_; }

    // ---- Exchanges -----------------------------------------------------------
    // One request/reply exchange: the request (zero-padded or cut to 64 bytes)
    // is written, then at most two reads wait for a reply that echoes the
    // command byte. Logged when the "channel" debug category is on.
    // Results: 1 reply received, 0 not open or no usable reply, -1 write
    // failed, -101 receiver reports the device out of reach.
    int Exchange(std::span<const uint8_t> request, std::span<uint8_t> reply, size_t* bytesRead);
    // The same, unlogged and with the colour stream's shorter wireless time-out.
    int ExchangeQuiet(std::span<const uint8_t> request, std::span<uint8_t> reply, size_t* bytesRead);

    // ---- Commands ------------------------------------------------------------
    // Each returns 1 on success, the exchange result on failure, -102/-103 for
    // a reply status of 0xFF/0xFE. A destination or source smaller than the
    // transfer asks for, or a transfer beyond the 16-bit offset range, returns
    // 0 and sends nothing.
    int BeginConfig();
    int EndConfig();  // pauses 10 ms (holding no lock) before sending
    int ReadDeviceInfo(std::span<uint8_t, kDeviceInfoSize> destination);
    int ReadParams(std::span<uint8_t> destination, uint16_t baseOffset);
    int WriteParams(std::span<const uint8_t> source, uint16_t baseOffset);
    int ReadKeyTable(std::span<uint8_t> destination);                // key-table size bytes
    int WriteKeyTable(std::span<const uint8_t> source, int profile);  // profile must be 0, else -201
    int WriteKeyTable2(std::span<const uint8_t> source, int profile);
    int ReadKeyAttributes(std::span<uint8_t> destination);           // key-table size / 3 bytes
    int WriteLightMask(std::span<const uint8_t> mask, uint16_t value);  // at most 56 bytes
    // Chunks are dropped (and logged) while another exchange runs; the stream
    // goes on with the next chunk. A stop request on `stop` ends the stream
    // within a few milliseconds, a pending reply included (result 0): the
    // lighting thread that streams must never make its stop wait out a
    // silent device.
    int StreamKeyColours(std::span<const uint8_t> colours, std::stop_token stop = {});
    // The same, sending only the chunks whose bytes differ from `deviceHolds`
    // (what the device shows from earlier frames; the firmware keeps what is
    // not sent), or every chunk when `full`. Each chunk the device accepted is
    // copied into `deviceHolds`, so a dropped one differs still and goes out
    // with the next frame. `deviceHolds` must be as long as `colours`.
    // `sentChunks` (optional) receives the number of chunks sent.
    int StreamChangedKeyColours(std::span<const uint8_t> colours, std::span<uint8_t> deviceHolds, bool full,
                                std::stop_token stop = {}, size_t* sentChunks = nullptr);
    int WriteMacroData(std::span<const uint8_t> source);
    int WriteRecoilData(std::span<const uint8_t> source);  // 56-byte chunks, no command lock
    int ReadPowerStatus(std::span<uint8_t> destination, uint16_t value);  // at most 56 bytes
    int HostLightControl();
    // Wired: 1 and link state 0xFF without any traffic. Wireless: the result of
    // command 0xAA; `linkState` receives reply byte 8 (0 when it failed).
    int QueryLink(uint8_t* linkState = nullptr);
    bool IsLinkOnline();

private:
    int StreamColourChunks(std::span<const uint8_t> colours, std::span<uint8_t> deviceHolds, bool full,
                           const std::stop_token& stop, size_t* sentChunks);
    enum class Serialise { CommandLock, None };

    int RunExchange(std::span<const uint8_t> request, std::span<uint8_t> reply, size_t* bytesRead,
                    const ExchangeTimeouts& timeouts, bool logged, std::stop_token stop = {});
    // One read of the reply; with a stop token that can be requested, in
    // short slices so the request is seen while the device stays silent.
    bool ReadReply(hid::CHidInterface& record, std::span<uint8_t> reply, size_t* got, int timeoutMs,
                   const std::stop_token& stop);
    // One packet under the command lock, reply checked.
    int SendSingle(Command command, uint8_t length, uint16_t offset, std::span<const uint8_t> payload,
                   Packet& reply);
    int ChunkedRead(Command command, std::span<uint8_t> destination, uint16_t baseOffset);
    int ChunkedWrite(Command command, std::span<const uint8_t> source, uint16_t baseOffset,
                     Serialise serialise, uint8_t fixedChunk);
    int WriteKeyTableAs(Command command, std::span<const uint8_t> source, int profile);
    hid::CHidInterface& Record(bool wireless) { return wireless ? wirelessRecord_ : wiredRecord_; }

    IClock* clock_;
    std::atomic<uint16_t> keyTableSize_{kMaxKeyTableSize};
    std::atomic<int> busy_{0};
    std::atomic<bool> open_{false};
    std::atomic<bool> paused_{false};
    hid::CHidInterface wiredRecord_;
    hid::CHidInterface wirelessRecord_;
    std::mutex ioLock_;
    std::mutex commandLock_;
    std::mutex streamLock_;
    std::atomic<bool> wireless_{false};
    std::atomic<uint8_t> chunkSize_{kWirelessChunkSize};
};

}  // namespace pinecrest::channel
