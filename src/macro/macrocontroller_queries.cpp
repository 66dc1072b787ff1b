// SPDX-License-Identifier: BSD-3-Clause
// The text queries that test scripts call between macro events. Each answer
// is newly allocated 8-bit text that the caller releases with
// macroplayControl::freeStringResult().
#include "macrocontroller_p.h"

#include "app/kq8bittext.h"
#include "macro/keltaqtmacro.h"
#include "macro/widgetinspection_p.h"

#include <cstdio>
#include <cstring>

namespace {

// Converts the text to 8-bit form and copies it into a new array one byte longer than the bytes,
// so the answer always ends in a NUL; an empty text gives a one-byte array holding only that
// terminator.
char *newStringResult(const QString &text)
{
    const QByteArray bytes = KQ8BitText::fromUnicode(text);
    char *result = new char[size_t(bytes.size()) + 1];
    std::memcpy(result, bytes.constData(), size_t(bytes.size()));
    result[bytes.size()] = '\0';
    return result;
}

// Appends "label: value\n" unless the value is empty.
void addLine(QString &out, const QString &format, const QString &value)
{
    if (!value.isEmpty())
        out += format.arg(value);
}

// Builds the dialog report: a fixed heading, then one block per kept record closed by a dashed
// rule. The lines table fixes the order of the labelled lines, and a key whose value is empty
// writes no line.
QString formatDialogStatus(const KeltaQtMacro::PropertyRecords &records)
{
    static const struct
    {
        const char *key;
        const char *format;
    } lines[] = {
        { "text", "Text: %1\n" },
        { "checkStatus", "Check Status: %1\n" },
        { "enabled", "Enabled Status: %1\n" },
        { "editable", "Editable Status: %1\n" },
        { "comboBox", "ComboBox Text: %1\n" },
        { "listWidget", "ListWidget Contents: %1\n" },
        { "content", "TextBox Contents: %1\n" },
        // Later additions, after the classic lines.
        { "label", "Label: %1\n" },
        { "value", "Value: %1\n" },
    };
    QString out = QStringLiteral("\n=======\nDialog:\n=======\n\n");
    for (const QHash<QString, QString> &record : records) {
        // A record counts as named when its "text" value is non-empty; the Text line from the
        // table then stands for its name.
        const bool named = !record.value(QStringLiteral("text")).isEmpty();
        // An unnamed widget is listed by its path when it shows something.
        const bool shows = !(record.value(QStringLiteral("label")) + record.value(QStringLiteral("value"))
            + record.value(QStringLiteral("content")) + record.value(QStringLiteral("comboBox"))
            + record.value(QStringLiteral("listWidget")))
                                .isEmpty();
        // An unnamed record is dropped when it has no path, or when none of label, value, content,
        // comboBox or listWidget is set. For example, an unnamed record with path "a/b" and only
        // "enabled" set is dropped, because "enabled" is not among the keys that show something.
        if (!named && (record.value(QStringLiteral("path")).isEmpty() || !shows))
            continue;
        // Only an unnamed record opens with a Path line, so it can still be told apart in the
        // report.
        QString block = named ? QString() : QStringLiteral("Path: %1\n").arg(record.value(QStringLiteral("path")));
        // Counts every table line written, Text included. A named record with text and enabled
        // gives 2 and stays; one with text alone gives 1 and is dropped. The count never drops an
        // unnamed record, even one with a single line.
        int values = 0;
        for (const auto &line : lines) {
            const QString value = record.value(QLatin1String(line.key));
            if (value.isEmpty())
                continue;
            block += QString::fromLatin1(line.format).arg(value);
            ++values;
        }
        // Besides its name, a record must say something.
        if (named && values < 2)
            continue;
        out += block + QLatin1String("-----------\n");
    }
    return out;
}

// Every record gets its row and column lines, even when those values are empty, and no record is
// skipped. The remaining lines appear only for non-empty values, and each record ends with a
// dashed rule.
QString formatTable(const KeltaQtMacro::PropertyRecords &records)
{
    QString out = QStringLiteral("\n=======\nTable:\n=======\n\n");
    for (const QHash<QString, QString> &record : records) {
        out += QStringLiteral("row: %1\n").arg(record.value(QStringLiteral("row")));
        out += QStringLiteral("column: %1\n").arg(record.value(QStringLiteral("column")));
        addLine(out, QStringLiteral("Text: %1\n"), record.value(QStringLiteral("text")));
        addLine(out, QStringLiteral("Tooltip: %1\n"), record.value(QStringLiteral("tooltip")));
        addLine(out, QStringLiteral("ComboBox: %1\n"), record.value(QStringLiteral("comboBox")));
        addLine(out, QStringLiteral("Editable: %1\n"), record.value(QStringLiteral("editable")));
        addLine(out, QStringLiteral("Enabled: %1\n"), record.value(QStringLiteral("enabled")));
        addLine(out, QStringLiteral("Check Status: %1\n"), record.value(QStringLiteral("checkStatus")));
        addLine(out, QStringLiteral("Text Colour: %1\n"), record.value(QStringLiteral("textColour")));
        addLine(out, QStringLiteral("Back Colour: %1\n"), record.value(QStringLiteral("backColour")));
        out += QLatin1String("-----------\n");
    }
    return out;
}

// The Text line is written for each tab even when its text is empty. Enabled and Tooltip lines
// appear only when set.
QString formatTabs(const KeltaQtMacro::PropertyRecords &records)
{
    QString out = QStringLiteral("\n=======\nTab Bar\n=======\n\n");
    for (const QHash<QString, QString> &record : records) {
        out += QStringLiteral("Text: %1\n").arg(record.value(QStringLiteral("text")));
        addLine(out, QStringLiteral("Enabled: %1\n"), record.value(QStringLiteral("enabled")));
        addLine(out, QStringLiteral("Tooltip: %1\n"), record.value(QStringLiteral("tooltip")));
        out += QLatin1String("-----------\n");
    }
    return out;
}

} // namespace

// Old scripts read an empty answer for a path that finds nothing; the
// warning tells the run that the answer is not about a real widget.
void KQMacroController::warnIfNothingFound(const char *query, const char *path) const
{
    // A path that finds an object writes nothing, and the query then runs without a warning.
    if (KQInspection::findObject(path))
        return;
    // The warning names the query, the path, the script's current line and the file, so a test log
    // can point at the statement. A null path is printed as empty quotes.
    const QByteArray line = "QT MACRO: WARNING " + QByteArray(query) + " finds nothing at '"
        + QByteArray(path ? path : "") + "' Line " + QByteArray::number(currentScriptLine()) + " File "
        + KQ8BitText::fromUnicode(m_fileName) + "\n";
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
}

// Warning first, then the query runs anyway. The caller gets an answer even for a path that finds
// nothing.
char *KQMacroController::getDlg(const char *path)
{
    warnIfNothingFound("getDlg", path);
    return newStringResult(KeltaQtMacro::dumpDlg(path));
}

char *KQMacroController::getDlgStatus(const char *path)
{
    warnIfNothingFound("getDlgStatus", path);
    return newStringResult(formatDialogStatus(KeltaQtMacro::dumpDlgStatus(path)));
}

char *KQMacroController::getTable(const char *path)
{
    warnIfNothingFound("getTable", path);
    return newStringResult(formatTable(KeltaQtMacro::dumpTable(path)));
}

char *KQMacroController::getTabs(const char *path)
{
    warnIfNothingFound("getTabs", path);
    return newStringResult(formatTabs(KeltaQtMacro::dumpTabBar(path)));
}

char *KQMacroController::getTree(const char *path)
{
    warnIfNothingFound("getTree", path);
    return newStringResult(KeltaQtMacro::dumpTree(path));
}

char *KQMacroController::getPropertyValue(const char *path, const char *name)
{
    warnIfNothingFound("getPropertyValue", path);
    // The answer is prefixed with the property name. For example, name "enabled" with value "true"
    // gives "enabled: true\n".
    return newStringResult(
        QStringLiteral("%1: %2\n").arg(KQ8BitText::toUnicode(name), KeltaQtMacro::getPropertyValue(path, name)));
}

char *KQMacroController::setComboBox(const char *path, int index)
{
    warnIfNothingFound("setComboBox", path);
    return newStringResult(KeltaQtMacro::setComboBox(path, index));
}
