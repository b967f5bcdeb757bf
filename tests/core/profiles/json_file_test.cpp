/*
 * Tests CJsonFile: reading documents with comments, CRLF line ends and invalid UTF-8; the styled
 * layout it writes; the failure paths of WriteJson; FileTitleOf; and timestamp ids. Written text
 * has CRLF line ends and an extra empty line at the end, which Crlf and the extra "\n" in the
 * expected texts account for. TimeStampTest pins TZ to UTC and installs a fixed clock through
 * SetTimeStampSource, restoring both after each test. The last test compares the LF layout with
 * the library's StyledWriter.
 */
#include "core/profiles/json_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <set>

#include "core/profiles/styled_json_text.h"
#include "core/profiles/temp_folder.h"

namespace pinecrest::profiles {
namespace {

using testing::TempFolder;

// Turns each LF into CR LF, so expectations can be written in LF form: "a\nb" becomes "a\r\nb". A
// CR already in the input is kept as it is.
std::string Crlf(const std::string& lf) {
    std::string out;
    for (char c : lf) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Comments are not kept, and members come out sorted by byte value: upper-case "Blue" and
// "CustomGroup" come before lower-case "profileUUID", and "a" before "b" in the nested object.
TEST(JsonFileTest, CommentIsDroppedAndMembersComeOutInByteOrderAfterASave) {
    TempFolder dir;
    const auto file = dir / "p.Json";
    TempFolder::WriteText(file,
                          "// saved by hand\n{ \"profilename\" : \"A\", /* block */ \"profileUUID\" : \"x\",\n"
                          "  \"Blue\" : 1, \"CustomGroup\" : { \"b\" : [], \"a\" : {} } }");
    CJsonFile json;
    const Json::Value doc = json.ReadJson(file);
    ASSERT_TRUE(doc.isObject());
    ASSERT_TRUE(json.WriteJson(file, doc));
    EXPECT_EQ(TempFolder::ReadText(file), Crlf("{\n"
                                               "   \"Blue\" : 1,\n"
                                               "   \"CustomGroup\" : {\n"
                                               "      \"a\" : {},\n"
                                               "      \"b\" : []\n"
                                               "   },\n"
                                               "   \"profileUUID\" : \"x\",\n"
                                               "   \"profilename\" : \"A\"\n"
                                               "}\n\n"));
}

// A few short scalars stay on one line. Too many elements, a line too long, or an object element
// put each element on its own line at a three-space indent; empty containers render as [] and {}.
TEST(JsonFileTest, StyledLayoutOfArrays) {
    struct Case {
        const char* name;
        Json::Value value;
        std::string expected;  // LF form, without the extra trailing break
    };
    Json::Value small(Json::arrayValue);
    for (int i = 1; i <= 3; ++i) small.append(i);
    Json::Value nested(Json::objectValue);
    nested["e"] = Json::Value(Json::objectValue);
    Json::Value wide(Json::arrayValue);  // 25 elements: too many for one line
    for (int i = 0; i < 25; ++i) wide.append(0);
    Json::Value longLine(Json::arrayValue);  // short enough in count, too long in text
    for (int i = 0; i < 8; ++i) longLine.append("abcdefgh");
    Json::Value objects(Json::arrayValue);
    objects.append(Json::Value(Json::objectValue));
    objects[0]["value"] = 7;
    objects.append(Json::Value());

    // Built in loops so every line matches exactly: each element on its own indented line, the
    // last one without a comma.
    std::string wideText = "[\n";
    for (int i = 0; i < 25; ++i) wideText += std::string("   0") + (i < 24 ? ",\n" : "\n");
    wideText += "]\n";
    std::string longText = "[\n";
    for (int i = 0; i < 8; ++i) longText += std::string("   \"abcdefgh\"") + (i < 7 ? ",\n" : "\n");
    longText += "]\n";

    const Case cases[] = {
        {"three small integers", small, "[ 1, 2, 3 ]\n"},
        {"nested empty object", nested, "{\n   \"e\" : {}\n}\n"},
        {"many elements", wide, wideText},
        {"long line", longLine, longText},
        {"objects one per line", objects, "[\n   {\n      \"value\" : 7\n   },\n   null\n]\n"},
        {"empty array", Json::Value(Json::arrayValue), "[]\n"},
        {"empty object", Json::Value(Json::objectValue), "{}\n"},
    };
    for (const Case& c : cases) {
        // Each expectation gains the extra trailing break and the CR LF line ends that
        // RenderStyled writes.
        EXPECT_EQ(CJsonFile::RenderStyled(c.value), Crlf(c.expected + "\n")) << c.name;
    }
}

TEST(JsonFileTest, StringsKeepUtf8BytesAndEscapeOnlyWhatJsonNeeds) {
    Json::Value v(Json::objectValue);
    v["s"] = std::string("\xC3\xA9\xE4\xB8\xAD \"q\" \\ \n\t\x01/");
    EXPECT_EQ(CJsonFile::RenderStyled(v),
              Crlf("{\n   \"s\" : \"\xC3\xA9\xE4\xB8\xAD \\\"q\\\" \\\\ \\n\\t\\u0001/\"\n}\n\n"));
}

TEST(JsonFileTest, NonAsciiNameSurvivesTheRoundTrip) {
    TempFolder dir;
    const auto file = dir / "name.Json";
    const std::wstring name = L"Profil \u00e9t\u00e9 \u4e2d\u6587 \U0001F3AE";
    Json::Value v(Json::objectValue);
    v["profilename"] = WideToUtf8(name);
    CJsonFile json;
    ASSERT_TRUE(json.WriteJson(file, v));
    EXPECT_NE(TempFolder::ReadText(file).find("\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x8E\xAE"),
              std::string::npos);
    EXPECT_EQ(Utf8ToWide(json.ReadJson(file)["profilename"].asString()), name);
}

// Names written by other tools in a legacy code page: the document is read
// with its settings, each stray byte turned into U+FFFD, which is what the
// next save writes. Stray bytes outside strings still make it unreadable.
TEST(JsonFileTest, BytesThatAreNotUtf8AreReadAsReplacementCharacters) {
    struct Case {
        const char* what;
        std::string text;
        std::string name;  // the "profilename" read; empty: unreadable
    };
    const std::string fffd = "\xEF\xBF\xBD";
    // Each case is read, its name and the "Light" member after it are checked, then it is saved,
    // and the saved text must contain the name with its replacement characters. An empty expected
    // name marks the case that must read as null.
    for (const Case& c : {Case{"Latin-1 e acute", "{ \"profilename\" : \"Caf\xE9\", \"Light\" : 4 }", "Caf" + fffd},
                          Case{"truncated sequence", "{ \"profilename\" : \"a\xC3\", \"Light\" : 4 }", "a" + fffd},
                          Case{"two stray bytes", "{ \"profilename\" : \"\xFF\xFE\", \"Light\" : 4 }", fffd + fffd},
                          Case{"valid bytes around", "{ \"profilename\" : \"\xC3\xA9\x80\xC3\xA9\", \"Light\" : 4 }",
                               "\xC3\xA9" + fffd + "\xC3\xA9"},
                          Case{"outside a string", "{ \"profilename\" : \"a\", \xE9 \"Light\" : 4 }", ""}}) {
        TempFolder dir;
        const auto file = dir / "p.Json";
        TempFolder::WriteText(file, c.text);
        CJsonFile json;
        const Json::Value doc = json.ReadJson(file);
        if (c.name.empty()) {
            EXPECT_TRUE(doc.isNull()) << c.what;
            continue;
        }
        ASSERT_TRUE(doc.isObject()) << c.what;
        EXPECT_EQ(doc["profilename"].asString(), c.name) << c.what;
        EXPECT_EQ(doc["Light"].asInt(), 4) << c.what;
        ASSERT_TRUE(json.WriteJson(file, doc));
        EXPECT_NE(TempFolder::ReadText(file).find(c.name), std::string::npos) << c.what;
    }
}

// A CR before an LF is read as whitespace, so both files parse to equal values.
TEST(JsonFileTest, ReadsLfAndCrlfFilesAlike) {
    TempFolder dir;
    CJsonFile json;
    TempFolder::WriteText(dir / "lf", "{\n \"a\" : [ 1, 2 ]\n}\n");
    TempFolder::WriteText(dir / "crlf", "{\r\n \"a\" : [ 1, 2 ]\r\n}\r\n\r\n");
    EXPECT_EQ(json.ReadJson(dir / "lf"), json.ReadJson(dir / "crlf"));
    EXPECT_EQ(json.ReadJson(dir / "crlf")["a"][1].asInt(), 2);
}

// After the failure neither the folder nor a file in it may exist, and the test folder stays
// empty.
TEST(JsonFileTest, WriteIntoMissingFolderFailsAndCreatesNothing) {
    TempFolder dir;
    CJsonFile json;
    const auto missing = dir / "no_such_folder";
    EXPECT_FALSE(json.WriteJson(missing / "p.Json", Json::Value(1)));
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The target is a non-empty folder, so the write cannot replace it. The folder's content must stay
// as it was, and the folder must be the only entry left, so no temporary file remains.
TEST(JsonFileTest, FailedReplaceLeavesTheTargetAndNoTemporaryFile) {
    TempFolder dir;
    CJsonFile json;
    std::filesystem::create_directory(dir / "occupied");  // a folder where the file should go
    TempFolder::WriteText(dir / "occupied" / "keep", "x");
    EXPECT_FALSE(json.WriteJson(dir / "occupied", Json::Value(1)));
    EXPECT_EQ(TempFolder::ReadText(dir / "occupied" / "keep"), "x");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1);
}

// The title is the last path part without its final extension. Both '/' and '\\' separate parts,
// and a name with no extension comes back whole.
TEST(JsonFileTest, FileTitleOf) {
    EXPECT_EQ(CJsonFile::FileTitleOf("/home/u/My Profile.json"), "My Profile");
    EXPECT_EQ(CJsonFile::FileTitleOf("plain"), "plain");
    EXPECT_EQ(CJsonFile::FileTitleOf("dir/a.b.json"), "a.b");
    EXPECT_EQ(CJsonFile::FileTitleOf("C:\\Users\\u\\My.json"), "My");
}

// MakeTimeStampId formats local time, so TZ is set to UTC for a fixed output. After each test TZ
// is restored, or removed if it was unset, and the default timestamp source is put back.
class TimeStampTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        CJsonFile::SetTimeStampSource({});
        if (savedTz_)
            setenv("TZ", savedTz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static std::chrono::system_clock::time_point Example() {
        // 2025-01-17 07:11:35.042 UTC
        return std::chrono::system_clock::time_point(std::chrono::milliseconds(1737097895042LL));
    }
    std::optional<std::string> savedTz_;
};

TEST_F(TimeStampTest, FormatsLocalTimeWithMilliseconds) {
    CJsonFile::SetTimeStampSource([] { return Example(); });
    EXPECT_EQ(CJsonFile::MakeTimeStampId(), "2025_01_17_07_11_35_042");
}

TEST_F(TimeStampTest, IdsMadeInOneMillisecondDifferAndCarryIntoSeconds) {
    const auto at999 = Example() + std::chrono::milliseconds(957);  // 07:11:35.999
    CJsonFile::SetTimeStampSource([&] { return at999; });
    EXPECT_EQ(CJsonFile::MakeTimeStampId(), "2025_01_17_07_11_35_999");
    EXPECT_EQ(CJsonFile::MakeTimeStampId(), "2025_01_17_07_11_36_000");
    std::set<std::string> ids;
    for (int i = 0; i < 1000; ++i) ids.insert(CJsonFile::MakeTimeStampId());
    EXPECT_EQ(ids.size(), 1000u);
}

// Ids are compared as strings: after the clock moves back five seconds, the next id must still
// sort after the first.
TEST_F(TimeStampTest, ClockGoingBackwardsStillGivesNewIds) {
    auto now = Example();
    CJsonFile::SetTimeStampSource([&] { return now; });
    const std::string first = CJsonFile::MakeTimeStampId();
    now -= std::chrono::seconds(5);
    EXPECT_GT(CJsonFile::MakeTimeStampId(), first);
}

}  // namespace
}  // namespace pinecrest::profiles

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <json/writer.h>

namespace pinecrest::profiles {
namespace {

// For ASCII text the library's own styled writer is the reference layout; our
// renderer differs from it only in writing UTF-8 unescaped.
TEST(JsonFileTest, LayoutMatchesTheLibraryStyledWriterForAsciiDocuments) {
    // The document mixes long arrays, a short numeric array, an array of every scalar kind, a long
    // string and nested arrays, so every layout rule is compared with the reference.
    Json::Value doc;
    Json::Value& device = doc["Device"][0];
    for (Json::ArrayIndex k = 0; k < 30; ++k) device["KeyList"][k]["Assignment"] = static_cast<int>(k * 4099);
    for (Json::ArrayIndex i = 0; i < 10; ++i) device["EQHzValueInfo"][3][i]["value"] = -static_cast<int>(i);
    device["Short"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < 5; ++i) device["Short"].append(i * 1000);
    device["Mixed"].append(Json::Value(Json::arrayValue));
    device["Mixed"].append(Json::Value(Json::objectValue));
    device["Mixed"].append("text \"quoted\"\n");
    device["Mixed"].append(true);
    device["Mixed"].append(2.5);
    device["Mixed"].append(Json::Value());
    device["Long"].append(std::string(70, 'x'));
    device["Nested"].append(Json::Value(Json::arrayValue));
    device["Nested"][0].append(1);
    doc["profilename"] = "Name";
    doc["profileUUID"] = "2025_01_17_07_11_35_042";
    // StyledWriter is deprecated in the library, hence the suppressed warning around its include;
    // it writes LF line ends, so it is compared with RenderStyledLf.
    Json::StyledWriter reference;
    EXPECT_EQ(RenderStyledLf(doc), reference.write(doc));
}

}  // namespace
}  // namespace pinecrest::profiles
#pragma GCC diagnostic pop
