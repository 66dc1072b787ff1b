// SPDX-License-Identifier: BSD-3-Clause
#include "macro/widgetkinds/buttonkind.h"
#include "macro/widgetkinds/recordedevents_p.h"

#include "eventrecord/macroplayevent.h"
#include "macro/macroreport_p.h"
#include "macro/widgetkinds/factmatch_p.h"

#include <QCheckBox>
#include <QEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

using namespace KQtWidgetKindSupport;

namespace {

// QCheckBox::initStyleOption() is protected; a pointer to it taken through a
// subclass may be called on any check box.
struct CheckBoxStyleOption : QCheckBox
{
    using QCheckBox::initStyleOption;
};

// Asks the box's own style for the area that toggles it, the indicator plus text, with the option
// filled from the box's current state.
QRect checkBoxClickRect(const QCheckBox *box)
{
    QStyleOptionButton option;
    void (QCheckBox::*init)(QStyleOptionButton *) const = &CheckBoxStyleOption::initStyleOption;
    (box->*init)(&option);
    return box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box);
}

// The button itself first, then its visible siblings of exactly its class,
// in their parent's order.
QList<QAbstractButton *> candidatesFor(QAbstractButton *button)
{
    // The given button is always index 0, which identify relies on when it maps a match index back
    // to a button.
    QList<QAbstractButton *> buttons { button };
    QObject *parent = button->parent();
    if (!parent)
        return buttons;
    for (QObject *child : parent->children()) {
        auto *sibling = qobject_cast<QAbstractButton *>(child);
        // Exact meta-object equality leaves out subclasses and base classes, so a QCheckBox never
        // stands in for a QPushButton; isHidden skips only explicitly hidden siblings, not those
        // hidden through an ancestor.
        if (sibling && sibling != button && sibling->metaObject() == button->metaObject() && !sibling->isHidden())
            buttons.append(sibling);
    }
    return buttons;
}

} // namespace

const char *ButtonKind::name() const
{
    return "button";
}

bool ButtonKind::claims(const QObject *object) const
{
    // Any QAbstractButton subclass qualifies.
    return qobject_cast<const QAbstractButton *>(object);
}

void ButtonKind::describe(Recording &recording) const
{
    // Every button records its current text, mnemonic ampersand included, as buttonText.
    recording.record.addParam(
        QStringLiteral("buttonText"), static_cast<const QAbstractButton *>(recording.receiver)->text());
    // A wide check box toggles only on its indicator and text; replay aims
    // a click at them unless the recorded one missed them.
    const auto *box = qobject_cast<const QCheckBox *>(recording.receiver);
    // Only presses and releases are tested against the click rectangle; moves, which isClickOrMove
    // also accepts, are left out.
    if (box && isClickOrMove(recording.event) && recording.event->type() != QEvent::MouseMove
        && !checkBoxClickRect(box).contains(mousePosition(recording.event)))
        recording.record.addParam(QStringLiteral("outsideCheckBox"), 1);
}

// Without buttonText the base identification is used; otherwise the live text must equal the
// recorded one exactly, or FactMatch weighs the texts of the button and its same-class siblings,
// described by class and object name.
KQWidgetKind::Identity ButtonKind::identify(const macroplayEvent &record, QObject *target, const QEvent *event) const
{
    auto *button = static_cast<QAbstractButton *>(target);
    if (KQtMacroReport::tracing(2))
        KQtMacroReport::trace(2, "live buttonText %s\n", KQtMacroReport::bytes(button->text()).constData());
    if (!record.hasParam(QStringLiteral("buttonText")))
        return KQWidgetKind::identify(record, target, event);
    const QString wanted = record.param(QStringLiteral("buttonText"));
    if (KQtMacroReport::tracing(2))
        KQtMacroReport::trace(2, "looking for buttonText %s\n", KQtMacroReport::bytes(wanted).constData());

    Identity identity;
    if (button->text() == wanted) {
        identity = confirmed(target, 0);
    } else {
        const QList<QAbstractButton *> buttons = candidatesFor(button);
        FactMatch match("buttonText", wanted);
        for (int i = 0; i < buttons.size(); ++i)
            match.consider(i, buttons.at(i)->text(),
                QString::fromLatin1(buttons.at(i)->metaObject()->className()) + QLatin1Char(' ')
                    + buttons.at(i)->objectName());
        identity = match.decide(target, 0, button->text());
        if (identity.identified())
            identity.target = buttons.at(identity.index);
    }
    // Taken from the decided target, which may be a sibling, while the Missing test below checks
    // the original button's class.
    auto *push = qobject_cast<QPushButton *>(identity.target);
    // A dialog may still be setting itself up: a push button whose text is
    // not there yet, or that is disabled, is waited for.
    if (qobject_cast<QPushButton *>(button) && identity.status == Identity::Missing)
        identity.status = Identity::NotReady;
    else if (push && identity.identified() && !push->isEnabled()) {
        // The button is the recorded one; only its state keeps the click.
        identity.status = Identity::NotReady;
        // The text matched, so the fact is dropped; only the disabled state keeps replay waiting.
        identity.fact.clear();
    }
    if (identity.status == Identity::NotReady)
        KQtMacroReport::trace(2, "buttonText match failed - retrying....\n");
    return identity;
}

// Radio buttons and events other than clicks and moves get no correction; other buttons aim at the
// centre of the whole button, or of the click rectangle for a check box whose recorded click
// landed on it.
KQWidgetKind::Correction ButtonKind::correct(
    const macroplayEvent &record, const Identity &identity, const QEvent *event) const
{
    auto *button = qobject_cast<QAbstractButton *>(identity.target);
    if (!button || qobject_cast<QRadioButton *>(button) || !isClickOrMove(event))
        return {};
    QRect rect = button->rect();
    if (auto *box = qobject_cast<QCheckBox *>(button); box && !record.hasParam(QStringLiteral("outsideCheckBox")))
        rect = checkBoxClickRect(box);
    return { Correction::MoveTo, centreOf(rect) };
}

std::optional<QString> ButtonKind::editedValue(const QObject *object) const
{
    const auto *button = static_cast<const QAbstractButton *>(object);
    // Non-checkable buttons have no value to check; checkable ones read "checked" or "unchecked".
    if (!button->isCheckable())
        return std::nullopt;
    return button->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
}

// Agrees with editedValue: only a button with a checked state changes a value by being clicked.
bool ButtonKind::clickSetsValue(const QObject *object) const
{
    return static_cast<const QAbstractButton *>(object)->isCheckable();
}

// A press is taken as a button press if it recorded buttonText or its recorded class is exactly
// one of the four listed; drags and presses without a recorded click give an empty action.
KQWidgetKind::ReadableAction ButtonKind::readableAction(const std::vector<macroplayEvent> &events, size_t first) const
{
    static const QLatin1String buttonClasses[] = { QLatin1String("QPushButton"), QLatin1String("QToolButton"),
        QLatin1String("QCheckBox"), QLatin1String("QRadioButton") };
    const macroplayEvent &press = events[first];
    const QString className = KQWidgetKinds::recordedClass(press);
    const bool isButton = press.hasParam(QLatin1String("buttonText"))
        || std::find(std::begin(buttonClasses), std::end(buttonClasses), className) != std::end(buttonClasses);
    const auto click = KQWidgetKinds::recordedClick(events, first);
    if (!isButton || !click || click->dragged)
        return {};
    // Kept raw because kqt.click aims at the check box's toggling area and would toggle a box the
    // recorded click did not.
    if (press.hasParam(QLatin1String("outsideCheckBox")))
        return KQtRecordedEvents::keptRaw(click->events,
            QStringLiteral("a click beside the check box's indicator and text, where kqt.click does not aim"));
    // The call names the button by its recorded text without the mnemonic, so "&Save" is written
    // as "Save".
    return KQtRecordedEvents::clickCall(
        *click, KQtRecordedEvents::withoutMnemonic(press.param(QLatin1String("buttonText"))));
}
