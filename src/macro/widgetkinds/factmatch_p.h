// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "macro/widgetkinds/kqwidgetkind.h"

#include <QList>
#include <QString>
#include <QStringList>

class QEvent;
class QObject;
class QPoint;
class QRect;

// Helpers the built-in widget kinds share.
namespace KQtWidgetKindSupport {

// The live candidates for one recorded text fact, and the verdict: the
// recorded position still holds the text (confirmed), exactly one other
// candidate does (widened), or none or several do.
class FactMatch
{
public:
    FactMatch(const char *fact, const QString &recorded);

    // `where` says where the candidate is, for the report ("row 3").
    void consider(int candidate, const QString &text, const QString &where);
    int matchCount() const { return int(m_matches.size()); }
    const QList<int> &matches() const { return m_matches; }

    // `atRecordedPosition` is the candidate that the recorded position
    // points at now (-1 for none), `liveText` what the target shows there.
    KQWidgetKind::Identity decide(QObject *target, int atRecordedPosition, const QString &liveText) const;

private:
    QString m_fact;
    QString m_recorded;
    QList<int> m_matches;
    QStringList m_all;
    QStringList m_matching;
};

// The recorded position still holds the fact: no need to look further.
KQWidgetKind::Identity confirmed(QObject *target, int index);

// An identity that failed on `fact` without candidates to list.
KQWidgetKind::Identity missing(QObject *target, const char *fact, const QString &recorded, const QString &live);

bool isMouseEvent(const QEvent *event);
bool isClickOrMove(const QEvent *event);
QPoint mousePosition(const QEvent *event);
// True for the viewport of a scroll area of class `Area` or a subclass.
template <typename Area> bool isViewportOf(const QObject *object)
{
    const auto *area = qobject_cast<const Area *>(object->parent());
    return area && area->viewport() == object;
}
// The centre of a rectangle, truncated towards its top-left corner.
QPointF centreOf(const QRect &rect);

} // namespace KQtWidgetKindSupport
