// SPDX-License-Identifier: BSD-3-Clause
#include "macro/widgetkinds/texteditkind.h"

#include "macro/widgetkinds/fieldlabels_p.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextEdit>

namespace {

bool isReadOnly(const QObject *object)
{
    if (const auto *edit = qobject_cast<const QTextEdit *>(object))
        return edit->isReadOnly();
    return static_cast<const QPlainTextEdit *>(object)->isReadOnly();
}

QTextCursor textCursorOf(const QObject *object)
{
    if (const auto *edit = qobject_cast<const QTextEdit *>(object))
        return edit->textCursor();
    return static_cast<const QPlainTextEdit *>(object)->textCursor();
}

void setTextCursorOf(QObject *object, const QTextCursor &cursor)
{
    if (auto *edit = qobject_cast<QTextEdit *>(object))
        edit->setTextCursor(cursor);
    else
        static_cast<QPlainTextEdit *>(object)->setTextCursor(cursor);
}

} // namespace

const char *TextEditKind::name() const
{
    return "text edit";
}

bool TextEditKind::claims(const QObject *object) const
{
    return qobject_cast<const QTextEdit *>(object) || qobject_cast<const QPlainTextEdit *>(object);
}

void TextEditKind::describe(Recording &recording) const
{
    // A click in the text is replayed where it was made and keys are checked
    // by the text they leave; an unnamed editor is named by its label.
    KQtFieldLabels::describe(recording);
}

KQWidgetKind::Identity TextEditKind::identify(
    const macroplayEvent &record, QObject *target, const QEvent * /*event*/) const
{
    return KQtFieldLabels::identify(record, target);
}

std::optional<QString> TextEditKind::editedValue(const QObject *object) const
{
    if (const auto *edit = qobject_cast<const QTextEdit *>(object))
        return edit->toPlainText();
    return static_cast<const QPlainTextEdit *>(object)->toPlainText();
}

bool TextEditKind::performEditingKey(QKeySequence::StandardKey key, QObject *target) const
{
    switch (key) {
    case QKeySequence::DeleteEndOfLine: {
        if (isReadOnly(target))
            return true;
        // As Qt's text control: the rest of the block, or the one character
        // left before the block's end; the clipboard is not touched.
        QTextCursor cursor = textCursorOf(target);
        const QTextBlock block = cursor.block();
        if (cursor.position() == block.position() + block.length() - 2)
            cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
        else
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        setTextCursorOf(target, cursor);
        return true;
    }
    case QKeySequence::DeleteCompleteLine:
        // Qt's text editors leave this key to the application: where it was
        // bound, it changed nothing in them.
        return true;
    default:
        return false;
    }
}
