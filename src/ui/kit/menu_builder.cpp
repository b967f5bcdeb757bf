/*
 * Builds a QMenu from a skin menu file found through the resource index. Each Separator element
 * becomes a separator, and each MenuElement becomes an action whose text comes from the loaded
 * language.
 */
#include "ui/kit/menu_builder.h"

#include <QFile>
#include <QMenu>
#include <QXmlStreamReader>

#include "ui/kit/skin.h"
#include "ui/kit/ui_trace.h"

namespace pinecrest::ui {

QMenu* BuildMenu(const QString& layoutId, QWidget* parent) {
    QFile file(Skin::Instance().Index().Resolve(layoutId));
    // Resolve gives an empty path for a missing layout, so the empty file name is checked before
    // opening.
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) {
        UiTrace(QStringLiteral("menu layout missing: %1").arg(layoutId));
        return nullptr;
    }
    auto* menu = new QMenu(parent);
    menu->setObjectName(layoutId);
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // Elements are read flat, so every MenuElement in the file lands in this one menu.
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("Separator")) {
            menu->addSeparator();
        } else if (xml.name() == QLatin1String("MenuElement")) {
            const QString textId = xml.attributes().value(QLatin1String("textId")).toString();
            QAction* action = menu->addAction(Skin::Instance().Text(textId));
            action->setObjectName(xml.attributes().value(QLatin1String("name")).toString());
            // The text id stays on the action beside the translated text.
            action->setProperty("textId", textId);
        }
    }
    if (xml.hasError()) {
        UiTrace(QStringLiteral("menu layout unreadable: %1: %2").arg(layoutId, xml.errorString()));
        // A file that breaks part way yields no menu at all, not a partial one.
        delete menu;
        return nullptr;
    }
    return menu;
}

}  // namespace pinecrest::ui
