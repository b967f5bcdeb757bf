// Cost of the per-report work on the HID layer: parsing an interface's report
// descriptor (once per Open), unpacking an input report (once per device
// notification) and sorting raw hidraw reports by collection (once per read).
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "core/hid/hid_interface.h"
#include "core/hid/report_descriptor.h"
#include "core/hid/report_id_filter.h"

namespace {

using namespace pinecrest::hid;

// Keyboard (ID 1), system control (ID 2), consumer (ID 3) and a 64-byte vendor
// collection (ID 4) on one interface.
const std::vector<uint8_t> kInterface = {
    0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x85, 0x01, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15, 0x00, 0x25, 0x01,
    0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x95, 0x06, 0x75, 0x08, 0x15, 0x00, 0x25, 0x65, 0x19, 0x00, 0x29, 0x65,
    0x81, 0x00, 0xC0, 0x05, 0x01, 0x09, 0x80, 0xA1, 0x01, 0x85, 0x02, 0x19, 0x81, 0x29, 0x83, 0x15, 0x00, 0x25,
    0x01, 0x75, 0x01, 0x95, 0x03, 0x81, 0x02, 0x95, 0x05, 0x81, 0x01, 0xC0, 0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01,
    0x85, 0x03, 0x19, 0x00, 0x2A, 0xFF, 0x03, 0x15, 0x00, 0x26, 0xFF, 0x03, 0x75, 0x10, 0x95, 0x01, 0x81, 0x00,
    0xC0, 0x06, 0x1C, 0xFF, 0x09, 0x92, 0xA1, 0x01, 0x85, 0x04, 0x09, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75,
    0x08, 0x95, 0x3F, 0x81, 0x02, 0x09, 0x02, 0x91, 0x02, 0xC0,
};

// Times the HID layer's per-report work against one fixed report descriptor, kInterface, without
// hardware. StillBackend enumerates no paths and opens every path as a StillConnection. That
// connection's reads always time out, its writes always fail, and its descriptor is always
// kInterface. Its top-level collection is parsed from the "&col" field of the opened path, so the
// two unpack benchmarks select different collections by path alone. The filter benchmark instead
// sends one raw report through a ReportIdFilter built from the parsed descriptor.
class StillConnection final : public IHidConnection {
public:
    explicit StillConnection(unsigned collection) : collection_(collection) {}
    // No data ever arrives: the byte count is zeroed and the read reports a timeout.
    IoStatus Read(std::span<uint8_t>, size_t& n, int) override { n = 0; return IoStatus::TimedOut; }
    IoStatus Write(std::span<const uint8_t>, size_t& n, int) override { n = 0; return IoStatus::Failed; }
    void Cancel() override {}
    HidAttributes Attributes() const override { return {0x379A, 0x0909, 0x0100}; }
    std::span<const uint8_t> ReportDescriptor() const override { return kInterface; }
    unsigned TopLevelCollection() const override { return collection_; }

private:
    unsigned collection_;
};

class StillBackend final : public IHidBackend {
public:
    bool Enumerate(std::vector<std::string>& paths) override { paths.clear(); return true; }
    std::unique_ptr<IHidConnection> Open(const std::string& path, const OpenMode&) override {
        // The collection number comes from the path's "&col" field, which differs between the two
        // unpack benchmarks.
        return std::make_unique<StillConnection>(ParsePathField(path, "&col"));
    }
    bool Probe(const std::string&) override { return true; }
    IHidChangeMonitor* ChangeMonitor() override { return nullptr; }
};

void BM_ParseInterfaceDescriptor(benchmark::State& state) {
    // The descriptor is parsed again on every iteration and the result is discarded.
    for (auto _ : state) benchmark::DoNotOptimize(ParseReportDescriptor(kInterface));
}
BENCHMARK(BM_ParseInterfaceDescriptor);

void BM_UnpackConsumerReport(benchmark::State& state) {
    CHidInterface hid(std::make_shared<StillBackend>());
    if (!hid.Open("hid#vid_379a&pid_0909&mi_01&col03#/dev/hidraw0", true, false, true, false)) {
        state.SkipWithError("open failed");
        return;
    }
    // The leading byte matches ID 3, which the descriptor comment lists as the consumer
    // collection.
    const std::array<uint8_t, 3> report = {0x03, 0xE9, 0x00};
    for (auto _ : state) {
        benchmark::DoNotOptimize(hid.UnpackReport(report.data(), report.size(), ReportType::Input));
        // Reading back the first usage of the first input entry keeps the unpacked result live.
        benchmark::DoNotOptimize(hid.DataEntries(ReportType::Input)[0].usages[0]);
    }
}
BENCHMARK(BM_UnpackConsumerReport);

void BM_UnpackKeyboardReport(benchmark::State& state) {
    CHidInterface hid(std::make_shared<StillBackend>());
    if (!hid.Open("hid#vid_379a&pid_0909&mi_01&col01#/dev/hidraw0", true, false, true, false)) {
        state.SkipWithError("open failed");
        return;
    }
    // The leading byte is report ID 1, the keyboard collection, followed by seven data bytes.
    const std::array<uint8_t, 8> report = {0x01, 0x22, 0x04, 0x05, 0x06, 0x00, 0x00, 0x00};
    for (auto _ : state) benchmark::DoNotOptimize(hid.UnpackReport(report.data(), report.size(), ReportType::Input));
}
BENCHMARK(BM_UnpackKeyboardReport);

void BM_FilterVendorReport(benchmark::State& state) {
    // The descriptor is parsed once here, outside the loop, and the filter is set for report ID 4.
    const ReportIdFilter filter(ParseReportDescriptor(kInterface), 4);
    std::vector<uint8_t> raw(64, 0x5A);
    // A 64-byte raw report whose first byte is the vendor ID 4; the remaining bytes are filler.
    raw[0] = 0x04;
    std::vector<uint8_t> out(64);
    size_t n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(filter.Deliver(raw, out, n));
}
BENCHMARK(BM_FilterVendorReport);

}  // namespace

BENCHMARK_MAIN();
