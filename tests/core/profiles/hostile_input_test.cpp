// Every reader of this module fed with damaged and hostile documents: nothing
// may throw or crash, and every profile and list operation still works.
#include <gtest/gtest.h>

#include "core/profiles/hostile_documents.h"
#include "core/profiles/json_file.h"
#include "core/profiles/temp_folder.h"

namespace pinecrest::profiles {
namespace {

using testing::TempFolder;

TEST(HostileInputTest, ReadersSurviveTheCorpus) {
    TempFolder dir;
    const auto corpus = testing::WriteHostileCorpus(dir / "corpus");
    ASSERT_GT(corpus.size(), 20u);
    for (const auto& file : corpus) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_NO_THROW(testing::ExerciseAllReaders(file, dir / "work"));
    }
}

TEST(HostileInputTest, DeepNestingAndBadTextReadAsUnreadable) {
    TempFolder dir;
    const CJsonFile json;
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"deep arrays", std::string(100000, '[')},
        {"deep but closed", std::string(300, '[') + std::string(300, ']')},
        {"truncated", "{ \"Device\" : [ { \"KeyList\" : [ 1, 2"},
        {"only a comment", "// nothing here\n"},
    };
    for (const Case& c : cases) {
        TempFolder::WriteText(dir / "f", c.text);
        EXPECT_TRUE(json.ReadJson(dir / "f").isNull()) << c.name;
    }
    // Bytes that are not UTF-8 inside strings are read as U+FFFD each; an
    // overlong slash never becomes a slash.
    TempFolder::WriteText(dir / "f", "{ \"profilename\" : \"Caf\xE9\" }");
    EXPECT_EQ(json.ReadJson(dir / "f")["profilename"].asString(), "Caf\xEF\xBF\xBD");
    TempFolder::WriteText(dir / "f", "{ \"a\" : \"\xC0\xAF\" }");
    EXPECT_EQ(json.ReadJson(dir / "f")["a"].asString(), "\xEF\xBF\xBD\xEF\xBF\xBD");
    TempFolder::WriteText(dir / "f", std::string(100, '[') + std::string(100, ']'));
    EXPECT_TRUE(json.ReadJson(dir / "f").isArray());
    TempFolder::WriteText(dir / "f", "\xEF\xBB\xBF{ \"a\" : 1 }");
    EXPECT_EQ(json.ReadJson(dir / "f")["a"].asInt(), 1);
    TempFolder::WriteText(dir / "f", std::string("{ \"a\" : 1 }\0{ junk", 18));
    EXPECT_EQ(json.ReadJson(dir / "f")["a"].asInt(), 1);
}

}  // namespace
}  // namespace pinecrest::profiles
