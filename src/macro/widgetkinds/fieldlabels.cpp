// SPDX-License-Identifier: BSD-3-Clause
#include "macro/widgetkinds/fieldlabels_p.h"

#include "eventrecord/macroplayevent.h"
#include "macro/widgetkinds/factmatch_p.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace KQtFieldLabels {

namespace {

// Both describe and identify read this parameter name, so they stay in step.
const QString labelKey = QStringLiteral("fieldLabel");

// A spin box's or combo box's own line edit is described by the box's label.
const QWidget *fieldFor(const QWidget *widget)
{
    // Only a line edit whose direct parent is a spin box or a combo box is redirected to that
    // parent; every other widget stands for itself.
    const QWidget *parent = widget->parentWidget();
    if (parent && (qobject_cast<const QAbstractSpinBox *>(parent) || qobject_cast<const QComboBox *>(parent))
        && qobject_cast<const QLineEdit *>(widget))
        return parent;
    return widget;
}

// The first matching class is used, so a widget that is none of the four gives an empty string.
QString placeholderOf(const QWidget *field)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->placeholderText();
    if (const auto *edit = qobject_cast<const QTextEdit *>(field))
        return edit->placeholderText();
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(field))
        return edit->placeholderText();
    if (const auto *box = qobject_cast<const QComboBox *>(field))
        return box->placeholderText();
    return QString();
}

// For example, "&File && Edit" becomes "&File \x01 Edit", then "File \x01 Edit", then "File &
// Edit". The placeholder character keeps the literal ampersand safe while the mnemonic ones are
// removed.
QString withoutMnemonics(QString text)
{
    // "&&" is a literal ampersand, any other "&" marks the mnemonic.
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Looks only at the field's direct parent. The parent's form layout label comes first. After that,
// the first QLabel among the parent's direct children whose buddy is the field is used. A field
// with no parent has no label.
QString labelText(const QWidget *field)
{
    const QWidget *parent = field->parentWidget();
    if (!parent)
        return QString();
    if (auto *form = qobject_cast<QFormLayout *>(parent->layout())) {
        if (auto *label = qobject_cast<QLabel *>(form->labelForField(const_cast<QWidget *>(field))))
            return label->text();
    }
    for (const QObject *child : parent->children()) {
        if (const auto *label = qobject_cast<const QLabel *>(child); label && label->buddy() == field)
            return label->text();
    }
    return QString();
}

// Key presses, releases and shortcut overrides, plus mouse button presses, releases and
// double-clicks; moves and wheel events never carry a label.
bool isFieldEvent(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

} // namespace

// A field with an object name gets an empty result, because its name already identifies it.
// Otherwise the label text, with mnemonics removed, is tried first, then the placeholder text,
// then the accessible name. For a box's line edit, the box's name and label are used.
QString labelOf(const QWidget *widget)
{
    const QWidget *field = fieldFor(widget);
    if (!field->objectName().isEmpty())
        return QString();
    QString label = withoutMnemonics(labelText(field));
    if (label.isEmpty())
        label = placeholderOf(field);
    if (label.isEmpty())
        label = field->accessibleName();
    return label;
}

// Only widget receivers with a field event get the parameter. An empty label adds nothing, and
// replay then finds no fact to check.
void describe(KQWidgetKind::Recording &recording)
{
    if (!recording.receiver->isWidgetType() || !isFieldEvent(recording.event))
        return;
    const QString label = labelOf(static_cast<const QWidget *>(recording.receiver));
    if (!label.isEmpty())
        recording.record.addParam(labelKey, label);
}

// Returns the unset identity, with only the target, when nothing was recorded or the target is not
// a widget.
KQWidgetKind::Identity identify(const macroplayEvent &record, QObject *target)
{
    KQWidgetKind::Identity identity;
    identity.target = target;
    if (!record.hasParam(labelKey) || !target->isWidgetType())
        return identity;
    auto *widget = static_cast<QWidget *>(target);
    const QString wanted = record.param(labelKey);
    const QString live = labelOf(widget);
    // The label still matches, so the target is kept; index 0 is only a placeholder, not a sibling
    // position.
    if (live == wanted)
        return KQtWidgetKindSupport::confirmed(target, 0);

    // The like siblings of the field (or of the box whose line edit it is),
    // as the ordinal counted them; a line edit inside a box then goes to the
    // other box's line edit.
    const QWidget *field = fieldFor(widget);
    // Siblings are the parent's direct children of exactly the same class (subclasses do not
    // count) that are not explicitly hidden, in child order; the target itself is included. A
    // parentless field has no siblings, so the match is Missing.
    const QWidget *parent = field->parentWidget();
    QList<QWidget *> fields;
    if (parent) {
        for (QObject *child : parent->children()) {
            auto *sibling = qobject_cast<QWidget *>(child);
            if (sibling && sibling->metaObject() == field->metaObject() && !sibling->isHidden())
                fields.append(sibling);
        }
    }
    KQtWidgetKindSupport::FactMatch match("fieldLabel", wanted);
    for (int i = 0; i < fields.size(); ++i) {
        match.consider(i, labelOf(fields.at(i)),
            QString::fromLatin1(fields.at(i)->metaObject()->className()) + QStringLiteral(" field"));
    }
    // Passing -1 means the label was already found wrong at the target, so only a single other
    // match (Widened) can succeed.
    identity = match.decide(target, -1, live);
    // The index points into `fields`. When the event went to a box's line edit, the chosen box's
    // own direct-child line edit becomes the target; a box without one turns the result into
    // Missing.
    if (identity.identified()) {
        QWidget *chosen = fields.at(identity.index);
        // The event went to the box's line edit where it was recorded.
        if (field != widget)
            chosen = chosen->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
        identity.target = chosen;
        if (!chosen)
            identity.status = KQWidgetKind::Identity::Missing;
    }
    return identity;
}

} // namespace KQtFieldLabels
