#pragma once
// The skin's resource index ("res.xml"): resource ids and the layout names the
// program asks for ("XML_MAIN", "setwnd.xml", "XML\\CustomControlXML\\...")
// mapped to files inside the skin folder.
//
//   <Resources>
//     <Layout id="XML_MAIN" file="main.ui"/>
//     <Image id="common/device_ico/kb_device_normal.png" file="images/device_ico/kb_normal.svg"/>
//   </Resources>
// Images are indexed the same way: the names the program uses stay fixed
// while the skin is free to draw them in any format.
#include <QHash>
#include <QString>

namespace pinecrest::ui {

class ResourceIndex {
public:
    // Replaces the index with the entries of `indexFile`. False (and an empty
    // index) when the file is missing or not well formed.
    bool Load(const QString& skinDir, const QString& indexFile);

    // Absolute path of the layout for `id`; a name that is not in the index is
    // taken as a path relative to the skin folder. Empty when the file does not
    // exist or would lie outside the skin folder.
    QString Resolve(const QString& id) const;

    QString SkinDir() const { return skinDir_; }
    qsizetype Size() const { return files_.size(); }

private:
    static QString Key(const QString& id);

    QString skinDir_;
    QHash<QString, QString> files_;
};

}  // namespace pinecrest::ui
