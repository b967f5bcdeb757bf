// The audio light styles file: first start, reading, confirmed edits, reset,
// and what is sent to the audio-capture program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/features/lighting/audio_styles.h"
#include <json/reader.h>

#include "core/profiles/json_file.h"

namespace pinecrest::features::lighting {
namespace {

namespace fs = std::filesystem;

// Logs the triple that AudioStyleColourToSend makes from each set, so tests compare what the
// audio-capture program would receive rather than the set itself.
class RecordingSink : public IAudioStyleSink {
public:
    void SendAudioStyleColour(const AudioStyleSet& set) override { sent.push_back(AudioStyleColourToSend(set)); }
    std::vector<std::array<int32_t, 3>> sent;
};

class AudioStyles : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, named after the test, so files from one test cannot
    // leak into another. The default file holds style 1 and four names. Colour i is R = i, B = 9 -
    // i, and G = 5 except style 1, whose G is 0. The user file's folder is left absent.
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("audio_styles_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "DefaultData");
        defaultFile = root / "DefaultData" / "AudioFile.json";
        userFile = root / "user" / "NORDA Pinecrest 104" / "AudioFile.json";
        Json::Value info(Json::objectValue);
        info["nAudioStyle"] = 1;
        const char* names[] = {"第一组", "第二组", "第三组", "第四组"};
        for (int i = 0; i < 4; ++i) {
            info["nStyleName" + std::to_string(i + 1)] = names[i];
            info["nStyleR" + std::to_string(i)] = i;
            info["nStyleG" + std::to_string(i)] = i == 1 ? 0 : 5;
            info["nStyleB" + std::to_string(i)] = 9 - i;
        }
        Json::Value file(Json::objectValue);
        file["Device"]["AudioLightInfo"] = info;
        ASSERT_TRUE(profiles::CJsonFile{}.WriteJson(defaultFile, file));
    }
    void TearDown() override { fs::remove_all(root); }

    static std::string Content(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path root, defaultFile, userFile;
    RecordingSink sink;
};

// The stored colours[3] is {3, 5, 6} from R = 3, G = 5, B = 9 - 3. Exactly one send happens on
// Load, using selected style 1: R 1, G 0 raised to 1, B 8.
TEST_F(AudioStyles, FirstStartCopiesTheDefaultAndSendsTheSelectedColour) {
    AudioStyleStore store(defaultFile, userFile, &sink);
    store.Load();
    ASSERT_TRUE(fs::exists(userFile));
    EXPECT_EQ(profiles::CJsonFile{}.ReadJson(userFile), profiles::CJsonFile{}.ReadJson(defaultFile));
    const AudioStyleSet set = store.Get();
    EXPECT_EQ(set.style, 1);
    EXPECT_EQ(set.names[1], "第二组");
    EXPECT_EQ(set.colours[3], (std::array<uint8_t, 3>{3, 5, 6}));
    // Style 1's green is 0: it goes out as 1, and stays 0 in the set and file.
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(sink.sent[0], (std::array<int32_t, 3>{1, 1, 8}));
    EXPECT_EQ(set.colours[1][1], 0);
    EXPECT_EQ(profiles::CJsonFile{}.ReadJson(userFile)["Device"]["AudioLightInfo"]["nStyleG1"].asInt(), 0);
}

// The user file already exists with extra members, so Load reads it instead of copying the
// default. Confirm must rewrite only the AudioLightInfo keys. names[0] lands under nStyleName1,
// while colours[3] lands under nStyleG3. The sent green is raised from 0 to 1. A second store,
// built without a sink, must load back exactly the confirmed set.
TEST_F(AudioStyles, AConfirmedEditKeepsEveryOtherMemberOfTheFile) {
    Json::Value file = profiles::CJsonFile{}.ReadJson(defaultFile);
    file["Other"] = "kept";
    file["Device"]["Extra"] = 7;
    fs::create_directories(userFile.parent_path());
    ASSERT_TRUE(profiles::CJsonFile{}.WriteJson(userFile, file));

    AudioStyleStore store(defaultFile, userFile, &sink);
    store.Load();
    AudioStyleSet set = store.Get();
    set.style = 3;
    set.colours[3] = {9, 0, 2};
    set.names[0] = "Loud";
    ASSERT_TRUE(store.Confirm(set));

    const Json::Value after = profiles::CJsonFile{}.ReadJson(userFile);
    EXPECT_EQ(after["Other"].asString(), "kept");
    EXPECT_EQ(after["Device"]["Extra"].asInt(), 7);
    EXPECT_EQ(after["Device"]["AudioLightInfo"]["nAudioStyle"].asInt(), 3);
    EXPECT_EQ(after["Device"]["AudioLightInfo"]["nStyleName1"].asString(), "Loud");
    EXPECT_EQ(after["Device"]["AudioLightInfo"]["nStyleG3"].asInt(), 0);
    EXPECT_EQ(sink.sent.back(), (std::array<int32_t, 3>{9, 1, 2}));
    AudioStyleStore again(defaultFile, userFile);
    again.Load();
    EXPECT_EQ(again.Get(), set);
}

// Set changes the store's set without writing the file; the file's bytes are compared before and
// after.
TEST_F(AudioStyles, KeptButUnsavedChangesLeaveTheFileAlone) {
    AudioStyleStore store(defaultFile, userFile, &sink);
    store.Load();
    const std::string before = Content(userFile);
    AudioStyleSet set = store.Get();
    set.colours[0] = {1, 2, 3};
    store.Set(set);
    EXPECT_EQ(Content(userFile), before);
}

// Restore copies the default file over the user file and the current style returns to the
// default's 1. No new colour is sent.
TEST_F(AudioStyles, ResetCopiesTheDefaultAgainWithoutSending) {
    AudioStyleStore store(defaultFile, userFile, &sink);
    store.Load();
    AudioStyleSet set = store.Get();
    set.style = 0;
    ASSERT_TRUE(store.Confirm(set));
    const size_t sent = sink.sent.size();
    store.Restore();
    EXPECT_EQ(store.Current().style, 1);
    EXPECT_EQ(profiles::CJsonFile{}.ReadJson(userFile), profiles::CJsonFile{}.ReadJson(defaultFile));
    EXPECT_EQ(sink.sent.size(), sent);
}

// AudioStyleSetOf reads AudioLightInfo from the top level of the value it is given. A null, an
// array, or a non-object AudioLightInfo gives an empty set. In the partial case 4660 keeps its low
// byte, 511 gives 0xFF, the string "9" leaves green 0, and nStyleName3 fills names[2].
TEST_F(AudioStyles, MissingOrOddDocumentsGiveAnEmptySet) {
    struct Case {
        const char* json;
        AudioStyleSet expected;
    };
    AudioStyleSet partial;
    partial.style = 0x34;  // low 8 bits of 0x1234
    partial.names[2] = "x";
    partial.colours[0][0] = 0xFF;
    const Case cases[] = {
        {"null", {}},
        {"[]", {}},
        {R"({"AudioLightInfo": 5})", {}},
        {R"({"AudioLightInfo": {"nAudioStyle": 4660, "nStyleName3": "x", "nStyleR0": 511, "nStyleG0": "9"}})", partial},
    };
    for (const Case& c : cases) {
        Json::Value v;
        std::istringstream in(c.json);
        in >> v;
        EXPECT_EQ(AudioStyleSetOf(v), c.expected) << c.json;
    }
}

// Without a default file, Load gives the empty set and creates no user file.
TEST_F(AudioStyles, NoDefaultFileGivesAnEmptySetAndNoUserFile) {
    fs::remove(defaultFile);
    AudioStyleStore store(defaultFile, userFile, &sink);
    store.Load();
    EXPECT_EQ(store.Get(), AudioStyleSet{});
    EXPECT_FALSE(fs::exists(userFile));
}

// These match the names SetUp writes into the default file, and an index past the fourth style
// gives an empty string.
TEST(AudioStyleNames, DefaultNamesOfTheFourStyles) {
    EXPECT_EQ(DefaultAudioStyleName(0), "第一组");
    EXPECT_EQ(DefaultAudioStyleName(1), "第二组");
    EXPECT_EQ(DefaultAudioStyleName(2), "第三组");
    EXPECT_EQ(DefaultAudioStyleName(3), "第四组");
    EXPECT_EQ(DefaultAudioStyleName(4), "");
}

}  // namespace
}  // namespace pinecrest::features::lighting
