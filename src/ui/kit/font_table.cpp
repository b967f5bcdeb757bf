/*
 * Builds a style sheet from a fixed font table. The entry with id -1 becomes a rule for every
 * widget that also sets the quoted family list. Every other entry becomes a rule for widgets whose
 * fontId property equals its id.
 */
#include "ui/kit/font_table.h"

#include <array>

namespace pinecrest::ui {
namespace {

// Only the first row has a negative id, so the universal rule is always written first.
constexpr std::array<FontEntry, 14> kFonts = {{
    {-1, 14, false, false, false},
    {0, 15, false, false, false},
    {1, 14, false, true, false},
    {2, 18, false, false, false},
    {3, 30, false, false, false},
    {4, 16, false, false, false},
    {5, 20, false, false, false},
    {6, 22, false, false, false},
    {7, 14, false, false, false},
    {8, 12, false, false, false},
    {9, 11, false, false, false},
    {10, 10, false, false, false},
    {11, 28, false, false, false},
    {50, 18, true, false, false},
}};

QString Declarations(const FontEntry& font) {
    QString css = QStringLiteral("font-size: %1px;").arg(font.size);
    if (font.bold) css += QStringLiteral(" font-weight: bold;");
    if (font.underline) css += QStringLiteral(" text-decoration: underline;");
    if (font.italic) css += QStringLiteral(" font-style: italic;");
    return css;
}

}  // namespace

QStringList DefaultFontFamilies() {
    return {QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("sans-serif")};
}

QString FontTableStyleSheet(const QStringList& families) {
    QStringList quoted;
    // Each family is wrapped in double quotes so that a name with spaces stays one family.
    for (const QString& family : families) quoted << QLatin1Char('"') + family + QLatin1Char('"');
    QString css;
    for (const FontEntry& font : kFonts) {
        if (font.id < 0) {
            css += QStringLiteral("* { font-family: %1; %2 }\n").arg(quoted.join(QStringLiteral(", ")), Declarations(font));
        } else {
            // For {50, 18, true, false, false} this writes *[fontId="50"] { font-size: 18px;
            // font-weight: bold; }.
            css += QStringLiteral("*[fontId=\"%1\"] { %2 }\n").arg(font.id).arg(Declarations(font));
        }
    }
    return css;
}

}  // namespace pinecrest::ui
