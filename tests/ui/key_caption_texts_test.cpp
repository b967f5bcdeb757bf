// The key captions come from the language files: a key whose text is
// missing would show its language id on the key picture and in the editor.
#include <set>

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "core/keycodes/key_code_tables.h"
#include "ui/kit/skin.h"
#include "ui_test_support.h"

namespace pinecrest::ui::test {
namespace {

std::set<std::string> TextIds(const QString& file) {
    std::set<std::string> ids;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return ids;
    QXmlStreamReader xml(&in);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Text"))
            ids.insert(xml.attributes().value(QLatin1String("id")).toString().toStdString());
    }
    return ids;
}

class KeyCaptionTexts : public UiTest {};

TEST_F(KeyCaptionTexts, EveryKeyOfTheKeyTableHasATextInBothLanguages) {
    for (const char* file : {"lan_en.xml", "lan_cn.xml"}) {
        const std::set<std::string> ids = TextIds(QDir(Skin::Instance().Dir()).filePath(QLatin1String(file)));
        ASSERT_GT(ids.size(), 100u) << file;
        for (const keycodes::KeyCodeRow& row : keycodes::KeyCodeTable())
            EXPECT_TRUE(ids.count(std::string(row.languageId))) << file << ": " << row.languageId;
    }
}

}  // namespace
}  // namespace pinecrest::ui::test
