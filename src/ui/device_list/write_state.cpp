#include "ui/device_list/write_state.h"

#include <QLabel>
#include <QLayout>
#include <QWidget>

#include "ui/kit/skin.h"

namespace pinecrest::ui {

namespace {

QLabel* MarkOf(const QWidget* entry) {
    return entry ? entry->findChild<QLabel*>(QLatin1String(kWriteStateName), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

void ShowWriteResult(QWidget* entry, bool written) {
    if (!entry) return;
    QLabel* mark = MarkOf(entry);
    if (written) {
        if (mark) mark->hide();
        entry->setProperty("writeFailed", false);
        return;
    }
    if (!mark) {
        // A small sign in the entry's row: the row is narrow, so the words
        // go to the tooltip (kept in the current language) and to the
        // accessible name.
        mark = new QLabel(QStringLiteral("!"), entry);
        mark->setObjectName(QLatin1String(kWriteStateName));
        mark->setAlignment(Qt::AlignCenter);
        mark->setFixedWidth(mark->fontMetrics().height() + 4);
        mark->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: #c0392b; border-radius: 4px;"
                                           " font-weight: bold; }"));
        if (entry->layout()) entry->layout()->addWidget(mark);
    }
    mark->setProperty("tipId", QLatin1String(kWriteFailedTextId));
    const QString words = Skin::Instance().Text(QLatin1String(kWriteFailedTextId));
    mark->setToolTip(words);
    mark->setAccessibleName(words);
    mark->show();
    entry->setProperty("writeFailed", true);
}

bool ShowsWriteFailure(const QWidget* entry) {
    const QLabel* mark = MarkOf(entry);
    return mark && !mark->isHidden();
}

}  // namespace pinecrest::ui
