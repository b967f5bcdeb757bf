/*
 * Builds the simulator's 64-byte request reports and drives one opened connection with them, with
 * gtest checks on each step. Request fills a fixed layout plus a checksum; Link sends it and waits
 * for its one reply, and the chunked helpers repeat that exchange while advancing the offset.
 */
#include "sim_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pinecrest::sim::test {

Bytes64 Request(uint8_t command, uint8_t length, uint16_t offset, const std::vector<uint8_t>& payload) {
    Bytes64 p{};
    // Layout: byte 0 is 0x04, bytes 1–2 the checksum, 3 the command, 4 the length, 5–6 the offset
    // low byte first, and 8 onward at most 56 payload bytes, with longer payloads cut; byte 7
    // stays 0 and carries the status in replies.
    p[0] = 0x04;
    p[3] = command;
    p[4] = length;
    p[5] = static_cast<uint8_t>(offset & 0xFF);
    p[6] = static_cast<uint8_t>(offset >> 8);
    std::copy_n(payload.begin(), std::min<size_t>(payload.size(), 56), p.begin() + 8);
    uint32_t sum = 0;
    // The sum runs after the payload copy, over bytes 3–63. Example: command 0x10, length 4,
    // offset 0x0102 and no payload sum to 23, so byte 1 is 23 and byte 2 is 0.
    for (size_t i = 3; i < 64; ++i) sum += p[i];
    p[1] = static_cast<uint8_t>(sum & 0xFF);
    p[2] = static_cast<uint8_t>((sum >> 8) & 0xFF);
    return p;
}

Bytes64 Request(uint8_t command, uint8_t length, uint16_t offset, std::initializer_list<uint8_t> payload) {
    return Request(command, length, offset, std::vector<uint8_t>(payload));
}

Link Link::Open(SimHidBus& bus, const std::string& path) {
    Link l;
    l.conn = bus.Open(path, hid::OpenMode{});
    EXPECT_NE(l.conn, nullptr) << path;
    return l;
}

hid::IoStatus Link::Send(const Bytes64& request) {
    size_t written = 0;
    return conn->Write(request, written, 1000);
}

Bytes64 Link::Receive(hid::IoStatus& status, int timeoutMs, size_t* size) {
    Bytes64 reply{};
    size_t got = 0;
    status = conn->Read(reply, got, timeoutMs);
    if (size) *size = got;
    return reply;
}

Bytes64 Link::Exchange(const Bytes64& request) {
    EXPECT_EQ(Send(request), hid::IoStatus::Ok);
    hid::IoStatus status;
    size_t size = 0;
    Bytes64 reply = Receive(status, 1000, &size);
    EXPECT_EQ(status, hid::IoStatus::Ok);
    EXPECT_EQ(size, 64u);
    return reply;
}

std::vector<uint8_t> Link::ReadChunked(uint8_t command, size_t total, size_t chunk, uint16_t base) {
    std::vector<uint8_t> out(total);
    // Example: a total of 100 with chunk 56 sends length 56 at base, then length 44 at base+56.
    for (size_t pos = 0; pos < total; pos += chunk) {
        const size_t part = std::min(chunk, total - pos);
        Bytes64 reply = Exchange(Request(command, static_cast<uint8_t>(part), static_cast<uint16_t>(base + pos)));
        EXPECT_EQ(reply[3], command);
        EXPECT_NE(reply[7], 0xFF) << "chunk at " << pos;
        std::copy_n(reply.begin() + 8, part, out.begin() + pos);
    }
    return out;
}

bool Link::WriteChunked(uint8_t command, const std::vector<uint8_t>& data, size_t chunk, uint16_t base) {
    for (size_t pos = 0; pos < data.size(); pos += chunk) {
        const size_t part = std::min(chunk, data.size() - pos);
        std::vector<uint8_t> payload(data.begin() + pos, data.begin() + pos + part);
        Bytes64 reply = Exchange(
            Request(command, static_cast<uint8_t>(part), static_cast<uint16_t>(base + pos), payload));
        // The loop stops at the first 0xFF or 0xFE status, so later chunks are never sent; empty
        // data returns true with no exchange.
        if (reply[7] == 0xFF || reply[7] == 0xFE) return false;
    }
    return true;
}

}  // namespace pinecrest::sim::test
