// SPDX-License-Identifier: BSD-3-Clause
#include "failurereports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace {

const QString kEndOfFile = QStringLiteral("macroplay: FILE ERROR / END OF FILE");
const QString kScriptError = QStringLiteral("at line #");
const QString kReplay = QStringLiteral("QT MACRO:");
// This also starts with kReplay, so startsBlock must test for it explicitly to leave warnings out.
const QString kReplayWarning = QStringLiteral("QT MACRO: WARNING");
const QString kTraceback = QStringLiteral("Traceback (most recent call last):");

// A report that never ends must not swallow the rest of the output.
constexpr int kMaxBlockLines = 60;

// The first line of any report kind that scan and readBlock recognise; a replay block also ends
// when the next line satisfies this.
bool startsBlock(const QString &line)
{
    return line == kEndOfFile || line.startsWith(kScriptError) || line.startsWith(kTraceback)
        || (line.startsWith(kReplay) && !line.startsWith(kReplayWarning));
}

bool indented(const QString &line)
{
    return line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t'));
}

// Lines of the block that starts at lines[*i]; *i ends on its last line.
QStringList readBlock(const QStringList &lines, int *i)
{
    const QString first = lines.at(*i);
    QStringList block { first };
    // The end-of-file report is a single line and never takes the lines after it.
    if (first == kEndOfFile)
        return block;
    // Caps the block at kMaxBlockLines lines counting its first: with *i at 10, the loop adds
    // lines up to index 69 at most.
    const int limit = std::min(int(lines.size()), *i + kMaxBlockLines);
    while (*i + 1 < limit) {
        const QString &next = lines.at(*i + 1);
        // Script errors and tracebacks take the line that ends them into the block; replay
        // failures stop before it, so scan's loop still reaches that line and can start a new
        // block there.
        if (first.startsWith(kScriptError)) {
            // "at line #N of FILE", the statement, then "STATEMENT [STATEMENT]".
            ++*i;
            block.append(next);
            if (next.endsWith(QLatin1Char(']')))
                break;
        } else if (first.startsWith(kTraceback)) {
            // Frames are indented; the exception line that ends it is not.
            ++*i;
            block.append(next);
            if (!indented(next))
                break;
        } else {
            // Replay failures run to an empty line or the next report.
            if (next.trimmed().isEmpty() || startsBlock(next))
                break;
            ++*i;
            block.append(next);
        }
    }
    return block;
}

int captureNumber(const QString &fileName)
{
    // The number before the first '-': "12-failure.txt" gives 12, so sorting by it puts "9-"
    // before "10-", where a name sort would not.
    return fileName.left(fileName.indexOf(QLatin1Char('-'))).toInt();
}

} // namespace

namespace FailureReports {

QString decodeOutput(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    qsizetype start = 0;
    while (start < bytes.size()) {
        // Each piece keeps its '\n', so the decoded text has the same line breaks as the bytes; a
        // last piece without one runs to the end.
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArray line = bytes.mid(start, end - start);
        // A new Stateless decoder per line keeps an invalid line from affecting how the next one
        // decodes.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(line);
        // Latin-1 maps every byte to a character, so a line that is not valid UTF-8 still comes
        // through whole.
        text += utf8.hasError() ? QString::fromLatin1(line) : decoded;
        start = end;
    }
    return text;
}

QStringList scan(const QString &standardError)
{
    // CRLF is folded to LF first, so a Windows host's lines do not end in '\r' and still equal
    // kEndOfFile.
    const QStringList lines
        = QString(standardError).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    QStringList reports;
    // readBlock advances i to the block's last line, so the ++i resumes after the block and its
    // lines are never taken as the start of another.
    for (int i = 0; i < lines.size(); ++i) {
        if (startsBlock(lines.at(i)))
            reports.append(readBlock(lines, &i).join(QLatin1Char('\n')));
    }
    return reports;
}

QStringList tracebacks(const QString &standardError)
{
    QStringList found = scan(standardError);
    // Erase-remove keeps scan's order among the tracebacks that remain.
    found.erase(std::remove_if(
                    found.begin(), found.end(), [](const QString &report) { return !report.startsWith(kTraceback); }),
        found.end());
    return found;
}

QStringList stackDumps(const QString &standardError)
{
    static const QRegularExpression header(
        QStringLiteral("^(Current thread|Thread) 0x[0-9a-fA-F]+ \\(most recent call first\\):$"));
    const QStringList lines = standardError.split(QLatin1Char('\n'));
    QStringList dumps;
    for (int i = 0; i < lines.size(); ++i) {
        if (!header.match(lines.at(i)).hasMatch())
            continue;
        QStringList block { lines.at(i) };
        // A dump runs over the indented frame lines after its header, at most kMaxBlockLines lines
        // in all, and stops at the first unindented line.
        while (i + 1 < lines.size() && indented(lines.at(i + 1)) && block.size() < kMaxBlockLines)
            block.append(lines.at(++i));
        dumps.append(block.join(QLatin1Char('\n')));
    }
    return dumps;
}

QStringList readReportFiles(const QString &directory)
{
    QStringList names = QDir(directory).entryList({ QStringLiteral("*-failure.txt") }, QDir::Files);
    // Sorted by capture number rather than by name, so the reports follow the order in which they
    // were captured.
    std::sort(names.begin(), names.end(),
        [](const QString &a, const QString &b) { return captureNumber(a) < captureNumber(b); });
    QStringList reports;
    for (const QString &name : std::as_const(names)) {
        QFile file(QDir(directory).filePath(name));
        if (file.open(QIODevice::ReadOnly))
            reports.append(QString::fromUtf8(file.readAll()).trimmed());
    }
    return reports;
}

QString condense(const QString &report, int maxLength)
{
    QStringList parts;
    const QStringList lines = report.split(QLatin1Char('\n'));
    if (report.startsWith(kTraceback)) {
        // The exception line says what went wrong; the frames are in the log.
        for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
            if (!it->trimmed().isEmpty() && !indented(*it) && *it != kTraceback) {
                parts.append(it->trimmed());
                break;
            }
        }
    } else {
        // Other reports keep every non-empty line with its whitespace collapsed: "QT MACRO: no
        // widget" and "  path a/b" become "QT MACRO: no widget | path a/b".
        for (const QString &line : lines) {
            if (!line.trimmed().isEmpty())
                parts.append(line.simplified());
        }
    }
    QString text = parts.join(QStringLiteral(" | "));
    // The result never exceeds maxLength: with the default 300, a 310-character text becomes its
    // first 297 characters followed by "...".
    if (text.size() > maxLength)
        text = text.left(maxLength - 3) + QStringLiteral("...");
    return text;
}

QString kindOf(const QString &report)
{
    static const QRegularExpression pythonException(
        QStringLiteral("^[A-Za-z_][\\w.]*(Error|Exception|Exit|Interrupt)\\b"));
    // Checked in this order; end of file must come before the more general prefixes, and anything
    // unrecognised is just "failure".
    if (report.startsWith(kEndOfFile))
        return QStringLiteral("end of file");
    if (report.startsWith(kScriptError))
        return QStringLiteral("script error");
    if (report.startsWith(kReplay))
        return QStringLiteral("replay failure");
    if (report.startsWith(kTraceback) || pythonException.match(report).hasMatch())
        return QStringLiteral("python exception");
    return QStringLiteral("failure");
}

QStringList widenedMatches(const QString &standardError)
{
    QStringList matches;
    const QStringList lines = standardError.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // Queries whose path found nothing answer like empty widgets.
        const bool emptyQuery = line.startsWith(kReplayWarning) && line.contains(QLatin1String(" finds nothing at '"));
        if (line.startsWith(QLatin1String("QT MACRO MATCH: ")) || emptyQuery)
            matches.append(line);
    }
    return matches;
}

int scriptLine(const QString &report, const QString &script)
{
    // Escaped because a file name holds regex characters: the '.' in "open.py" must match only a
    // dot.
    const QString name = QRegularExpression::escape(QFileInfo(script).fileName());
    const QRegularExpression frame(QStringLiteral("File \"[^\"]*%1\", line (\\d+)").arg(name));
    int line = 0;
    // The last match wins; because a traceback lists its outermost frame first, that is the
    // innermost frame whose path ends in the script's name.
    for (QRegularExpressionMatchIterator it = frame.globalMatch(report); it.hasNext();)
        line = it.next().captured(1).toInt(); // the innermost frame in the script
    if (line > 0)
        return line;
    static const QRegularExpression scriptError(QStringLiteral("at line #(\\d+)"));
    // With no "at line #" either, captured(1) is empty and toInt gives 0.
    return scriptError.match(report).captured(1).toInt();
}

QString withoutPlatformNoise(const QString &output)
{
    // What Qt's offscreen platform says of every window it cannot move,
    // raise or resize as asked: true, and the same for every script.
    static const QRegularExpression noise(
        QStringLiteral("^This plugin does not support [A-Za-z]+\\(\\)\n?"), QRegularExpression::MultilineOption);
    return QString(output).remove(noise);
}

} // namespace FailureReports
