// SPDX-License-Identifier: BSD-3-Clause
#include "macro/widgetkinds/factmatch_p.h"

#include <QMouseEvent>
#include <QRect>

namespace KQtWidgetKindSupport {

namespace {

// A report lists this many candidates; a table of thousands of rows would
// drown the reason.
constexpr int maxListed = 20;

// Keeps a report readable: more than 20 lines become the first 20 plus a count. For example, 25
// lines give 20 lines followed by "... 5 more"; 20 or fewer are returned unchanged.
QStringList listed(const QStringList &lines)
{
    if (lines.size() <= maxListed)
        return lines;
    QStringList head = lines.mid(0, maxListed);
    head.append(QStringLiteral("... %1 more").arg(lines.size() - maxListed));
    return head;
}

} // namespace

// `recorded` is the text the candidates are compared with; `fact` names the parameter the verdict
// is reported under.
FactMatch::FactMatch(const char *fact, const QString &recorded)
    : m_fact(QLatin1String(fact))
    , m_recorded(recorded)
{
}

// Every candidate goes into m_all for a Missing report. Only an exact, case-sensitive match also
// goes into m_matches and m_matching, and those two lists stay parallel. A line reads like "row 3:
// 'Apple'".
void FactMatch::consider(int candidate, const QString &text, const QString &where)
{
    const QString line = where + QStringLiteral(": '") + text + QLatin1Char('\'');
    m_all.append(line);
    if (text == m_recorded) {
        m_matches.append(candidate);
        m_matching.append(line);
    }
}

// The checks run in this order. The recorded position wins whenever it is among the matches,
// however many others match. Otherwise one match gives Widened, none gives Missing with every
// candidate listed, and several give Ambiguous with only the matches listed. For example, matches
// {2, 5} with position 5 give Confirmed at 5; the same matches with -1 give Ambiguous.
KQWidgetKind::Identity FactMatch::decide(QObject *target, int atRecordedPosition, const QString &liveText) const
{
    KQWidgetKind::Identity identity;
    identity.target = target;
    identity.fact = m_fact;
    identity.recorded = m_recorded;
    identity.live = liveText;
    // A -1 position can never be confirmed here, so callers pass -1 to force a search verdict.
    if (atRecordedPosition >= 0 && m_matches.contains(atRecordedPosition)) {
        identity.status = KQWidgetKind::Identity::Confirmed;
        identity.index = atRecordedPosition;
    } else if (m_matches.size() == 1) {
        identity.status = KQWidgetKind::Identity::Widened;
        identity.index = m_matches.first();
        identity.candidates = m_matching;
    } else if (m_matches.isEmpty()) {
        identity.status = KQWidgetKind::Identity::Missing;
        identity.candidates = listed(m_all);
    } else {
        identity.status = KQWidgetKind::Identity::Ambiguous;
        identity.candidates = listed(m_matching);
    }
    return identity;
}

// Only status, target and index are set: a confirmed identity carries no fact, texts or
// candidates.
KQWidgetKind::Identity confirmed(QObject *target, int index)
{
    KQWidgetKind::Identity identity;
    identity.status = KQWidgetKind::Identity::Confirmed;
    identity.target = target;
    identity.index = index;
    return identity;
}

// Leaves index and candidates unset; callers use this when there is nothing to search.
KQWidgetKind::Identity missing(QObject *target, const char *fact, const QString &recorded, const QString &live)
{
    KQWidgetKind::Identity identity;
    identity.status = KQWidgetKind::Identity::Missing;
    identity.target = target;
    identity.fact = QLatin1String(fact);
    identity.recorded = recorded;
    identity.live = live;
    return identity;
}

// Covers double-clicks and moves as well as press and release; wheel events are not included.
bool isMouseEvent(const QEvent *event)
{
    const QEvent::Type type = event->type();
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick
        || type == QEvent::MouseMove;
}

// Like isMouseEvent but without the double-click.
bool isClickOrMove(const QEvent *event)
{
    const QEvent::Type type = event->type();
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove;
}

// The caller must pass a QMouseEvent; the cast is not checked. toPoint rounds the floating
// position to whole pixels.
QPoint mousePosition(const QEvent *event)
{
    return static_cast<const QMouseEvent *>(event)->position().toPoint();
}

// Width and height are counted inclusively from the edges, the same values QRect::width and height
// give. For example, left 10 and right 14 give width 5, so x is 10 + 2.5 = 12.5, truncated to 12.
QPointF centreOf(const QRect &rect)
{
    const double width = rect.right() - rect.left() + 1;
    const double height = rect.bottom() - rect.top() + 1;
    return QPointF(int(rect.left() + width * 0.5), int(rect.top() + height * 0.5));
}

} // namespace KQtWidgetKindSupport
