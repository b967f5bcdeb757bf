/*
 * Reads a language XML file into an id-to-text table and looks texts up by id.
 */
#include "ui/kit/language_texts.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include "ui/kit/ui_trace.h"

namespace pinecrest::ui {

bool LanguageTexts::Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        UiTrace(QStringLiteral("language file missing: %1").arg(path));
        return false;
    }
    // Texts go into a local table first, so a file that fails half way leaves the loaded language
    // untouched.
    QHash<QString, QString> texts;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // Only Text elements count, wherever they are nested.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Text")) continue;
        const QString id = xml.attributes().value(QLatin1String("id")).toString();
        const QString text = xml.readElementText();
        // Text elements without an id are dropped; a repeated id keeps the text that comes last.
        if (!id.isEmpty()) texts.insert(id, text);
    }
    if (xml.hasError()) {
        UiTrace(QStringLiteral("language file unreadable: %1: %2").arg(path, xml.errorString()));
        return false;
    }
    texts_ = std::move(texts);
    fileName_ = QFileInfo(path).fileName();
    return true;
}

QString LanguageTexts::Text(const QString& id) const {
    const auto found = texts_.constFind(id);
    return found != texts_.cend() ? *found : id;
}

}  // namespace pinecrest::ui
