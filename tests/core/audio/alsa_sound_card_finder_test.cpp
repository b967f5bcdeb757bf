// Finding the headset's sound card in a sysfs tree laid out as the kernel lays
// out USB sound cards: /sys/class/sound/cardN/device points into the USB
// device's interface, whose parent holds idVendor and idProduct.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/audio/alsa/sound_card_finder.h"

namespace pinecrest::audio::alsa {
namespace {

namespace fs = std::filesystem;

class SoundCardFinder : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(::testing::TempDir()) / ("sysfs_" + std::to_string(::getpid()) + "_" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "class" / "sound");
    }
    void TearDown() override { fs::remove_all(root); }

    static void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // A USB device with its audio interface, and card `n` on it.
    void UsbCard(int n, const std::string& port, const std::string& vid, const std::string& pid,
                 const std::string& id) {
        const fs::path usb = root / "devices" / "pci0000:00" / "usb1" / port;
        const fs::path interface = usb / (port + ":1.0");
        Write(usb / "idVendor", vid + "\n");
        Write(usb / "idProduct", pid + "\n");
        fs::create_directories(interface / "sound" / ("card" + std::to_string(n)));
        Card(n, interface, id);
    }
    void Card(int n, const fs::path& device, const std::string& id) {
        const fs::path card = root / "class" / "sound" / ("card" + std::to_string(n));
        fs::create_directories(card);
        Write(card / "id", id + "\n");
        fs::create_directory_symlink(device, card / "device");
    }

    fs::path root;
};

TEST_F(SoundCardFinder, FindsTheCardOfTheUsbDeviceWithTheseIds) {
    // A platform card (no USB IDs above it), another USB card, the headset.
    fs::create_directories(root / "devices" / "platform" / "snd_dummy.0");
    Card(0, root / "devices" / "platform" / "snd_dummy.0", "Dummy");
    UsbCard(1, "1-2", "046d", "0a44", "Headset");
    UsbCard(2, "1-3", "0c76", "1630", "Device");
    fs::create_directories(root / "class" / "sound" / "controlC2");  // not a card

    EXPECT_EQ(FindCardByUsbId(root, 0x0C76, 0x1630), 2);
    EXPECT_EQ(FindCardByUsbId(root, 0x046D, 0x0A44), 1);
    EXPECT_EQ(FindCardByUsbId(root, 0x0C76, 0x1631), std::nullopt);
}

TEST_F(SoundCardFinder, LowestCardNumberWinsWhateverTheDirectoryOrder) {
    UsbCard(10, "1-4", "0c76", "1630", "Device_1");
    UsbCard(3, "1-5", "0c76", "1630", "Device");
    EXPECT_EQ(FindCardByUsbId(root, 0x0C76, 0x1630), 3);
}

TEST_F(SoundCardFinder, FindsACardByItsAlsaId) {
    fs::create_directories(root / "devices" / "platform" / "snd_dummy.0");
    Card(0, root / "devices" / "platform" / "snd_dummy.0", "Dummy");
    UsbCard(1, "1-2", "0c76", "1630", "Device");
    EXPECT_EQ(FindCardById(root, "Dummy"), 0);
    EXPECT_EQ(FindCardById(root, "Device"), 1);
    EXPECT_EQ(FindCardById(root, "dummy"), std::nullopt);
    EXPECT_EQ(FindCardById(root, ""), std::nullopt);
}

TEST_F(SoundCardFinder, BrokenEntriesAreSkipped) {
    // IDs that are not hex, a dangling device link, no sound class at all.
    UsbCard(0, "1-2", "0c76zz", "1630", "Bad");
    const fs::path card1 = root / "class" / "sound" / "card1";
    fs::create_directories(card1);
    fs::create_directory_symlink(root / "nowhere", card1 / "device");
    UsbCard(2, "1-3", "0c76", "1630", "Good");
    EXPECT_EQ(FindCardByUsbId(root, 0x0C76, 0x1630), 2);
    EXPECT_EQ(FindCardByUsbId(root / "missing", 0x0C76, 0x1630), std::nullopt);
}

}  // namespace
}  // namespace pinecrest::audio::alsa
