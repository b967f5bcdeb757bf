#pragma once
// The skin folder beside the executable: its resource index, the loaded
// language and the theme style sheet. One per process, used on the UI thread.
#include <QString>
#include <QStringList>

#include "ui/kit/language_texts.h"
#include "ui/kit/resource_index.h"

namespace pinecrest::ui {

class Skin {
public:
    static Skin& Instance();

    // Points the skin at `skinDir`: reads "res.xml" and "theme.qss". False when
    // the index is missing (windows then report their layouts as missing).
    bool Setup(const QString& skinDir);
    void Release();

    const ResourceIndex& Index() const { return index_; }
    const LanguageTexts& Texts() const { return texts_; }
    QString Text(const QString& id) const { return texts_.Text(id); }
    // Loads a language file of the skin folder ("lan_en.xml").
    bool LoadLanguage(const QString& fileName);

    void SetFontFamilies(const QStringList& families) { families_ = families; }
    // The theme and the font table at `dpi`.
    QString StyleSheet(int dpi) const;
    // Absolute path of a file inside the skin folder.
    QString FilePath(const QString& relative) const;
    QString Dir() const { return index_.SkinDir(); }

private:
    ResourceIndex index_;
    LanguageTexts texts_;
    QString theme_;
    QStringList families_;
};

}  // namespace pinecrest::ui
