#pragma once
// Raw packet helpers for talking to the simulator without the command channel.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/hid/hid_backend.h"
#include "sim/sim_hid_bus.h"

namespace pinecrest::sim::test {

using Bytes64 = std::array<uint8_t, 64>;

Bytes64 Request(uint8_t command, uint8_t length = 0, uint16_t offset = 0,
                std::initializer_list<uint8_t> payload = {});
Bytes64 Request(uint8_t command, uint8_t length, uint16_t offset, const std::vector<uint8_t>& payload);

// One opened collection with blocking helpers.
struct Link {
    std::unique_ptr<hid::IHidConnection> conn;

    static Link Open(SimHidBus& bus, const std::string& path);
    hid::IoStatus Send(const Bytes64& request);
    // Reads one report; status in `status`.
    Bytes64 Receive(hid::IoStatus& status, int timeoutMs = 1000, size_t* size = nullptr);
    // Send + Receive, asserting both work.
    Bytes64 Exchange(const Bytes64& request);
    // Chunked read of `total` bytes with `chunk`-byte packets, checking status.
    std::vector<uint8_t> ReadChunked(uint8_t command, size_t total, size_t chunk, uint16_t base = 0);
    // Chunked write; returns false on the first reply whose status is an error.
    bool WriteChunked(uint8_t command, const std::vector<uint8_t>& data, size_t chunk, uint16_t base = 0);
};

}  // namespace pinecrest::sim::test
