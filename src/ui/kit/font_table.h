#pragma once
// The font table every window uses: controls name a font by id (the dynamic
// property "fontId" in a layout) and get its size and style at the window's
// scale.
#include <QString>
#include <QStringList>

namespace pinecrest::ui {

struct FontEntry {
    int id;  // -1: the default font
    int size;
    bool bold;
    bool underline;
    bool italic;
};

// Families in order of preference: Latin faces first, then a face that covers
// Chinese.
QStringList DefaultFontFamilies();

// The style-sheet rules for the default font and every table entry at 96 dpi.
QString FontTableStyleSheet(const QStringList& families);

}  // namespace pinecrest::ui
