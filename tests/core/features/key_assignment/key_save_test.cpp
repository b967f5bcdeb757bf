/*
 * Checks SaveKeysToDevice against a fake device. The macros are written first, using the fake's
 * macros in use, and the current key table is written only when the macro write's answer allows
 * it. The result carries the message id and code to show. FakeKeys logs each macro and key-table
 * write in order and gives back whatever macroAnswer the case sets. The assertions on calls
 * therefore check both the order and whether the key table is written.
 */
#include "core/features/key_assignment/key_save.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/devices/common/capabilities.h"
#include "core/devices/common/key_table.h"

namespace pinecrest::features::key_assignment {
namespace {

using devices::WriteResult;

// Records what reached the "device" and answers the macro write as told.
class FakeKeys final : public devices::KeyAssignments {
public:
    // The default answer is a full success, so a test that does not set this sees both writes.
    WriteResult macroAnswer = WriteResult::Written(devices::kMacrosWritten);
    std::vector<std::string> calls;

    std::vector<profiles::KeyListEntry> GetKeyList() const override { return {}; }
    void SetKeyList(std::vector<profiles::KeyListEntry>) override {}
    std::vector<uint8_t> DeviceKeyTable() const override { return {}; }
    // Not logged, so calls shows only the two writes the save path is expected to make.
    WriteResult WriteKeyTable(int, const std::vector<profiles::KeyListEntry>&) override { return WriteResult::Written(); }
    WriteResult WriteCurrentKeyTable(int) override {
        calls.push_back("keys");
        return WriteResult::Written();
    }
    size_t MacroCount() const override { return 2; }
    // One macro in use, so a macro write shows up in calls as "macros 1".
    std::vector<int> MacrosInUse() const override { return {1}; }
    WriteResult WriteMacros(const std::vector<int>& numbers) override {
        calls.push_back("macros " + std::to_string(numbers.size()));
        return macroAnswer;
    }
    void CheckMacroKeys() override {}
};

// A written answer and a NotSent(kMacroImageFailed) answer both go on to the key table, the second
// with message_text_7. TooLarge gives message_text_16, while FromChannel and OutOfReach give
// kWriteFailedMessage, and none of these three writes the key table.
TEST(KeySave, MacrosFirstThenKeyTableAsTheMacroWriteAllows) {
    struct Case {
        WriteResult macros;
        const char* message;
        bool keyTableWritten;
    };
    const Case cases[] = {
        {WriteResult::Written(devices::kMacrosWritten), "", true},
        {WriteResult::NotSent(devices::kMacroImageFailed), "message_text_7", true},
        {WriteResult::TooLarge(12), "message_text_16", false},
        {WriteResult::FromChannel(0), kWriteFailedMessage, false},
        {WriteResult::OutOfReach(), kWriteFailedMessage, false},
    };
    for (const Case& c : cases) {
        FakeKeys keys;
        keys.macroAnswer = c.macros;
        const KeySaveResult r = SaveKeysToDevice(keys, 0);
        EXPECT_EQ(r.macros.messageId, c.message) << c.macros.Code();
        EXPECT_EQ(r.Saved(), c.keyTableWritten) << c.macros.Code();
        const std::vector<std::string> expected =
            c.keyTableWritten ? std::vector<std::string>{"macros 1", "keys"} : std::vector<std::string>{"macros 1"};
        EXPECT_EQ(keys.calls, expected) << c.macros.Code();
    }
    FakeKeys keys;
    keys.macroAnswer = WriteResult::TooLarge(12);
    // macroCode passes on the number given to TooLarge, 12 here, unchanged.
    EXPECT_EQ(SaveKeysToDevice(keys, 0).macroCode, 12);  // the number the message shows
}

}  // namespace
}  // namespace pinecrest::features::key_assignment
