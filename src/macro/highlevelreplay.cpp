// Replay corrections from the layout-independent facts of a record: act on
// the widget directly, or move the click to where the recorded thing is now.
#include "keltaqtmacro.h"

#include "macro/highlevelreplay_p.h"
#include "macro/macroplayevent.h"
#include "macro/macroreport_p.h"
#include "macro/q3listbox.h"
#include "macro/replayevents_p.h"

#include "kqtlogging.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>

using namespace KQtMacroReport;
using namespace KQtMacroReplay;

namespace {

// QCheckBox::initStyleOption() is protected; a pointer to it taken through a
// subclass may be called on any check box.
struct CheckBoxStyleOption : QCheckBox
{
    using QCheckBox::initStyleOption;
};

QRect checkBoxClickRect(const QCheckBox *box)
{
    QStyleOptionButton option;
    void (QCheckBox::*init)(QStyleOptionButton *) const = &CheckBoxStyleOption::initStyleOption;
    (box->*init)(&option);
    return box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box);
}

// The centre of a rectangle, truncated towards its top-left corner.
QPointF centreOf(const QRect &rect)
{
    const double width = rect.right() - rect.left() + 1;
    const double height = rect.bottom() - rect.top() + 1;
    return QPointF(int(rect.left() + width * 0.5), int(rect.top() + height * 0.5));
}

bool isClickOrMove(int type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove;
}

int replayTextBrowser(const macroplayEvent &record, QObject *browser)
{
    if (!record.hasParam(QStringLiteral("linkName")))
        return 0;
    const QString link = record.param(QStringLiteral("linkName"));
    if (!QMetaObject::invokeMethod(browser, "activateLinkByName", Qt::DirectConnection, Q_ARG(QString, link))) {
        qCWarning(lcMacroReplay).noquote() << nameAndClass(browser) << "cannot activate link" << link
                                           << "(no activateLinkByName(QString) slot); the click is played instead";
        return 0;
    }
    return 2;
}

int replayListBox(const macroplayEvent &record, QObject *target, QEvent **event)
{
    auto *listBox = qobject_cast<Q3ListBox *>(target->parent());
    if (!listBox || !record.hasParam(QStringLiteral("Q3ListBoxRow")))
        return 0;
    const int row = intParam(record, QStringLiteral("Q3ListBoxRow"));
    trace(2, "trying to use high level info [Q3ListBoxRow=%d] on class/subclass of Q3ListBox\n", row);
    const QRect rect = listBox->itemRect(row);
    if (rect.isNull() || !isClickOrMove((*event)->type()))
        return 0;
    moveMouseEvent(event, centreOf(rect), target);
    return 1;
}

int replayTabBar(const macroplayEvent &record, QTabBar *tabBar)
{
    if (!record.hasParam(QStringLiteral("tabText")))
        return 0;
    const QString text = record.param(QStringLiteral("tabText"));
    for (int i = 0; i < tabBar->count(); ++i) {
        if (tabBar->tabText(i) == text) {
            tabBar->setCurrentIndex(i);
            trace(2, "found [tabText=%s] at tab index %d\n", bytes(text).constData(), i);
            return 2;
        }
    }
    reportNotFound(
        "QT MACRO: Tab text '" + bytes(text) + "' NOT FOUND on " + nameAndClass(tabBar) + "\n" + positionWithFile());
    return 0;
}

int replayButton(const macroplayEvent &record, QAbstractButton *button, QEvent **event)
{
    if (qobject_cast<QRadioButton *>(button))
        return 0;
    QRect rect = button->rect();
    if (auto *push = qobject_cast<QPushButton *>(button)) {
        trace(2, "live buttonText %s\n", bytes(push->text()).constData());
        if (record.hasParam(QStringLiteral("buttonText"))) {
            const QString wanted = record.param(QStringLiteral("buttonText"));
            trace(2, "looking for buttonText %s\n", bytes(wanted).constData());
            // The dialog may still be setting itself up: wait for the button.
            if (!push->isEnabled() || push->text() != wanted) {
                trace(2, "buttonText match failed - retrying....\n");
                return 3;
            }
        }
    }
    if (auto *box = qobject_cast<QCheckBox *>(button)) {
        if (!record.hasParam(QStringLiteral("outsideCheckBox")))
            rect = checkBoxClickRect(box);
    }
    if (!isClickOrMove((*event)->type()))
        return 0;
    moveMouseEvent(event, centreOf(rect), button);
    return 1;
}

} // namespace

QByteArray KQtMacroReplay::nameAndClass(const QObject *object)
{
    return bytes(object->objectName()) + ":" + object->metaObject()->className();
}

int KeltaQtMacro::replayHighLevelEventInformation(macroplayEvent *record, QObject *target, QEvent **event)
{
    if (!record || !target || !event || !*event)
        return 0;

    if (target->inherits("KQTextBrowser"))
        return replayTextBrowser(*record, target);

    if (auto *bar = qobject_cast<QScrollBar *>(target)) {
        if (!record->hasParam(QStringLiteral("scrollValue")))
            return 0;
        const int value = intParam(*record, QStringLiteral("scrollValue"));
        bar->setValue(value);
        trace(2, "using high level info [scrollvalue=%d] on class/subclass of QScrollBar\n", value);
        return 2;
    }

    if (target->inherits("QAbstractScrollAreaWidget"))
        return replayListBox(*record, target, event);

    if (auto *tabBar = qobject_cast<QTabBar *>(target))
        return replayTabBar(*record, tabBar);

    if (target->inherits("QAbstractScrollAreaViewport") || target->isWidgetType()) {
        if (auto *view = qobject_cast<QAbstractItemView *>(target->parent()))
            return replayItemViewInformation(*record, target, view, event);
    }

    if (auto *lineEdit = qobject_cast<QLineEdit *>(target)) {
        if (!record->hasParam(QStringLiteral("lineEditCursor")))
            return 0;
        const int cursor = intParam(*record, QStringLiteral("lineEditCursor"));
        lineEdit->setCursorPosition(cursor);
        trace(2, "using high level info [lineEditCursor=%d] for class/subclass of QLineEdit\n", cursor);
        return 2;
    }

    if (auto *button = qobject_cast<QAbstractButton *>(target))
        return replayButton(*record, button, event);
    return 0;
}
