/*
 * Marks an entry widget whose write failed with a word-wrapped label child named kWriteStateName,
 * made on the first failure and reused after, and sets its "writeFailed" property; a later success
 * hides that label and clears the property.
 */
#include "ui/app/write_state.h"

#include <QLabel>
#include <QLayout>
#include <QWidget>

#include "ui/kit/window_base.h"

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
        mark = new QLabel(entry);
        mark->setObjectName(QLatin1String(kWriteStateName));
        mark->setWordWrap(true);
        // An entry without a layout still gets the label as a child, but the label is placed by
        // nothing.
        if (entry->layout()) entry->layout()->addWidget(mark);
    }
    CWindowBase::SetTextId(mark, QLatin1String(kWriteFailedTextId));
    // The accessible name copies whatever text the label holds once SetTextId has run.
    mark->setAccessibleName(mark->text());
    mark->show();
    entry->setProperty("writeFailed", true);
}

bool ShowsWriteFailure(const QWidget* entry) {
    const QLabel* mark = MarkOf(entry);
    // isHidden is true only after an explicit hide, so a shown mark counts even while the entry's
    // window is off screen.
    return mark && !mark->isHidden();
}

}  // namespace pinecrest::ui
