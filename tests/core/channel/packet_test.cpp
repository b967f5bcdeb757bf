/*
 * Pins down the byte layout of request packets, the status mapping of replies and the hex layout
 * of logged packets. BuildRequest is checked byte by byte, including the little-endian checksum in
 * bytes 1 and 2 and the cut of an over-long payload. CheckReply is checked over a table of
 * exchange results and status bytes, and FormatPacketRows against two fixed strings.
 */
#include "core/channel/packet.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "core/channel/packet_log.h"

namespace pinecrest::channel {
namespace {

TEST(BuildRequest, BareCommandCarriesOnlyIdChecksumAndCode) {
    Packet packet;
    // Any byte that BuildRequest left alone would still read 0xEE and fail the zero loop below.
    packet.fill(0xEE);  // leftovers of a previous packet must not survive
    BuildRequest(packet, Command::BeginConfig, 0, 0);
    EXPECT_EQ(packet[0], 0x04);
    EXPECT_EQ(packet[1], 0x01);
    EXPECT_EQ(packet[2], 0x00);
    EXPECT_EQ(packet[3], 0x01);
    // With no payload, the checksummed range 3..63 holds only the code byte 0x01, so the checksum
    // is 0x0001 (bytes 1 and 2 read 01 00) and every later byte is zero.
    for (size_t i = 4; i < kPacketSize; ++i) EXPECT_EQ(packet[i], 0) << "byte " << i;
}

TEST(BuildRequest, FieldsPayloadAndLittleEndianChecksumOverBytes3To63) {
    std::vector<uint8_t> payload(60);
    // The 60 bytes run 0xC0..0xFB, four more than kMaxPayload, so the last four must be dropped.
    std::iota(payload.begin(), payload.end(), uint8_t{0xC0});
    Packet packet;
    BuildRequest(packet, Command::StreamKeyColours, 56, 0x1234, payload);

    EXPECT_EQ(packet[3], 0x12);
    EXPECT_EQ(packet[4], 56);
    EXPECT_EQ(packet[5], 0x34);
    EXPECT_EQ(packet[6], 0x12);
    EXPECT_EQ(packet[7], 0);
    // Payload is cut at 56 bytes: bytes 8..63 hold the first 56 source bytes.
    for (size_t i = 0; i < kMaxPayload; ++i) EXPECT_EQ(packet[8 + i], payload[i]);

    // The sum starts with the code 0x12, the length 56 and the offset bytes 0x34 and 0x12. Byte 7
    // is zero and adds nothing.
    uint32_t sum = 0x12 + 56 + 0x34 + 0x12;
    for (size_t i = 0; i < kMaxPayload; ++i) sum += payload[i];
    // The 56 payload bytes alone exceed 56 * 0xC0, so byte 2 of the checksum is nonzero and gets
    // tested.
    ASSERT_GT(sum, 0xFFu);  // exercises the high byte
    EXPECT_EQ(packet[1], sum & 0xFF);
    EXPECT_EQ(packet[2], (sum >> 8) & 0xFF);
    EXPECT_EQ(PacketChecksum(packet), sum);
}

TEST(CheckReply, StatusByteDecidesOnlyAfterAReplyArrived) {
    struct Case {
        int exchange;
        uint8_t status;
        int expected;
    };
    // An exchange result of 1 becomes -102 for status 0xFF and -103 for 0xFE, and stays 1 for any
    // other status. Results of 0 or below pass through whatever the status.
    const Case cases[] = {
        {1, 0x00, 1},    {1, 0x01, 1},       {1, 0xFD, 1},       {1, 0xFF, -102}, {1, 0xFE, -103},
        {0, 0xFF, 0},    {-1, 0x00, -1},     {-101, 0x00, -101},
    };
    for (const auto& c : cases) {
        Packet reply{};
        reply[7] = c.status;
        EXPECT_EQ(CheckReply(c.exchange, reply), c.expected)
            << "exchange " << c.exchange << " status " << int(c.status);
    }
}

TEST(PacketLog, RowsUseTheFixedHexLayout) {
    Packet packet;
    // Byte i holds 4i + 10 mod 256. Row 0 shows bytes 0..31 and row 1 shows bytes 32..63, where
    // byte 62 wraps to 0x02.
    for (size_t i = 0; i < kPacketSize; ++i) packet[i] = static_cast<uint8_t>(i * 4 + 0xA);
    PacketLogRows rows;
    FormatPacketRows(packet, rows);
    // Bytes come in groups of four. The first four groups are followed by three spaces, later
    // groups by two, and the last group by none.
    EXPECT_EQ(std::string(rows.Row(0)),
              "0a 0e 12 16   1a 1e 22 26   2a 2e 32 36   3a 3e 42 46  4a 4e 52 56  5a 5e 62 66  "
              "6a 6e 72 76  7a 7e 82 86");
    EXPECT_EQ(std::string(rows.Row(1)),
              "8a 8e 92 96   9a 9e a2 a6   aa ae b2 b6   ba be c2 c6  ca ce d2 d6  da de e2 e6  "
              "ea ee f2 f6  fa fe 02 06");
}

}  // namespace
}  // namespace pinecrest::channel
