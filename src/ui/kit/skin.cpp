/*
 * Holds the process's single skin. Setup points the resource index at a folder and reads its
 * theme, LoadLanguage fills the texts, and StyleSheet joins the font table with the theme at a
 * dpi.
 */
#include "ui/kit/skin.h"

#include <QDir>
#include <QFile>

#include "ui/kit/font_table.h"
#include "ui/kit/ui_scale.h"
#include "ui/kit/ui_trace.h"

namespace pinecrest::ui {

Skin& Skin::Instance() {
    static Skin skin;
    return skin;
}

bool Skin::Setup(const QString& skinDir) {
    const bool indexed = index_.Load(skinDir, QStringLiteral("res.xml"));
    // Load sets the skin folder even when res.xml is missing, so the theme is still read from that
    // folder.
    QFile theme(QDir(index_.SkinDir()).filePath(QStringLiteral("theme.qss")));
    theme_.clear();
    if (theme.open(QIODevice::ReadOnly)) {
        // Image urls in the theme are relative to the skin folder.
        theme_ = QString::fromUtf8(theme.readAll()).replace(QStringLiteral("${skin}"), index_.SkinDir());
    } else {
        UiTrace(QStringLiteral("theme missing: %1").arg(theme.fileName()));
    }
    // Font families set before Setup are kept.
    if (families_.isEmpty()) families_ = DefaultFontFamilies();
    return indexed;
}

void Skin::Release() {
    index_ = ResourceIndex();
    texts_ = LanguageTexts();
    theme_.clear();
}

bool Skin::LoadLanguage(const QString& fileName) {
    // Only a bare file name is accepted, so the language file always comes straight from the skin
    // folder.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\'))) return false;
    return texts_.Load(FilePath(fileName));
}

// The font table comes first, so theme rules of equal specificity override it.
QString Skin::StyleSheet(int dpi) const { return ScaleStyleSheet(FontTableStyleSheet(families_) + theme_, dpi); }

QString Skin::FilePath(const QString& relative) const { return QDir(index_.SkinDir()).filePath(relative); }

}  // namespace pinecrest::ui
