// The device verbs on the simulated bus: after every write verb the simulated
// firmware holds what the verb says, every read verb's JSON is checked, and
// bad input changes nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <array>
#include <sstream>

#include <json/reader.h>

#include "cli/cli_app.h"
#include "cli/running_application.h"
#include "sim/command_packet.h"
#include "sim/sim_hid_bus.h"

namespace pinecrest::cli {
namespace {

namespace fs = std::filesystem;

struct VerbRun {
    int code;
    std::string out, err;
};

// Each test gets a fresh scratch directory and a simulated bus with one wired keyboard and one
// wired mouse. The environment sends the tool's data, temporary files and instance name into that
// scratch directory.
class CliVerbsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps separate test processes apart, and remove_all first clears anything
        // left under the same name.
        scratch_ = fs::temp_directory_path() / ("cli_verbs_" + std::to_string(::getpid()));
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
        // The tool keeps the application's files: here, a scratch home.
        setenv("XDG_DATA_HOME", (scratch_ / "data").c_str(), 1);
        setenv("TMPDIR", scratch_.c_str(), 1);
        setenv("PINECREST_INSTANCE_NAME", "cli-verbs-test", 1);
        bus_ = std::make_shared<sim::SimHidBus>();
        keyboard_ = bus_->Plug(sim::SimDeviceKind::KeyboardWired);
        mouse_ = bus_->Plug(sim::SimDeviceKind::MouseWired);
    }
    void TearDown() override {
        bus_.reset();
        fs::remove_all(scratch_);
        // Only TMPDIR is unset; XDG_DATA_HOME and the instance name stay set for the rest of the
        // process.
        unsetenv("TMPDIR");
    }

    // Parsed like the command line; `simulated` as --simulate would leave it.
    VerbRun RunVerb(std::vector<std::string> argv, bool simulated = true) {
        std::ostringstream out, err;
        CliOptions options;
        if (!ParseArguments(argv, options, err)) return {kExitUsage, out.str(), err.str()};
        // The backend chosen during parsing is overwritten, so --simulate need not appear in argv
        // to reach the simulated bus.
        options.backend = simulated ? BackendChoice::Simulated : BackendChoice::System;
        const int code = RunCommand(options, bus_, out, err);
        return {code, out.str(), err.str()};
    }
    Json::Value ReadJson(std::vector<std::string> argv) {
        // --json goes in front of the verb, the way a user would write it.
        argv.insert(argv.begin(), "--json");
        const VerbRun r = RunVerb(argv);
        // This uses EXPECT rather than ASSERT, so the caller still gets a Json::Value to inspect
        // when the verb fails, empty if the output did not parse.
        EXPECT_EQ(r.code, kExitOk) << r.err;
        Json::Value doc;
        std::istringstream in(r.out);
        std::string errors;
        EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &doc, &errors)) << r.out;
        return doc;
    }
    uint32_t SettingsWrites(sim::SimDeviceId id) const {
        // This counts kWriteParams commands received by the simulated firmware. Tests compare the
        // count before and after a verb to show whether it wrote settings.
        return bus_->Firmware(id)->CommandCount(sim::command::kWriteParams);
    }

    fs::path scratch_;
    std::shared_ptr<sim::SimHidBus> bus_;
    sim::SimDeviceId keyboard_{}, mouse_{};
};

TEST_F(CliVerbsTest, ProfilesListExportImportAndSwitchReachTheDevice) {
    Json::Value list = ReadJson({"profiles", "keyboard"});
    ASSERT_EQ(list["profiles"].size(), 1u);
    // A fresh keyboard has one profile, and selected counts profiles from 1.
    EXPECT_EQ(list["selected"].asInt(), 1);
    EXPECT_EQ(list["device"].asString(), "keyboard");

    const fs::path exported = scratch_ / "Game.json";
    ASSERT_EQ(RunVerb({"profiles", "keyboard", "export", exported.string()}).code, kExitOk);
    ASSERT_TRUE(fs::exists(exported));
    // A keyboard profile is no mouse profile: refused, the mouse keeps one.
    const VerbRun wrongFamily = RunVerb({"profiles", "mouse", "import", exported.string()});
    EXPECT_EQ(wrongFamily.code, kExitUsage);
    EXPECT_NE(wrongFamily.err.find("is not a mouse profile"), std::string::npos) << wrongFamily.err;
    EXPECT_EQ(ReadJson({"profiles", "mouse"})["profiles"].size(), 1u);

    ASSERT_EQ(RunVerb({"profiles", "keyboard", "import", exported.string()}).code, kExitOk);
    list = ReadJson({"profiles", "keyboard"});
    ASSERT_EQ(list["profiles"].size(), 2u);
    // The import is appended as the second entry and named "Game", matching the exported file's
    // stem.
    EXPECT_EQ(list["profiles"][1]["name"].asString(), "Game");

    const uint32_t before = SettingsWrites(keyboard_);
    // switch takes the 1-based number the list shows, and it must send at least one settings write
    // to the device.
    const VerbRun switched = RunVerb({"profiles", "keyboard", "switch", "2"});
    ASSERT_EQ(switched.code, kExitOk) << switched.err;
    EXPECT_GT(SettingsWrites(keyboard_), before);
    EXPECT_EQ(ReadJson({"profiles", "keyboard"})["selected"].asInt(), 2);
}

TEST_F(CliVerbsTest, DpiStageAndValueAreWrittenToTheMouse) {
    // stage and set in one call: stage 3 is made active and given 1600.
    const VerbRun r = RunVerb({"dpi", "mouse", "stage", "3", "set", "1600"});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    const std::vector<uint8_t> block = bus_->Firmware(mouse_)->Parameters();
    ASSERT_GT(block.size(), 12u);
    EXPECT_EQ(block[12], 2) << "the third stage is the active one on the mouse";

    const Json::Value dpi = ReadJson({"dpi", "mouse"});
    EXPECT_EQ(dpi["active"].asInt(), 3);
    // JSON stage numbers are 1-based, so stage 3 is index 2 of the five listed stages.
    ASSERT_EQ(dpi["stages"].size(), 5u);
    EXPECT_EQ(dpi["stages"][2]["dpi"].asInt(), 1600);
    EXPECT_TRUE(dpi["stages"][2]["enabled"].asBool());
}

// Offset of the first slot holding `code` in a key table read from the device.
std::optional<size_t> SlotOf(const std::vector<uint8_t>& table, std::array<uint8_t, 3> code) {
    // The table is read in 3-byte slots and a trailing partial slot is ignored. The first match
    // wins, so a code that appears twice resolves to the lower slot.
    for (size_t at = 0; at + 3 <= table.size(); at += 3) {
        if (table[at] == code[0] && table[at + 1] == code[1] && table[at + 2] == code[2]) return at;
    }
    return std::nullopt;
}

TEST_F(CliVerbsTest, KeyAssignmentsReachTheDeviceKeyTable) {
    struct Case {
        const char* device;
        const char* key;
        const char* assignment;
        std::array<uint8_t, 3> factory;  // what the key sends before
        std::array<uint8_t, 3> written;  // what the device's table holds after
    };
    // The mouse cases cover both a keyboard combination and a DPI action on a mouse button, so
    // assignments are not limited to the device's own kind of key.
    const Case cases[] = {
        {"keyboard", "a", "ctrl+b", {0x20, 0x00, 0x04}, {0x20, 0x01, 0x05}},
        {"keyboard", "F5", "media:mute", {0x20, 0x00, 0x3E}, {0x30, 0xE2, 0x00}},
        {"keyboard", "capslock", "none", {0x20, 0x00, 0x39}, {0x00, 0x00, 0x00}},
        {"mouse", "forward", "shift+alt+f4", {0x10, 0x10, 0x00}, {0x20, 0x06, 0x3D}},
        {"mouse", "back", "dpi:cycle", {0x10, 0x08, 0x00}, {0x13, 0x03, 0x00}},
    };
    for (const Case& c : cases) {
        const sim::SimDeviceId id = std::string(c.device) == "mouse" ? mouse_ : keyboard_;
        // The slot is found by its factory code before the write, because the write replaces that
        // code.
        const std::optional<size_t> slot = SlotOf(bus_->Firmware(id)->KeyTable(), c.factory);
        ASSERT_TRUE(slot) << c.key;
        const VerbRun r = RunVerb({"key", c.device, c.key, c.assignment});
        ASSERT_EQ(r.code, kExitOk) << c.key << ": " << r.err;
        const std::vector<uint8_t> table = bus_->Firmware(id)->KeyTable();
        // Only the three bytes of that one slot are compared; the rest of the table is not checked
        // here.
        EXPECT_EQ(std::vector<uint8_t>(table.begin() + *slot, table.begin() + *slot + 3),
                  std::vector<uint8_t>(c.written.begin(), c.written.end()))
            << c.key;
    }
    // Read back as the words it was given, with the factory meaning beside it.
    const Json::Value key = ReadJson({"key", "keyboard", "a"});
    ASSERT_EQ(key["keys"].size(), 1u);
    EXPECT_EQ(key["keys"][0]["assignment"].asString(), "ctrl+b");
    EXPECT_EQ(key["keys"][0]["default"].asString(), "a");
    // "default" gives the key its factory function again.
    const VerbRun back = RunVerb({"key", "keyboard", "a", "default"});
    ASSERT_EQ(back.code, kExitOk) << back.err;
    EXPECT_EQ(ReadJson({"key", "keyboard", "a"})["keys"][0]["assignment"].asString(), "a");
    // Without a key name every key of the device is listed, eleven for the simulated mouse.
    EXPECT_EQ(ReadJson({"key", "mouse"})["keys"].size(), 11u);
}

TEST_F(CliVerbsTest, KeyVerbRefusesWhatWouldBreakTheDevice) {
    struct Case {
        std::vector<std::string> argv;
        const char* message;
    };
    const Case cases[] = {
        {{"key", "mouse", "left", "mouse:right"}, "only left button"},
        {{"key", "keyboard", "nokey", "a"}, "has no key \"nokey\""},
        {{"key", "keyboard", "a", "ctrl+"}, "ends without a key"},
        {{"key", "keyboard", "a", "hyper+b"}, "is not a modifier"},
        {{"key", "keyboard", "a", "dpi:up"}, "no DPI actions"},
        {{"key", "keyboard", "a", "macro:Missing"}, "no macro called"},
        {{"key", "mouse", "back", "gun:5"}, "gun: takes 1 to 4"},
        {{"key", "mousepad", "a", "b"}, "no mousepad found"},
        {{"key", "headset", "a", "b"}, "no headset found"},
    };
    // Both tables are captured once, and after all the refused cases each must be unchanged byte
    // for byte.
    const std::vector<uint8_t> keyboardTable = bus_->Firmware(keyboard_)->KeyTable();
    const std::vector<uint8_t> mouseTable = bus_->Firmware(mouse_)->KeyTable();
    for (const Case& c : cases) {
        const VerbRun r = RunVerb(c.argv);
        EXPECT_NE(r.code, kExitOk) << ::testing::PrintToString(c.argv);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Each refusal is exactly one line on standard error.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_EQ(bus_->Firmware(keyboard_)->KeyTable(), keyboardTable);
    EXPECT_EQ(bus_->Firmware(mouse_)->KeyTable(), mouseTable);
}

TEST_F(CliVerbsTest, LightingChangesReachTheSettingsBlock) {
    // Bytes of the active profile's settings block the lighting lives in.
    constexpr size_t kMode = 1, kBrightness = 2, kRed = 6, kGreen = 7, kBlue = 8;
    struct Case {
        const char* device;
        std::vector<std::string> change;
        uint8_t mode, brightness;
        std::array<uint8_t, 3> colour;
    };
    // The cases run in order on the same devices. The second keyboard case gives no brightness, so
    // the 3 from the first case stays. Mode 6 by number lands where "breathing" by name did, and
    // colour accepts a leading # and mixed-case hex.
    const Case cases[] = {
        {"keyboard", {"mode", "breathing", "brightness", "3", "colour", "FF8000"}, 6, 3, {0xFF, 0x80, 0x00}},
        {"keyboard", {"colour", "#0a0B0c", "mode", "6"}, 6, 3, {0x0A, 0x0B, 0x0C}},
        {"mouse", {"mode", "2", "brightness", "1", "speed", "4", "colour", "00ff00"}, 2, 1, {0x00, 0xFF, 0x00}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {"lighting", c.device};
        argv.insert(argv.end(), c.change.begin(), c.change.end());
        const VerbRun r = RunVerb(argv);
        ASSERT_EQ(r.code, kExitOk) << ::testing::PrintToString(argv) << r.err;
        const std::vector<uint8_t> block =
            bus_->Firmware(std::string(c.device) == "mouse" ? mouse_ : keyboard_)->Parameters();
        EXPECT_EQ(block.at(kMode), c.mode) << c.device;
        EXPECT_EQ(block.at(kBrightness), c.brightness) << c.device;
        EXPECT_EQ((std::array{block.at(kRed), block.at(kGreen), block.at(kBlue)}), c.colour) << c.device;
    }
    const Json::Value lighting = ReadJson({"lighting", "mouse"});
    // The read-back reflects the last mouse case: mode 2, speed 4, and the colour as upper-case
    // hex without #.
    EXPECT_EQ(lighting["mode"].asInt(), 2);
    EXPECT_EQ(lighting["speed"].asInt(), 4);
    EXPECT_EQ(lighting["colour"].asString(), "00FF00");
    EXPECT_GT(lighting["modes"].size(), 1u);

    struct Bad {
        std::vector<std::string> argv;
        const char* message;
    };
    // Naming an option twice is refused even when both values are valid, and so is an option with
    // no value after it.
    const Bad bad[] = {
        {{"lighting", "keyboard", "mode", "playback"}, "offers no mode \"playback\""},  // hidden on the page
        {{"lighting", "keyboard", "mode", "999"}, "offers no mode"},
        {{"lighting", "keyboard", "brightness", "5"}, "brightness is 0 to 4"},
        {{"lighting", "keyboard", "speed", "9"}, "speed is 0 to 4"},
        {{"lighting", "keyboard", "colour", "12345G"}, "six hex digits"},
        {{"lighting", "keyboard", "mode", "wave", "mode", "static"}, "each once"},
        {{"lighting", "keyboard", "brightness"}, "needs a value"},
    };
    // Snapshot taken before the bad cases: neither the settings block nor the write count may
    // change.
    const std::vector<uint8_t> before = bus_->Firmware(keyboard_)->Parameters();
    const uint32_t writes = SettingsWrites(keyboard_);
    for (const Bad& b : bad) {
        const VerbRun r = RunVerb(b.argv);
        EXPECT_EQ(r.code, kExitUsage) << ::testing::PrintToString(b.argv);
        EXPECT_NE(r.err.find(b.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(bus_->Firmware(keyboard_)->Parameters(), before);
    EXPECT_EQ(SettingsWrites(keyboard_), writes);
}

TEST_F(CliVerbsTest, BadInputIsOneLineAndWritesNothing) {
    struct Case {
        std::vector<std::string> argv;
        int code;
        const char* message;
    };
    // "1x" is refused rather than read as 1. A mousepad gives kExitNoDevice rather than a usage
    // error, unlike the unknown "toaster".
    const Case cases[] = {
        {{"profiles", "toaster"}, kExitUsage, "unknown device"},
        {{"profiles", "keyboard", "switch", "9"}, kExitUsage, "no profile 9"},
        {{"profiles", "keyboard", "switch", "1x"}, kExitUsage, "no profile 1x"},
        {{"profiles", "keyboard", "import", "/nonexistent/file.json"}, kExitUsage, "cannot read"},
        {{"profiles", "keyboard", "rename"}, kExitUsage, "expected"},
        {{"dpi", "mouse", "set", "99999"}, kExitUsage, "is not a DPI this mouse has"},
        {{"dpi", "mouse", "stage", "0"}, kExitUsage, "no stage 0"},
        {{"dpi", "mouse", "stage"}, kExitUsage, "needs a value"},
        {{"dpi", "keyboard"}, kExitUsage, "has no DPI stages"},
        {{"macros", "keyboard", "export", "Missing", "x.mac"}, kExitUsage, "has no macro"},
        {{"macros", "mousepad"}, kExitNoDevice, "no mousepad found"},
    };
    const uint32_t keyboardWrites = SettingsWrites(keyboard_);
    const uint32_t mouseWrites = SettingsWrites(mouse_);
    for (const Case& c : cases) {
        const VerbRun r = RunVerb(c.argv);
        EXPECT_EQ(r.code, c.code) << ::testing::PrintToString(c.argv);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_EQ(SettingsWrites(keyboard_), keyboardWrites);
    EXPECT_EQ(SettingsWrites(mouse_), mouseWrites);
}

TEST_F(CliVerbsTest, MacrosListsAndRefusesAFileThatIsNoMacro) {
    const Json::Value macros = ReadJson({"macros", "keyboard"});
    // An empty macro list is still an array, not null.
    EXPECT_TRUE(macros["macros"].isArray());
    EXPECT_EQ(macros["macros"].size(), 0u);
    const fs::path junk = scratch_ / "junk.mac";
    std::ofstream(junk) << "not a macro";
    // A file holding arbitrary text is refused as a usage error, and the list stays empty
    // afterwards.
    EXPECT_EQ(RunVerb({"macros", "keyboard", "import", junk.string()}).code, kExitUsage);
    EXPECT_EQ(ReadJson({"macros", "keyboard"})["macros"].size(), 0u);
}

TEST_F(CliVerbsTest, WhileTheApplicationRunsOnlyReadsGoToRealDevices) {
    // The application's single-instance lock, held by a live process (this one).
    std::ofstream(ApplicationLockPath()) << ::getpid() << "\npinecrest\nhost\n";
    ASSERT_TRUE(RunningApplicationPid().has_value());

    const uint32_t before = SettingsWrites(mouse_);
    // The system backend is chosen so that the running-application check applies. The write is
    // refused before any settings write, while the plain read below still succeeds.
    const VerbRun write = RunVerb({"dpi", "mouse", "stage", "2"}, /*simulated=*/false);
    EXPECT_EQ(write.code, kExitApplicationRunning);
    EXPECT_NE(write.err.find("application is running"), std::string::npos) << write.err;
    EXPECT_EQ(SettingsWrites(mouse_), before);
    EXPECT_EQ(RunVerb({"dpi", "mouse"}, /*simulated=*/false).code, kExitOk);

    // A lock left by a process that is gone does not count.
    std::ofstream(ApplicationLockPath()) << 999999999 << "\n";
    EXPECT_FALSE(RunningApplicationPid().has_value());
}

}  // namespace
}  // namespace pinecrest::cli
