/*
 * Loads the skin's resource index into a table that maps normalised ids to file paths. Resolves
 * ids to existing files inside the skin folder.
 */
#include "ui/kit/resource_index.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include "ui/kit/ui_trace.h"

namespace pinecrest::ui {

QString ResourceIndex::Key(const QString& id) {
    QString key = id;
    // Backslashes become slashes and case is dropped, so "XML\\Main" and "xml/main" name the same
    // entry.
    key.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return key.toLower();
}

bool ResourceIndex::Load(const QString& skinDir, const QString& indexFile) {
    skinDir_ = QDir(skinDir).absolutePath();
    files_.clear();
    QFile file(QDir(skinDir_).filePath(indexFile));
    if (!file.open(QIODevice::ReadOnly)) {
        UiTrace(QStringLiteral("resource index missing: %1").arg(file.fileName()));
        return false;
    }
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() != QLatin1String("Layout") && xml.name() != QLatin1String("Image")) continue;
        const auto attributes = xml.attributes();
        const QString id = attributes.value(QLatin1String("id")).toString();
        const QString path = attributes.value(QLatin1String("file")).toString();
        // Only Layout and Image elements with both attributes are kept; a repeated id keeps the
        // file listed last.
        if (!id.isEmpty() && !path.isEmpty()) files_.insert(Key(id), path);
    }
    if (xml.hasError()) {
        UiTrace(QStringLiteral("resource index unreadable: %1: %2").arg(file.fileName(), xml.errorString()));
        files_.clear();
        return false;
    }
    return true;
}

QString ResourceIndex::Resolve(const QString& id) const {
    if (skinDir_.isEmpty() || id.isEmpty()) return {};
    QString relative = files_.value(Key(id));
    if (relative.isEmpty()) {
        // An id not in the index is used as the path itself, with its case kept.
        relative = id;
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    }
    const QString path = QDir::cleanPath(QDir(skinDir_).filePath(relative));
    // Layout names come from data files; keep them inside the skin folder.
    if (!path.startsWith(skinDir_ + QLatin1Char('/'))) return {};
    return QFileInfo::exists(path) ? path : QString();
}

}  // namespace pinecrest::ui
