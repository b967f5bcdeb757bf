// Every kind of device write against every fault the simulated devices can
// show, on every interesting packet of the write: a write may only say
// "written" when the firmware's memory holds the data and the device has left
// its configuration state; without a fault it must say "written".
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/devices/data_folders.h"
#include "core/devices/keyboard_device.h"
#include "core/devices/mouse_device.h"
#include "core/devices/mouse_recoil.h"
#include "core/keycodes/key_assignment.h"
#include "core/macros/macro_store.h"
#include "core/platform/clock.h"
#include "sim/sim_hid_bus.h"

namespace pinecrest::devices {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
namespace type = keycodes::assignment_type;

// The three ways the test reaches a device; the receiver target is plugged over the wired mouse's
// firmware.
enum class Target { Keyboard, MouseCable, MouseReceiver };
// The five write kinds; RunNow maps each to a device call and Memory maps each to the firmware
// regions it changes.
enum class Kind { Settings, KeyTable, Macros, Recoil, ProfileSwitch };

// Labels for failure messages; "?" is reached only for a value outside the enumerators.
const char* NameOf(Target t) {
    switch (t) {
        case Target::Keyboard:
            return "keyboard";
        case Target::MouseCable:
            return "mouse on cable";
        case Target::MouseReceiver:
            return "mouse through receiver";
    }
    return "?";
}

const char* NameOf(Kind k) {
    switch (k) {
        case Kind::Settings:
            return "settings";
        case Kind::KeyTable:
            return "key table";
        case Kind::Macros:
            return "macros";
        case Kind::Recoil:
            return "recoil";
        case Kind::ProfileSwitch:
            return "profile switch";
    }
    return "?";
}

// One fault to inject: either a packet fault applied to a single packet, or one of the two
// whole-device faults marked by the flags.
struct Fault {
    const char* name;
    sim::SimFaults faults;  // applied to one packet (firstPacket is set per case)
    bool unplugAfter = false;  // the device is unplugged after that many packets instead
    bool outOfReach = false;   // the receiver cannot reach the mouse (receiver only)
};

// Builds ten faults: eight start from default SimFaults with one field changed, and the unplug and
// out-of-reach entries carry only their flag.
std::vector<Fault> Faults() {
    std::vector<Fault> all;
    auto add = [&](const char* name, auto change) {
        Fault f{name, {}};
        change(f.faults);
        all.push_back(f);
    };
    add("no reply", [](sim::SimFaults& f) { f.noReply = true; });
    // The clock moves 50 ms whenever something sleeps, so the 300 ms and 12000 ms delays pass at
    // once; only the 300 ms one must still end written.
    add("late reply within the time-out", [](sim::SimFaults& f) { f.replyDelayMs = 300; });
    add("reply after the time-out", [](sim::SimFaults& f) { f.replyDelayMs = 12000; });
    add("status 0xFF", [](sim::SimFaults& f) { f.replyStatus = 0xFF; });
    add("status 0xFE", [](sim::SimFaults& f) { f.replyStatus = 0xFE; });
    add("wrong echo", [](sim::SimFaults& f) { f.wrongEcho = true; });
    add("write fails", [](sim::SimFaults& f) { f.writeFails = true; });
    add("write times out", [](sim::SimFaults& f) { f.writeTimesOut = true; });
    Fault unplug{"unplugged after N packets", {}};
    unplug.unplugAfter = true;
    all.push_back(unplug);
    Fault away{"out of reach", {}};
    away.outOfReach = true;
    all.push_back(away);
    return all;
}

// One device on its own simulated bus, files in a scratch folder, and a
// manual clock for the channel and the bus that moves on whenever somebody
// waits on it, so time-outs pass at once.
class Rig {
public:
    Rig(Target target, const fs::path& scratch) : target_(target), scratch_(scratch) {
        bus_ = std::make_shared<sim::SimHidBus>(clock_);
        // The keyboard is plugged wired. For the mouse the wired device is plugged first, and the
        // receiver target then plugs a receiver over that same firmware and talks through it.
        if (target == Target::Keyboard) {
            id_ = bus_->Plug(sim::SimDeviceKind::KeyboardWired);
            device_ = std::make_unique<CUlviraKeyboardDevice>(Environment(), 7);
            EXPECT_TRUE(device_->DefineFromTables(1));
        } else {
            const sim::SimDeviceId wired = bus_->Plug(sim::SimDeviceKind::MouseWired);
            id_ = target == Target::MouseCable ? wired
                                               : bus_->Plug(sim::SimDeviceKind::MouseReceiver, bus_->Firmware(wired));
            device_ = std::make_unique<CUlviraMouseDevice>(Environment(), 7);
            EXPECT_TRUE(device_->DefineFromTables(0));
        }
    }
    // The device goes first, while the bus and the clocks it was given pointers to in Environment
    // still exist.
    ~Rig() { device_.reset(); }

    // Runs `work` on a thread while moving the clock on for every waiter.
    void Drive(const std::function<void()>& work) {
        // The worker's captured references stay valid because the jthread joins at the end of
        // Drive, after done is set.
        std::atomic<bool> done{false};
        std::jthread worker([&] {
            work();
            done.store(true);
        });
        while (!done.load()) {
            // Only clock_ moves, by 50 ms each time a sleeper is seen; with nobody waiting the
            // loop naps for 20 microseconds, so time passes only while the work waits on it.
            if (clock_.Sleepers() > 0) clock_.Advance(50ms);
            else std::this_thread::sleep_for(20us);
        }
    }

    void Open() {
        // The receiver target opens its command path as wireless. The mouse goes through
        // UseCommandInterface, while the keyboard opens and then calls OnOpened, both inside Drive
        // so any wait on clock_ is moved past.
        const bool wireless = target_ == Target::MouseReceiver;
        Drive([&] {
            if (auto* mouse = Mouse()) {
                EXPECT_TRUE(mouse->UseCommandInterface(bus_->CommandPath(id_), wireless));
            } else {
                EXPECT_TRUE(device_->OpenCommandInterface(bus_->CommandPath(id_), wireless));
                device_->OnOpened();
            }
        });
    }

    // Macro files, recoil files and profile changes that make every write
    // carry data the device does not hold yet.
    void Prepare() {
        const fs::path folder = device_->DataFolder();
        macros::MacroStore store(folder);
        store.LoadMacroList();
        // Two macros of twelve events each, with the third field true on even events and the last
        // counting up from 20, give macro memory content to write.
        for (size_t m = 0; m < 2; ++m) {
            const auto index = store.AddMacro();
            ASSERT_TRUE(index.has_value());
            std::vector<macros::MacroEvent> events;
            for (int e = 0; e < 12; ++e)
                events.push_back({macros::event_type::kKey, 4 + e, e % 2 == 0, static_cast<uint16_t>(20 + e)});
            ASSERT_EQ(store.SaveMacro(*index, events), macros::SaveResult::Saved);
        }
        if (auto* mouse = Mouse()) {
            // Four recoil patterns of 3 to 6 events, one per pattern index.
            for (size_t p = 0; p < 4; ++p)
                ASSERT_TRUE(SaveRecoilPattern(folder, p, std::vector<macros::MacroEvent>(3 + p, {1, 5, true, 9})));
            auto keys = mouse->GetKeyList();
            ASSERT_GE(keys.size(), 4u);
            // Pointing two keys at macros 1 and 0 and changing red and blue leaves every kind of
            // write with data the firmware lacks, which the clean run asserts.
            keys[3].assignment = {type::kMacroMode, 1, 0};
            keys[2].assignment = {type::kMacroMode, 0, 0};
            mouse->SetKeyList(keys);
            profiles::LightInfo light = mouse->Profile().GetLightInfo();
            light.Red = 0x5A;
            light.Blue = 0x21;
            mouse->Profile().SetLightInfo(light);
            mouse->SaveProfileData();
        } else {
            auto* keyboard = Keyboard();
            auto keys = keyboard->GetKeyList();
            ASSERT_GE(keys.size(), 100u);
            keys[10].assignment = {type::kMacroMode, 1, 0};
            keys[90].assignment = {type::kMacroMode, 0, 0};
            keyboard->SetKeyList(keys);
            // The keyboard gets the colour change both in its lighting settings and in the
            // profile.
            LightingSettings s = keyboard->GetLightingSettings();
            s.red = 0x5A;
            s.blue = 0x21;
            keyboard->SetLightingSettings(s);
            profiles::LightInfo light = keyboard->Profile().GetLightInfo();
            light.Red = 0x5A;
            light.Blue = 0x21;
            keyboard->Profile().SetLightInfo(light);
            keyboard->SaveProfileData();
        }
    }

    WriteResult Run(Kind kind) {
        // Stays NotSent unless the work in Drive replaces it.
        WriteResult result = WriteResult::NotSent();
        Drive([&] { result = RunNow(kind); });
        return result;
    }

    // What the firmware holds of the regions `kind` writes.
    std::vector<uint8_t> Memory(Kind kind) const {
        const auto& fw = *bus_->Firmware(id_);
        switch (kind) {
            case Kind::Settings:
                return fw.Parameters();
            case Kind::KeyTable:
                return fw.KeyTable();
            case Kind::Macros:
                return fw.MacroMemory();
            case Kind::Recoil:
                return fw.RecoilMemory();
            // A profile switch may touch all three regions, so their bytes are compared as one
            // vector: parameters, then key table, then macro memory.
            case Kind::ProfileSwitch: {
                std::vector<uint8_t> all = fw.Parameters();
                for (const auto& part : {fw.KeyTable(), fw.MacroMemory()}) all.insert(all.end(), part.begin(), part.end());
                return all;
            }
        }
        return {};
    }
    bool InConfig() const { return bus_->Firmware(id_)->InConfig(); }
    uint32_t CommandPackets() const {
        uint32_t n = 0;
        const std::string path = bus_->CommandPath(id_);
        // Counts only host-to-device records on this device's command path; the fault positions
        // are chosen from this count.
        for (const auto& r : bus_->Traffic())
            if (r.direction == sim::TrafficDirection::HostToDevice && r.path == path) ++n;
        return n;
    }
    void ClearTraffic() { bus_->ClearTraffic(); }
    void SetFaults(const sim::SimFaults& f) { bus_->SetFaults(id_, f); }
    void SetReachable(bool reachable) { bus_->SetReachable(id_, reachable); }

private:
    DeviceEnvironment Environment() {
        DeviceEnvironment env;
        env.backend = bus_;
        // The lighting thread gets workerClock_, which nothing advances, and the channel gets
        // clock_, which Drive moves; user data goes under the scratch folder.
        env.workerClock = &workerClock_;
        env.channelClock = &clock_;
        env.roots = DataRoots{scratch_ / "user", ProgramFolder() / kDefaultDataFolderName};
        return env;
    }
    CUlviraKeyboardDevice* Keyboard() { return dynamic_cast<CUlviraKeyboardDevice*>(device_.get()); }
    CUlviraMouseDevice* Mouse() { return dynamic_cast<CUlviraMouseDevice*>(device_.get()); }

    WriteResult RunNow(Kind kind) {
        switch (kind) {
            case Kind::Settings:
                return device_->WriteSettings(0, 0);
            case Kind::KeyTable:
                return device_->WriteCurrentKeyTable(0);
            case Kind::Macros:
                // Recoil goes straight to Mouse(); the combination list leaves the keyboard out of
                // it.
                if (auto* keyboard = Keyboard()) return keyboard->WriteMacros(keyboard->MacrosInUse());
                return Mouse()->WriteMacros(Mouse()->MacrosInUse());
            case Kind::Recoil:
                return Mouse()->WriteRecoil();
            case Kind::ProfileSwitch:
                if (auto* keyboard = Keyboard()) return keyboard->SwitchProfile(0);
                // The profile is loaded into the pages before the mouse writes it to the device.
                device_->LoadProfileToPages();
                return Mouse()->WriteProfileToDevice();
        }
        return WriteResult::NotSent();
    }

    Target target_;
    fs::path scratch_;
    ManualClock clock_;
    ManualClock workerClock_;  // never moved: the lighting thread just waits
    std::shared_ptr<sim::SimHidBus> bus_;
    sim::SimDeviceId id_ = sim::kNoSimDevice;
    std::unique_ptr<CUlviraUSBDevice> device_;
};

class WriteFaults : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // Two random numbers name a fresh temporary folder per test, so runs do not see each
        // other's files.
        scratch_ = fs::temp_directory_path() / ("pinecrest_write_faults_" + std::to_string(rd()) + std::to_string(rd()));
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing in TearDown.
        fs::remove_all(scratch_, ec);
    }
    // Each rig gets its own numbered subfolder, so macro and recoil files from one case never
    // reach the next.
    fs::path Folder() { return scratch_ / std::to_string(cases_++); }

    fs::path scratch_;
    int cases_ = 0;
};

TEST_F(WriteFaults, WrittenOnlyWhenTheFirmwareHoldsTheData) {
    struct Combination {
        Target target;
        Kind kind;
    };
    // Three targets times five kinds, minus keyboard recoil, gives 14 combinations.
    std::vector<Combination> combinations;
    for (Target t : {Target::Keyboard, Target::MouseCable, Target::MouseReceiver}) {
        for (Kind k : {Kind::Settings, Kind::KeyTable, Kind::Macros, Kind::Recoil, Kind::ProfileSwitch}) {
            if (k == Kind::Recoil && t == Target::Keyboard) continue;  // only the mouse has recoil memory
            combinations.push_back({t, k});
        }
    }

    for (const Combination& c : combinations) {
        // The clean write: what the firmware holds afterwards is the data, and
        // how many packets it takes tells where the faults can hit.
        std::vector<uint8_t> before, wanted;
        uint32_t packets = 0;
        {
            Rig rig(c.target, Folder());
            rig.Open();
            rig.Prepare();
            before = rig.Memory(c.kind);
            rig.ClearTraffic();
            const WriteResult clean = rig.Run(c.kind);
            ASSERT_TRUE(clean.IsWritten()) << NameOf(c.target) << " " << NameOf(c.kind) << ": "
                                           << WriteStatusName(clean.Status()) << " " << clean.Code();
            wanted = rig.Memory(c.kind);
            packets = rig.CommandPackets();
            // A clean write that left memory unchanged could not tell a lost write from a kept
            // one, so the case stops here.
            ASSERT_NE(before, wanted) << NameOf(c.target) << " " << NameOf(c.kind) << " changes nothing";
            ASSERT_FALSE(rig.InConfig());
        }
        // The first packets, one in the middle and the last ones (EndConfig).
        std::set<uint32_t> hits{0, 1, packets / 2, packets - 2, packets - 1};

        for (const Fault& fault : Faults()) {
            if (fault.outOfReach && c.target != Target::MouseReceiver) continue;
            for (uint32_t hit : hits) {
                if (hit >= packets) continue;
                // Reachability is not tied to a packet, so out-of-reach runs once, at hit 0.
                if (fault.outOfReach && hit > 0) break;
                std::ostringstream where;
                where << NameOf(c.target) << ", " << NameOf(c.kind) << ", " << fault.name << " at packet " << hit << " of "
                      << packets;
                SCOPED_TRACE(where.str());
                // A fresh rig and folder for each case, so no fault or file carries over.
                Rig rig(c.target, Folder());
                rig.Open();
                rig.Prepare();
                sim::SimFaults faults = fault.faults;
                faults.firstPacket = hit;
                faults.packetCount = 1;
                // Unplugging replaces the packet fault entirely: the device goes away after hit
                // packets.
                if (fault.unplugAfter) faults = sim::SimFaults{.unplugAfterPackets = static_cast<int>(hit)};
                if (fault.outOfReach) rig.SetReachable(false);
                else rig.SetFaults(faults);

                const WriteResult result = rig.Run(c.kind);
                const bool holds = rig.Memory(c.kind) == wanted;
                // Only a written result is checked against memory; a failure status may leave the
                // firmware partly updated.
                if (result.IsWritten()) {
                    EXPECT_TRUE(holds) << "reported written, but the data is not in the device";
                    EXPECT_FALSE(rig.InConfig()) << "reported written, but the device stays in its configuration state";
                }
                // Faults that lose nothing must not turn into failures.
                if (std::string(fault.name) == "late reply within the time-out") {
                    EXPECT_TRUE(result.IsWritten()) << WriteStatusName(result.Status()) << " " << result.Code();
                }
                if (fault.outOfReach) {
                    EXPECT_EQ(result.Status(), WriteStatus::OutOfReach);
                }
            }
        }
    }
}

}  // namespace
}  // namespace pinecrest::devices
