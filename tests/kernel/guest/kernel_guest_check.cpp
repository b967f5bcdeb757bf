// Runs inside the test kernel: plugs the simulated devices in through the uhid
// tool and drives the real HID layer against the kernel's hidraw nodes. Prints
// "KTEST PASS <step>" or "KTEST FAIL <step> <why>" per step and "KTEST DONE"
// at the end; the host side decides from these lines.
#include <hidapi/hidapi.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "core/channel/command_channel.h"
#include "core/detection/detection_pass.h"
#include "core/detection/interface_presence.h"
#include "core/hid/hid_backend.h"
#include "core/hid/hid_interface.h"

namespace {

using namespace std::chrono_literals;
using namespace pinecrest;
using kernel_test::LineProcess;
using Clock = std::chrono::steady_clock;

constexpr auto kToolAnswer = 10s;   // the tool's reply to one command
constexpr auto kKernelSettle = 15s; // nodes appearing or going after a plug/unplug

// Every tool binary is started from this directory, both the uhid tool and pinecrestctl.
const std::string kBin = "/bin/";
// Counted by Fail and reported on the final "KTEST DONE" line, and it decides the exit code of
// main.
int g_failures = 0;

// Each result line is flushed at once, so the host still sees every line printed before the guest
// process stops or hangs.
void Pass(const std::string& step) { std::printf("KTEST PASS %s\n", step.c_str()); std::fflush(stdout); }
void Fail(const std::string& step, const std::string& why) {
    ++g_failures;
    std::printf("KTEST FAIL %s %s\n", step.c_str(), why.c_str());
    std::fflush(stdout);
}
void Info(const std::string& text) { std::printf("KTEST INFO %s\n", text.c_str()); std::fflush(stdout); }
// Returns `ok` unchanged, so a caller can both report a step and branch on its outcome.
bool Check(const std::string& step, bool ok, const std::string& why) {
    ok ? Pass(step) : Fail(step, why);
    return ok;
}

// rfind with a start position of 0 can only match at the beginning, so this tests for a prefix
// without scanning the rest of the string.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }
bool Contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// Whether one line of `text` holds every one of `parts`.
bool HasLine(const std::string& text, std::initializer_list<const char*> parts) {
    // Each part is searched for on its own, so their order within the line does not matter. For
    // example, the parts "mouse" and "vendor" match the line "vendor ... mouse".
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (std::all_of(parts.begin(), parts.end(), [&](const char* p) { return Contains(line, p); })) return true;
    return false;
}

// Two lowercase hex digits per byte, with no separators. For example, {0x0a, 0xff} gives "0aff",
// the same form as the hex strings the tool reports in its state lines.
std::string Hex(std::span<const uint8_t> bytes) {
    std::string s;
    char b[3];
    for (uint8_t v : bytes) {
        std::snprintf(b, sizeof b, "%02x", v);
        s += b;
    }
    return s;
}

// ---- the uhid tool -------------------------------------------------------

struct Tool {
    // Its lines are read one at a time, so each command's wait also consumes, and echoes, any
    // earlier output still pending.
    LineProcess process;

    // Sends `command` and waits for `success` (a line prefix); any "UHID ERROR"
    // ends the wait as a failure.
    bool Do(const std::string& command, const std::string& success) {
        // The result is false if the send fails, if no matching line arrives within kToolAnswer,
        // or if an error line comes first.
        if (!process.Send(command)) return false;
        const auto line = process.WaitForLine(
            [&](const std::string& l) { return StartsWith(l, success) || StartsWith(l, "UHID ERROR"); }, kToolAnswer);
        return line && StartsWith(*line, success);
    }

    // Field -> value of "UHID STATE <kind> <field> <value>" lines.
    bool State(const std::string& kind, std::vector<std::pair<std::string, std::string>>& fields) {
        // Collects every line read until the end marker, so the state lines that came before it
        // can be parsed afterwards.
        std::vector<std::string> seen;
        if (!process.Send("state " + kind)) return false;
        const auto end = process.WaitForLine(
            [&](const std::string& l) { return StartsWith(l, "UHID STATE-END") || StartsWith(l, "UHID ERROR"); },
            kToolAnswer, &seen);
        if (!end || !StartsWith(*end, "UHID STATE-END")) return false;
        // The trailing space keeps "UHID STATE-END" out, along with lines of any other kind.
        const std::string prefix = "UHID STATE " + kind + " ";
        for (const auto& l : seen) {
            // Lines that are not state lines are skipped. `fields` is appended to and never
            // cleared, so the caller passes a new vector for each call.
            if (!StartsWith(l, prefix)) continue;
            std::istringstream in(l.substr(prefix.size()));
            std::string field, value;
            in >> field >> value;
            fields.emplace_back(field, value);
        }
        return true;
    }
    std::string StateField(const std::string& kind, const std::string& field) {
        std::vector<std::pair<std::string, std::string>> fields;
        // The two markers are not hex digits, so they can never equal a Hex() result. A comparison
        // against them fails, and the failure message shows which case happened.
        if (!State(kind, fields)) return "<no state>";
        for (const auto& [f, v] : fields)
            if (f == field) return v;
        return "<missing>";
    }
};

// ---- detection -----------------------------------------------------------

struct RecordingListener : detection::IDetectionListener {
    // Each list holds the presence-list indices in the order the detection pass reported them.
    // Repeated indices are kept.
    std::vector<size_t> arrived, removed;
    void OnInterfaceArrived(size_t i) override { arrived.push_back(i); }
    void OnInterfaceRemoved(size_t i) override { removed.push_back(i); }
};

// Repeats detection passes until `done`, waking on the backend's change
// notifications (with a short fallback period, as the detection thread polls).
bool PassUntil(const std::shared_ptr<hid::IHidBackend>& backend, detection::DetectionPass& pass,
               const std::function<bool()>& done) {
    // The detection pass runs before the first check, so an interface that is already present is
    // found without waiting at all.
    const auto deadline = Clock::now() + kKernelSettle;
    hid::IHidChangeMonitor* monitor = backend->ChangeMonitor();
    for (;;) {
        pass.Run();
        if (done()) return true;
        if (Clock::now() >= deadline) return false;
        // The empty stop_token cannot be stopped, and the wait's result is ignored. A wake-up only
        // means another pass runs sooner.
        if (monitor) monitor->WaitForChange(std::stop_token{}, 200ms);
        else std::this_thread::sleep_for(100ms);
    }
}

// Waits until an enumeration lists every path fragment in `wanted`.
bool WaitForPaths(const std::shared_ptr<hid::IHidBackend>& backend, const std::vector<std::string>& wanted,
                  std::vector<std::string>& paths) {
    // Both the monitor wait and the sleep are bounded, so the whole wait ends at kKernelSettle
    // even if no change is ever signalled.
    const auto deadline = Clock::now() + kKernelSettle;
    hid::IHidChangeMonitor* monitor = backend->ChangeMonitor();
    for (;;) {
        // `paths` is cleared before each round, so on a timeout it holds the last enumeration,
        // which the caller then logs.
        paths.clear();
        backend->Enumerate(paths);
        // Each wanted fragment needs at least one path that contains it. A single path may satisfy
        // several fragments.
        const bool all = std::all_of(wanted.begin(), wanted.end(), [&](const std::string& w) {
            return std::any_of(paths.begin(), paths.end(), [&](const std::string& p) { return Contains(p, w); });
        });
        if (all) return true;
        if (Clock::now() >= deadline) return false;
        if (monitor) monitor->WaitForChange(std::stop_token{}, 200ms);
        else std::this_thread::sleep_for(100ms);
    }
}

std::string PathWith(const std::vector<std::string>& paths, const std::string& part) {
    for (const auto& p : paths)
        if (Contains(p, part)) return p;
    // Returns an empty string when nothing matches. main skips every later step if any of its
    // three paths comes back empty.
    return {};
}

// A ReadDeviceInfo request as the device expects it on the wire.
std::array<uint8_t, 64> InfoRequest() {
    // The bytes in positions 0, 3 and 4 match the checks made on replies later in this file: the
    // vendor read tests buf[0] == 0x04 and buf[3] == 0x03.
    std::array<uint8_t, 64> p{};
    p[0] = 0x04;
    p[3] = 0x03;
    p[4] = 34;
    // A 16-bit sum over bytes 3 to 63, stored low byte first in bytes 1 and 2. Here the nonzero
    // bytes are 0x03 and 34 (0x22), so the sum is 0x25, p[1] = 0x25 and p[2] = 0.
    unsigned sum = 0;
    for (size_t i = 3; i < p.size(); ++i) sum += p[i];
    p[1] = uint8_t(sum & 0xFF);
    p[2] = uint8_t(sum >> 8);
    return p;
}

// ---- steps ---------------------------------------------------------------

void StepEnumeration(const std::shared_ptr<hid::IHidBackend>& backend, std::vector<std::string>& paths) {
    // The wait needs only the vendor collections of the keyboard and the receiver, plus the
    // headset's interface 3. The "#" right after "mi_03" requires a path without "&col", as a
    // single top-level collection has.
    const bool seen = WaitForPaths(
        backend, {"vid_379a&pid_0909&mi_01&col04", "vid_320f&pid_221d&mi_01&col04", "vid_0c76&pid_1630&mi_03#"}, paths);
    for (const auto& p : paths) Info("path " + p);
    // hidapi's own view, for the log: without a USB parent it reports
    // interface number -1, so the "&mi_" fields above came from HID_PHYS.
    if (hid_device_info* list = hid_enumerate(0, 0)) {
        for (hid_device_info* d = list; d; d = d->next) {
            char row[160];
            std::snprintf(row, sizeof row, "hidapi %s %04x:%04x interface_number %d usage %04x:%04x", d->path,
                          d->vendor_id, d->product_id, d->interface_number, d->usage_page, d->usage);
            Info(row);
        }
        hid_free_enumeration(list);
    }
    // When the nodes never appear, the kernel's uevent text for hidraw0 to hidraw7 is logged
    // instead. A node that does not exist opens no file and adds no lines.
    if (!Check("hidraw-nodes", seen, "keyboard, receiver or headset collections never listed")) {
        // What the kernel says about each node, for the log.
        for (int i = 0; i < 8; ++i) {
            std::ifstream in("/sys/class/hidraw/hidraw" + std::to_string(i) + "/device/uevent");
            for (std::string line; std::getline(in, line);) Info("hidraw" + std::to_string(i) + " " + line);
        }
        return;
    }

    std::vector<std::string> keyboard;
    for (const auto& p : paths)
        if (Contains(p, "vid_379a&pid_0909")) keyboard.push_back(p.substr(0, p.rfind('#')));
    // Sorting makes the comparison independent of enumeration order. The expected list is already
    // in sorted order, and equality also rules out any extra or missing keyboard collection.
    std::sort(keyboard.begin(), keyboard.end());
    const std::vector<std::string> expected = {
        "hid#vid_379a&pid_0909&mi_00",       "hid#vid_379a&pid_0909&mi_01&col01", "hid#vid_379a&pid_0909&mi_01&col02",
        "hid#vid_379a&pid_0909&mi_01&col03", "hid#vid_379a&pid_0909&mi_01&col04"};
    std::string got;
    for (const auto& k : keyboard) got += k + " ";
    Check("interface-and-collections", keyboard == expected, "keyboard paths: " + got);
}

// The information block as pinecrestctl info prints it, as one hex string.
std::string PrintedBlock(const std::string& output) {
    std::string printed;
    const auto start = output.find("Information block");
    if (start == std::string::npos) return printed;
    // Parsing starts on the line after the heading and takes whitespace-separated tokens of
    // exactly two characters. It stops at the first longer token or once 2 * kDeviceInfoSize hex
    // digits are gathered.
    std::istringstream in(output.substr(output.find('\n', start) + 1));
    std::string token;
    while (printed.size() < 2 * channel::kDeviceInfoSize && in >> token && token.size() == 2) printed += token;
    return printed;
}

void StepCli(Tool& tool) {
    // The output is printed so it reaches the host log. Each HasLine requires the index, device
    // type, role, vendor:product and path suffix all on one line.
    auto list = kernel_test::RunCommand({kBin + "pinecrestctl", "list"}, 60s);
    std::printf("%s", list.output.c_str());
    const bool listed =
        list.exitCode == 0 &&
        HasLine(list.output, {"[ 0]", "keyboard (cabled)", "vendor", "379a:0909", "mi_01&col04#/dev/hidraw"}) &&
        HasLine(list.output, {"[ 1]", "keyboard (cabled)", "consumer", "mi_01&col03#/dev/hidraw"}) &&
        HasLine(list.output, {"[ 6]", "mouse (receiver)", "vendor", "320f:221d", "mi_01&col04#/dev/hidraw"}) &&
        HasLine(list.output, {"[ 7]", "mouse (receiver)", "consumer", "mi_01&col03#/dev/hidraw"});
    const bool devicesOk = HasLine(list.output, {"keyboard", "RT20B10C", "cabled"}) &&
                           HasLine(list.output, {"mouse", "RT20B11C", "wireless (receiver)"});
    Check("pinecrestctl-list", listed && devicesOk, "exit " + std::to_string(list.exitCode) + ", output not as expected");

    // The headset: one top-level collection (a path without "&col") on interface 3.
    const bool headsetListed = HasLine(list.output, {"[10]", "headset", "vendor", "0c76:1630", "mi_03#/dev/hidraw"});
    auto headset = kernel_test::RunCommand({kBin + "pinecrestctl", "info", "headset"}, 60s);
    std::printf("%s", headset.output.c_str());
    // The block printed by the CLI is compared with the info field that the simulated firmware
    // reports through the tool.
    const std::string headsetInfo = tool.StateField("headset", "info");
    Check("headset", headsetListed && headset.exitCode == 0 && PrintedBlock(headset.output) == headsetInfo,
          "listed " + std::to_string(headsetListed) + ", info exit " + std::to_string(headset.exitCode) +
              ", printed " + PrintedBlock(headset.output) + ", firmware " + headsetInfo);

    auto info = kernel_test::RunCommand({kBin + "pinecrestctl", "info", "keyboard"}, 60s);
    std::printf("%s", info.output.c_str());
    const std::string printed = PrintedBlock(info.output);
    const std::string firmware = tool.StateField("keyboard", "info");
    Check("pinecrestctl-info", info.exitCode == 0 && printed == firmware,
          "exit " + std::to_string(info.exitCode) + ", printed " + printed + ", firmware " + firmware);
}

void StepWriteSequence(const std::shared_ptr<hid::IHidBackend>& backend, Tool& tool, const std::string& vendorPath) {
    channel::CCommandChannel ch(backend);
    // If the open fails, the step fails and returns before any command is sent.
    if (!ch.OpenInterface(false, vendorPath)) {
        Fail("write-sequence", "cannot open " + vendorPath);
        return;
    }
    ch.SetOpen(true);
    ch.SetConnectionType(1);
    ch.SetKeyTableSize(126 * 3);

    std::vector<uint8_t> keys(126 * 3);
    // The key table is read first so the new table starts from the device's current one, with only
    // four slots then changed.
    const int readBefore = ch.ReadKeyTable(keys);
    // A settings block for profile 1 (its first byte selects the profile) and a
    // key table with a few keys given other codes.
    std::vector<uint8_t> settings(34);
    settings[0] = 1;
    for (size_t i = 1; i < settings.size(); ++i) settings[i] = uint8_t(0x40 + i);
    std::vector<uint8_t> newKeys = keys;
    // Each slot takes three bytes, so slot 125 covers bytes 375 to 377, the last of the 378 bytes.
    // The middle byte records the slot number, which makes each changed slot distinct.
    for (size_t slot : {0u, 17u, 64u, 125u}) {
        newKeys[3 * slot] = 0x02;
        newKeys[3 * slot + 1] = uint8_t(slot);
        newKeys[3 * slot + 2] = 0x5A;
    }
    // The calls follow the order begin, params, key table, end, then a read-back. Each result
    // counts as success only when it equals 1.
    const int begin = ch.BeginConfig();
    const int params = ch.WriteParams(settings, 33);
    const int table = ch.WriteKeyTable(newKeys, 0);
    const int end = ch.EndConfig();
    std::vector<uint8_t> readBack(newKeys.size());
    const int reread = ch.ReadKeyTable(readBack);
    ch.SetOpen(false);
    ch.CloseInterfaces();

    std::ostringstream results;
    results << "read " << readBefore << " begin " << begin << " params " << params << " table " << table << " end "
            << end << " reread " << reread;
    Info("write sequence results: " + results.str());
    const bool allOk = readBefore == 1 && begin == 1 && params == 1 && table == 1 && end == 1 && reread == 1;

    std::vector<std::pair<std::string, std::string>> state;
    tool.State("keyboard", state);
    auto field = [&](const std::string& f) {
        for (const auto& [k, v] : state)
            if (k == f) return v;
        return std::string("<missing>");
    };
    const std::string paramHex = field("params");
    // The settings are expected 33 bytes into the firmware's params field, so they span hex
    // characters 66 to 133. That needs at least 134 characters. settings[1] is 0x41 and
    // settings[33] is 0x61.
    const bool paramsLanded = paramHex.size() >= 2 * (33 + 34) && paramHex.substr(2 * 33, 2 * 34) == Hex(settings);
    const bool keysLanded = field("keytable") == Hex(newKeys);
    // Besides the data, the firmware counters must show exactly one begin and one end, no checksum
    // errors, no writes outside a config block, and profile 1 active, as byte 0 of the settings
    // selected.
    const bool clean = field("active-profile") == "1" && field("in-config") == "0" && field("bad-checksums") == "0" &&
                       field("writes-outside-config") == "0" && field("begin-config") == "1" &&
                       field("end-config") == "1";
    Check("write-sequence", allOk && paramsLanded && keysLanded && clean && readBack == newKeys,
          results.str() + (paramsLanded ? "" : ", settings not in firmware") + (keysLanded ? "" : ", key table differs") +
              (clean ? "" : ", firmware counters unexpected") + (readBack == newKeys ? "" : ", read-back differs"));
}

void StepReceiver(const std::shared_ptr<hid::IHidBackend>& backend, Tool& tool, const std::string& receiverPath) {
    channel::CCommandChannel ch(backend);
    if (!ch.OpenInterface(true, receiverPath)) {
        Fail("receiver", "cannot open " + receiverPath);
        return;
    }
    ch.SetOpen(true);
    ch.SetConnectionType(2);
    // The starting values differ from the ones the check expects (0xFF in range, 0 out of range),
    // so a query that never writes its output cannot pass.
    uint8_t link = 0;
    const int query = ch.QueryLink(&link);
    std::array<uint8_t, channel::kDeviceInfoSize> info{};
    const int read = ch.ReadDeviceInfo(info);
    const bool sameInfo = Hex(info) == tool.StateField("mouse-receiver", "info");
    // The tool's answers are ignored here. A reach change that does not happen shows up only in
    // the query results that follow.
    tool.Do("reach mouse-receiver off", "UHID REACH");
    uint8_t linkOff = 0xEE;
    const int queryOff = ch.QueryLink(&linkOff);
    const int readOff = ch.ReadDeviceInfo(info);
    // Reach is restored before the channel is closed, so the receiver answers normally again for
    // the steps after this one.
    tool.Do("reach mouse-receiver on", "UHID REACH");
    ch.SetOpen(false);
    ch.CloseInterfaces();
    std::ostringstream why;
    why << "link " << query << "/" << int(link) << " info " << read << (sameInfo ? "" : " (differs)") << " out of reach "
        << queryOff << "/" << int(linkOff) << " info " << readOff;
    // Out of reach, the link query must still succeed and report 0, while reading the device info
    // must return kResultOutOfReach.
    Check("receiver", query == 1 && link == 0xFF && read == 1 && sameInfo && queryOff == 1 && linkOff == 0 &&
                          readOff == channel::kResultOutOfReach,
          why.str());
}

void StepReportIdSeparation(const std::shared_ptr<hid::IHidBackend>& backend, Tool& tool,
                            const std::string& consumerPath, const std::string& vendorPath) {
    hid::CHidInterface consumer(backend), vendor(backend);
    if (!consumer.Open(consumerPath, true, false, true, false) || !vendor.Open(vendorPath, true, true, true, false)) {
        Fail("report-id-separation", "cannot open both collections of one node");
        return;
    }
    std::array<uint8_t, 64> buf{};
    size_t n = 0;
    // A command reply passes the node: only the vendor reader may see it.
    const auto request = InfoRequest();
    // The reply must reach the vendor reader within 3 s with the request's bytes 0 and 3. A
    // consumer read that fails within 300 ms counts as quiet.
    const bool wrote = vendor.Write(request.data(), request.size(), &n, 1000);
    const bool vendorGot = vendor.Read(buf.data(), buf.size(), &n, 3000) && buf[0] == 0x04 && buf[3] == 0x03;
    const bool consumerQuiet = !consumer.Read(buf.data(), buf.size(), &n, 300);
    // A notification: only the consumer reader may see it, unpacked to its code.
    tool.Do("notify keyboard 401", "UHID NOTIFIED");
    // The notification must arrive with a first byte of 0x03. It is then unpacked, and the last
    // button entry with that first byte supplies the code.
    const bool consumerGot = consumer.Read(buf.data(), buf.size(), &n, 3000) && buf[0] == 0x03;
    uint16_t code = 0;
    if (consumerGot && consumer.UnpackReport(buf.data(), n, hid::ReportType::Input)) {
        for (const auto& e : consumer.DataEntries(hid::ReportType::Input))
            if (e.isButton && e.reportId == 0x03 && !e.usages.empty()) code = e.usages[0];
    }
    // The 0x401 expected for the code has the same digits as the argument of the "notify keyboard
    // 401" command.
    const bool vendorQuiet = !vendor.Read(buf.data(), buf.size(), &n, 300);
    std::ostringstream why;
    why << "write " << wrote << " vendor reply " << vendorGot << " consumer quiet " << consumerQuiet
        << " consumer notification " << consumerGot << " code " << std::hex << code << " vendor quiet " << vendorQuiet;
    Check("report-id-separation", wrote && vendorGot && consumerQuiet && consumerGot && code == 0x401 && vendorQuiet,
          why.str());
}

void StepTimeouts(const std::shared_ptr<hid::IHidBackend>& backend, const std::string& consumerPath,
                  const std::string& vendorPath) {
    hid::CHidInterface vendor(backend);
    if (!vendor.Open(vendorPath, true, true, true, false)) {
        Fail("read-timeout", "cannot open " + vendorPath);
        return;
    }
    std::array<uint8_t, 64> buf{};
    // `n` starts at 99, so the timed-out read's effect on it, if any, is visible in a debugger.
    size_t n = 99;
    const auto t0 = Clock::now();
    const bool got = vendor.Read(buf.data(), buf.size(), &n, 500);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
    // Then the record still works.
    const auto request = InfoRequest();
    size_t w = 0;
    const bool again = vendor.Write(request.data(), request.size(), &w, 1000) &&
                       vendor.Read(buf.data(), buf.size(), &n, 3000) && buf[3] == 0x03;
    // 450 leaves 50 ms of slack under the 500 ms timeout. The exchange that follows shows a
    // timed-out read leaves the interface usable.
    Check("read-timeout", !got && waited >= 450 && again,
          "read " + std::to_string(got) + " after " + std::to_string(waited) + " ms, next exchange " +
              std::to_string(again));

    // Close from another thread wakes a read that would wait forever.
    hid::CHidInterface consumer(backend);
    if (!consumer.Open(consumerPath, true, false, true, false)) {
        Fail("close-wakes-read", "cannot open " + consumerPath);
        return;
    }
    auto reader = std::async(std::launch::async, [&] {
        std::array<uint8_t, 64> b{};
        size_t r = 0;
        return consumer.Read(b.data(), b.size(), &r, hid::kInfiniteTimeout);
    });
    const auto deadline = Clock::now() + 5s;
    while (!consumer.IsReading() && Clock::now() < deadline) std::this_thread::yield();
    consumer.Close();
    const bool returned = reader.wait_for(5s) == std::future_status::ready;
    // The read must both return within 5 s and report failure.
    Check("close-wakes-read", returned && !reader.get(), returned ? "read reported success" : "read still waiting");
}

void StepUnplug(const std::shared_ptr<hid::IHidBackend>& backend, Tool& tool) {
    detection::PresenceList list;
    RecordingListener listener;
    detection::DetectionPass pass(backend, list, listener);
    const int kbVendor = list.IndexOf(detection::kTypeKeyboard, detection::kRoleVendor, 0x379A, 0x0909);
    const int kbConsumer = list.IndexOf(detection::kTypeKeyboard, detection::kRoleConsumer, 0x379A, 0x0909);
    const int rxVendor = list.IndexOf(detection::kTypeMouseReceiver, detection::kRoleVendor, 0x320F, 0x221D);
    const int rxConsumer = list.IndexOf(detection::kTypeMouseReceiver, detection::kRoleConsumer, 0x320F, 0x221D);
    // The indices are turned into sets so arrivals and removals can be compared whatever their
    // order. Repeats are merged in a set, so the removal count is also checked separately below.
    const std::set<size_t> keyboard = {size_t(kbVendor), size_t(kbConsumer)};
    const int headset = list.IndexOf(detection::kTypeHeadset, detection::kRoleVendor, 0x0C76, 0x1630);
    const std::set<size_t> everything = {size_t(kbVendor), size_t(kbConsumer), size_t(rxVendor), size_t(rxConsumer),
                                         size_t(headset)};
    auto set = [](const std::vector<size_t>& v) { return std::set<size_t>(v.begin(), v.end()); };

    const bool arrived = PassUntil(backend, pass, [&] { return set(listener.arrived) == everything; });
    if (!Check("detection-arrival", arrived && listener.removed.empty(),
               std::to_string(listener.arrived.size()) + " arrivals, " + std::to_string(listener.removed.size()) +
                   " removals"))
        return;

    // Arrivals are cleared so that any arrival during the unplug, including the keyboard coming
    // back, fails the "unplug" check.
    listener.arrived.clear();
    // Without a udev daemon in the guest the monitor has to fall back on the
    // kernel's own events. Old events are drained first so only the unplug counts.
    hid::IHidChangeMonitor* monitor = backend->ChangeMonitor();
    // A 0 ms wait returns at once. The loop ends on the first call that reports no pending change.
    while (monitor && monitor->WaitForChange(std::stop_token{}, 0ms)) {
    }
    // A notification reader waits forever; the unplug itself has to end its read.
    hid::CHidInterface waiting(backend);
    // The consumer collection's path is taken from the presence list that the passes above filled.
    const bool waitingOpen = waiting.Open(list.Entry(size_t(kbConsumer)).path, true, false, true, false);
    auto pending = std::async(std::launch::async, [&] {
        std::array<uint8_t, 64> b{};
        size_t r = 0;
        return waitingOpen && waiting.Read(b.data(), b.size(), &r, hid::kInfiniteTimeout);
    });
    if (!tool.Do("unplug keyboard", "UHID UNPLUGGED")) {
        Fail("unplug", "the tool did not destroy the keyboard");
        return;
    }
    Check("change-notification", monitor && monitor->WaitForChange(std::stop_token{}, kKernelSettle),
          monitor ? "no change signalled after the unplug" : "the backend has no change monitor");
    const bool ended = pending.wait_for(kKernelSettle) == std::future_status::ready;
    // Closing wakes a read that is still waiting, as the "close-wakes-read" step showed, so
    // pending.get() below does not block forever.
    if (!ended) waiting.Close();  // so the test can go on
    Check("unplug-ends-read", waitingOpen && ended && !pending.get(),
          !waitingOpen ? "could not open the consumer collection" : ended ? "read reported success" : "read still waiting");
    // Exactly the keyboard's two interfaces must go, each once, while the receiver's entries stay
    // present.
    const bool removed = PassUntil(backend, pass, [&] { return set(listener.removed) == keyboard; });
    const bool receiverKept = list.Entry(size_t(rxVendor)).present && list.Entry(size_t(rxConsumer)).present;
    Check("unplug", removed && listener.removed.size() == 2 && receiverKept && listener.arrived.empty(),
          std::to_string(listener.removed.size()) + " removals, receiver kept " + std::to_string(receiverKept));

    // Removals are cleared so the replug check fails on any removal seen while the keyboard
    // returns.
    listener.removed.clear();
    if (!tool.Do("plug keyboard", "UHID PLUGGED")) {
        Fail("replug", "the tool did not plug the keyboard again");
        return;
    }
    const bool back = PassUntil(backend, pass, [&] { return set(listener.arrived) == keyboard; });
    Check("replug", back && listener.removed.empty(), std::to_string(listener.arrived.size()) + " arrivals");
}

}  // namespace

int main() {
    // Line buffering sends each KTEST line out as soon as it is complete, including lines printed
    // by code that does not flush.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Tool tool;
    // The tool is expected to print "UHID READY" before it accepts any command.
    if (!tool.process.Start({kBin + "pinecrest-uhid"}) ||
        !tool.process.WaitForLine([](const std::string& l) { return l == "UHID READY"; }, kToolAnswer)) {
        Fail("uhid-tool", "did not start");
        // "KTEST DONE" is still printed on an early exit, so the host sees the end of the run and
        // not a silent stop.
        std::printf("KTEST DONE\n");
        return 1;
    }
    // The plugs run in order and stop at the first one that fails.
    const bool plugged = tool.Do("plug keyboard", "UHID PLUGGED") && tool.Do("plug mouse-receiver", "UHID PLUGGED") &&
                         tool.Do("plug headset", "UHID PLUGGED");
    if (!Check("uhid-plug", plugged, "the tool could not create the devices")) {
        std::printf("KTEST DONE\n");
        return 1;
    }

    auto backend = hid::MakeSystemHidBackend();
    std::vector<std::string> paths;
    StepEnumeration(backend, paths);
    const std::string vendorPath = PathWith(paths, "vid_379a&pid_0909&mi_01&col04");
    const std::string consumerPath = PathWith(paths, "vid_379a&pid_0909&mi_01&col03");
    const std::string receiverPath = PathWith(paths, "vid_320f&pid_221d&mi_01&col04");
    // Every step needs the three paths, so when enumeration did not find them all, its own failure
    // is the only one reported.
    if (!vendorPath.empty() && !consumerPath.empty() && !receiverPath.empty()) {
        StepCli(tool);
        StepWriteSequence(backend, tool, vendorPath);
        StepReceiver(backend, tool, receiverPath);
        StepReportIdSeparation(backend, tool, consumerPath, vendorPath);
        StepTimeouts(backend, consumerPath, vendorPath);
        // The unplug step runs last because it removes and replugs the keyboard that the earlier
        // steps use.
        StepUnplug(backend, tool);
    }
    tool.process.Send("quit");
    const bool exited = tool.process.WaitForLine([](const std::string& l) { return l == "UHID EXIT"; }, kToolAnswer)
                            .has_value();
    // The tool must print "UHID EXIT" and then exit with status 0 within 5 s of closing its stdin.
    Check("uhid-exit", exited && tool.process.Finish(5s) == 0, "the tool did not end cleanly");
    std::printf("KTEST DONE failures=%d\n", g_failures);
    return g_failures == 0 ? 0 : 1;
}
