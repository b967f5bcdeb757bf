#pragma once
// "updatetime.config": the date the update check was first shown, written
// once and kept afterwards.
#include <QDate>
#include <QString>

namespace pinecrest::ui {

// The stored date text; when none is stored (or the file is unreadable) the
// date `today` is written as "Y-M-D" and returned.
QString EnsureUpdateDate(const QString& path, QDate today);

}  // namespace pinecrest::ui
