#pragma once
// The texts of one language: a language file of the skin maps text ids to
// texts.
//
//   <Language name="en">
//     <Text id="software_rev_text">Version</Text>
//   </Language>
#include <QHash>
#include <QString>

namespace pinecrest::ui {

class LanguageTexts {
public:
    // Replaces the table with the file's texts. On failure the table is left
    // as it was and false is returned.
    bool Load(const QString& path);

    // The text for `id`; an id without a text is shown as itself so that a gap
    // in a language file is visible rather than an empty control.
    QString Text(const QString& id) const;
    bool Has(const QString& id) const { return texts_.contains(id); }
    QString FileName() const { return fileName_; }
    qsizetype Size() const { return texts_.size(); }

private:
    QHash<QString, QString> texts_;
    QString fileName_;
};

}  // namespace pinecrest::ui
