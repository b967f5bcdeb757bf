/*
 * Scales a widget tree from the sizes its layout gave at 96 dpi. The first time a widget or layout
 * is scaled, its minimum and maximum sizes, button icon size, margins and spacing are stored as
 * dynamic properties. Every later call reads those stored values, not the current ones, so scaling
 * again at another dpi starts from the base and never compounds. ScaleStyleSheet rewrites each
 * integer pixel length of a sheet with the same rounding.
 */
#include "ui/kit/ui_scale.h"

#include <array>

#include <QAbstractButton>
#include <QLayout>
#include <QRegularExpression>
#include <QVariant>
#include <QWidget>

#include "ui/kit/ui_trace.h"

namespace pinecrest::ui {
namespace {

// The only scales IsSupportedScale accepts: 96 is 100 %, and steps of 24 run from 50 % to 200 %.
constexpr std::array<int, 7> kSupported = {48, 72, 96, 120, 144, 168, 192};
// Names of the dynamic properties that hold each object's base values; Remember writes each one
// once.
constexpr char kBaseMin[] = "_pcBaseMin";
constexpr char kBaseMax[] = "_pcBaseMax";
constexpr char kBaseIcon[] = "_pcBaseIcon";
constexpr char kBaseMargins[] = "_pcBaseMargins";
constexpr char kBaseSpacing[] = "_pcBaseSpacing";

// QWIDGETSIZE_MAX means "no limit" and is kept as it is, so an unlimited maximum stays unlimited
// at every scale.
int ScaledLimit(int value, int dpi) { return value >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : Scaled(value, dpi); }

// Returns the value stored under `name`. On the first call nothing is stored yet, so `current`
// (the layout's own value) becomes the base; values set by an earlier scale are never taken as the
// base.
QVariant Remember(QObject* object, const char* name, const QVariant& current) {
    QVariant base = object->property(name);
    if (!base.isValid()) {
        object->setProperty(name, current);
        base = current;
    }
    return base;
}

void ScaleLayout(QLayout* layout, int dpi) {
    if (!layout) return;
    const QMargins m = layout->contentsMargins();
    // The four margins are stored as a QRect: x, y, width and height hold left, top, right and
    // bottom.
    const QRect base =
        Remember(layout, kBaseMargins, QRect(m.left(), m.top(), m.right(), m.bottom())).toRect();
    layout->setContentsMargins(Scaled(base.x(), dpi), Scaled(base.y(), dpi), Scaled(base.width(), dpi),
                               Scaled(base.height(), dpi));
    const int spacing = Remember(layout, kBaseSpacing, layout->spacing()).toInt();
    // A negative spacing means the layout takes its spacing from the style, so it is left
    // untouched.
    if (spacing >= 0) layout->setSpacing(Scaled(spacing, dpi));
    // Recursion reaches nested layouts only; an item that is not a layout gives null, which the
    // check at the top ignores. Widgets are reached by ScaleWidgetTree.
    for (int i = 0; i < layout->count(); ++i) ScaleLayout(layout->itemAt(i)->layout(), dpi);
}

void ScaleOne(QWidget* widget, int dpi) {
    const QSize min = Remember(widget, kBaseMin, widget->minimumSize()).toSize();
    const QSize max = Remember(widget, kBaseMax, widget->maximumSize()).toSize();
    // Rounds to nearest: a minimum width of 20 at 144 dpi gives (20*144+48)/96 = 2928/96 = 30.
    widget->setMinimumSize(Scaled(min.width(), dpi), Scaled(min.height(), dpi));
    widget->setMaximumSize(ScaledLimit(max.width(), dpi), ScaledLimit(max.height(), dpi));
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setIconSize(Scaled(Remember(button, kBaseIcon, button->iconSize()).toSize(), dpi));
    }
    ScaleLayout(widget->layout(), dpi);
}

}  // namespace

bool IsSupportedScale(int dpi) {
    for (int s : kSupported) {
        if (s == dpi) return true;
    }
    return false;
}

int SupportedScaleOr96(int dpi, const char* errorTrace) {
    if (IsSupportedScale(dpi)) return dpi;
    UiTrace(QString::fromUtf8(errorTrace));
    return kBaseDpi;
}

QSize Scaled(QSize size, int dpi) { return {Scaled(size.width(), dpi), Scaled(size.height(), dpi)}; }

void ScaleWidgetTree(QWidget* root, int dpi) {
    if (!root) return;
    ScaleOne(root, dpi);
    // findChildren is recursive, so each descendant, including widgets inside nested layouts, is
    // scaled exactly once.
    for (QWidget* child : root->findChildren<QWidget*>()) ScaleOne(child, dpi);
}

QString ScaleStyleSheet(const QString& sheet, int dpi) {
    // Text between matches is copied unchanged, and each run of digits before "px" is rescaled:
    // "2px" at 120 dpi gives (240+48)/96 = 3, so "3px".
    static const QRegularExpression px(QStringLiteral("(\\d+)px"));
    QString out;
    out.reserve(sheet.size());
    qsizetype last = 0;
    for (auto it = px.globalMatch(sheet); it.hasNext();) {
        const auto match = it.next();
        out += QStringView(sheet).mid(last, match.capturedStart() - last);
        out += QString::number(Scaled(match.captured(1).toInt(), dpi)) + QStringLiteral("px");
        last = match.capturedEnd();
    }
    out += QStringView(sheet).mid(last);
    return out;
}

}  // namespace pinecrest::ui
