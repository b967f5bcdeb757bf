/*
 * Registers the bundled font files with Qt's application font database and keeps their ids so
 * Remove, also run by the destructor, can unregister them.
 */
#include "ui/shell/private_fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

#include "ui/kit/ui_trace.h"

namespace pinecrest::ui {
namespace {
// Freely licensed faces installed at set-up time: Latin, then Chinese.
constexpr const char* kFontFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "WenQuanYiMicroHei.ttc"};
}  // namespace

// Ids from repeated calls accumulate in ids_; the count returned covers only this call.
int PrivateFonts::Load(const QString& fontDir) {
    int loaded = 0;
    for (const char* name : kFontFiles) {
        const QString path = QDir(fontDir).filePath(QString::fromLatin1(name));
        if (!QFileInfo::exists(path)) continue;
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0) {
            UiTrace(QStringLiteral("font not usable: %1").arg(path));
            continue;
        }
        ids_.push_back(id);
        ++loaded;
    }
    return loaded;
}

void PrivateFonts::Remove() {
    // Clearing the ids makes a second Remove, or the destructor after Remove, do nothing.
    for (auto it = ids_.rbegin(); it != ids_.rend(); ++it) QFontDatabase::removeApplicationFont(*it);
    ids_.clear();
}

}  // namespace pinecrest::ui
