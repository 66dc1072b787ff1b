// SPDX-License-Identifier: BSD-3-Clause
#include "junitreport.h"

#include "displaytext.h"
#include "failurereports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSysInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

// Host output and file names may hold characters XML 1.0 cannot carry
// (escape sequences, NULs): they are written as visible escapes.
QString xmlSafe(const QString &text)
{
    // KeepLayout leaves line breaks and tabs, which XML carries, and escapes the other control
    // characters.
    return DisplayText::escaped(text, DisplayText::KeepLayout);
}

QString seconds(double value)
{
    // Three decimals, e.g. 1.5 s becomes "1.500".
    return QString::number(value, 'f', 3);
}

struct Totals
{
    int tests = 0;
    int failures = 0;
    int errors = 0;
    double time = 0;
};

Totals totalsOf(const QList<ScriptResult> &results)
{
    Totals totals;
    for (const ScriptResult &result : results) {
        ++totals.tests;
        // Timeouts count as failures, errors separately, and flaky or passed scripts as neither.
        if (result.outcome == ScriptResult::Failed || result.outcome == ScriptResult::TimedOut)
            ++totals.failures;
        else if (result.outcome == ScriptResult::Error)
            ++totals.errors;
        totals.time += result.seconds;
    }
    return totals;
}

// The time is passed on its own: write gives the suite's wall time, while merge gives the sum over
// its inputs.
void writeTotals(QXmlStreamWriter &xml, const Totals &totals, double time)
{
    xml.writeAttribute(QStringLiteral("tests"), QString::number(totals.tests));
    xml.writeAttribute(QStringLiteral("failures"), QString::number(totals.failures));
    xml.writeAttribute(QStringLiteral("errors"), QString::number(totals.errors));
    xml.writeAttribute(QStringLiteral("time"), seconds(time));
}

struct Problem
{
    QString message;
    QString type;
    QString body;
};

Problem problemOf(const ScriptResult &result)
{
    Problem problem;
    QStringList body;
    // A timeout's detail is both message and first body part, with type "timeout". Otherwise the
    // first report gives the message and its kind, and a result without reports falls back to its
    // detail with type "error" or "failure".
    if (result.outcome == ScriptResult::TimedOut) {
        problem.message = result.detail;
        problem.type = QStringLiteral("timeout");
        body.append(result.detail);
    } else if (!result.reports.isEmpty()) {
        problem.message = FailureReports::condense(result.reports.first());
        problem.type = FailureReports::kindOf(result.reports.first());
    } else {
        problem.message = result.detail;
        problem.type = result.outcome == ScriptResult::Error ? QStringLiteral("error") : QStringLiteral("failure");
    }
    // All reports follow in order; a non-timeout detail comes last, so a timeout's detail appears
    // only once.
    body += result.reports;
    if (result.outcome != ScriptResult::TimedOut && !result.detail.isEmpty())
        body.append(result.detail);
    problem.body = body.join(QStringLiteral("\n\n"));
    return problem;
}

void writeProblem(QXmlStreamWriter &xml, const ScriptResult &result)
{
    const Problem problem = problemOf(result);
    // Error results become <error>; failed and timed-out ones become <failure>.
    xml.writeStartElement(result.outcome == ScriptResult::Error ? QStringLiteral("error") : QStringLiteral("failure"));
    xml.writeAttribute(QStringLiteral("message"), xmlSafe(problem.message));
    xml.writeAttribute(QStringLiteral("type"), xmlSafe(problem.type));
    xml.writeCharacters(xmlSafe(problem.body));
    xml.writeEndElement();
}

// An earlier attempt as Maven Surefire writes reruns: <flakyFailure> or
// <flakyError> in a test case that passed at last, <rerunFailure> or
// <rerunError> in one that never did; each with the attempt's report as
// <stackTrace> and its output.
QString earlierAttemptElement(const ScriptResult &attempt, bool passedAtLast)
{
    const bool error = attempt.outcome == ScriptResult::Error;
    // "flaky" or "rerun" depends on how the script ended, and "Error" or "Failure" on this
    // attempt's own outcome. Example: attempts that failed and then errored before a pass give
    // flakyFailure, then flakyError.
    return passedAtLast ? (error ? QStringLiteral("flakyError") : QStringLiteral("flakyFailure"))
                        : (error ? QStringLiteral("rerunError") : QStringLiteral("rerunFailure"));
}

void writeEarlierAttempt(QXmlStreamWriter &xml, const ScriptResult &attempt, const QString &element)
{
    const Problem problem = problemOf(attempt);
    xml.writeStartElement(element);
    xml.writeAttribute(QStringLiteral("message"), xmlSafe(problem.message));
    xml.writeAttribute(QStringLiteral("type"), xmlSafe(problem.type));
    xml.writeTextElement(QStringLiteral("stackTrace"), xmlSafe(problem.body));
    if (!attempt.standardOutput.isEmpty())
        xml.writeTextElement(QStringLiteral("system-out"), xmlSafe(attempt.standardOutput));
    if (const QString err = FailureReports::withoutPlatformNoise(attempt.standardError); !err.isEmpty())
        xml.writeTextElement(QStringLiteral("system-err"), xmlSafe(err));
    xml.writeEndElement();
}

// Surefire's schema fixes the order of a test case's children: failure,
// rerunFailure, flakyFailure, (skipped,) error, rerunError, flakyError,
// system-out, system-err. Earlier attempts are grouped by element in that
// order, oldest first within each.
void writeProblems(QXmlStreamWriter &xml, const ScriptResult &result)
{
    // A script that ended without a problem writes no final element, only its earlier attempts as
    // flaky ones.
    const bool passedAtLast = !result.problem();
    const QString finalElement
        = result.outcome == ScriptResult::Error ? QStringLiteral("error") : QStringLiteral("failure");
    static const QStringList order { QStringLiteral("failure"), QStringLiteral("rerunFailure"),
        QStringLiteral("flakyFailure"), QStringLiteral("error"), QStringLiteral("rerunError"),
        QStringLiteral("flakyError") };
    // The final problem is written where its element falls in the order, and each earlier attempt
    // matches exactly one name in the list, so each attempt is written once.
    for (const QString &element : order) {
        if (!passedAtLast && element == finalElement)
            writeProblem(xml, result);
        for (const ScriptResult &attempt : result.earlierAttempts) {
            if (earlierAttemptElement(attempt, passedAtLast) == element)
                writeEarlierAttempt(xml, attempt, element);
        }
    }
}

// GitLab shows only the first attachment of a test case, so the pictures
// come first: the last attempt's, then the earlier ones'; then the other files.
QStringList orderedAttachments(const ScriptResult &result)
{
    // The final attempt's files come first, then those of the earlier attempts in the stored
    // order.
    QStringList attachments = result.attachments;
    for (const ScriptResult &attempt : result.earlierAttempts)
        attachments += attempt.attachments;
    // stable_partition moves the pictures to the front (".png" in any case) and keeps the order
    // within pictures and within other files.
    std::stable_partition(attachments.begin(), attachments.end(),
        [](const QString &file) { return file.endsWith(QLatin1String(".png"), Qt::CaseInsensitive); });
    return attachments;
}

void writeTestCase(QXmlStreamWriter &xml, const ScriptResult &result)
{
    xml.writeStartElement(QStringLiteral("testcase"));
    xml.writeAttribute(QStringLiteral("name"), xmlSafe(JUnitReport::testName(result.script)));
    xml.writeAttribute(QStringLiteral("classname"), xmlSafe(JUnitReport::className(result.script)));
    xml.writeAttribute(QStringLiteral("time"), seconds(result.seconds));
    // Where GitLab and annotation tools point: the script, at the line
    // the failure names (else its first line).
    xml.writeAttribute(QStringLiteral("file"), xmlSafe(result.script));
    const int line = result.reports.isEmpty() ? 0 : FailureReports::scriptLine(result.reports.first(), result.script);
    xml.writeAttribute(QStringLiteral("line"), QString::number(std::max(line, 1)));
    writeProblems(xml, result);
    QString out = result.standardOutput;
    const QStringList attachments = orderedAttachments(result);
    for (const QString &attachment : attachments) {
        // Each link alone on its line, as the attachment readers require.
        if (!out.isEmpty() && !out.endsWith(QLatin1Char('\n')))
            out += QLatin1Char('\n');
        // The path is escaped to one line, so a file name holding a line break cannot split the
        // attachment marker.
        out += QStringLiteral("[[ATTACHMENT|%1]]\n").arg(DisplayText::escaped(attachment));
    }
    // The output and the attachment markers share one system-out, which is written only when
    // something is there.
    if (!out.isEmpty())
        xml.writeTextElement(QStringLiteral("system-out"), xmlSafe(out));
    if (const QString err = FailureReports::withoutPlatformNoise(result.standardError); !err.isEmpty())
        xml.writeTextElement(QStringLiteral("system-err"), xmlSafe(err));
    xml.writeEndElement();
}

bool commit(QSaveFile &file, const QXmlStreamWriter &xml, QString *error)
{
    // hasError catches a failed write to the file. Without a commit, QSaveFile discards the
    // temporary file and leaves any earlier report in place.
    if (xml.hasError() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}

// Copies the element the reader stands on, with everything inside it.
void copyElement(QXmlStreamReader &reader, QXmlStreamWriter &xml)
{
    // Counts start tags minus end tags and returns right after writing the end tag that closes the
    // first one: <testsuite><testcase/></testsuite> takes depth 1, 2, 1, 0. The reader is left on
    // that end tag.
    int depth = 0;
    while (!reader.atEnd()) {
        xml.writeCurrentToken(reader);
        if (reader.isStartElement())
            ++depth;
        else if (reader.isEndElement() && --depth == 0)
            return;
        reader.readNext();
    }
}

// Calls `visit` with the reader on each top-level <testsuite> of a report;
// `visit` must consume the element. False with *error for an unreadable or
// malformed file.
template <typename Visit> bool forEachSuite(const QString &input, QString *error, Visit visit)
{
    QFile file(input);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(input, file.errorString());
        return false;
    }
    QXmlStreamReader reader(&file);
    // readNextStartElement passes over the XML declaration and comments to the root element.
    if (!reader.readNextStartElement()
        || (reader.name() != QLatin1String("testsuites") && reader.name() != QLatin1String("testsuite"))) {
        *error = QStringLiteral("%1 is not a JUnit report").arg(input);
        return false;
    }
    // A <testsuites> root is visited child by child; a bare <testsuite> root is itself the one
    // suite.
    const bool wrapped = reader.name() == QLatin1String("testsuites");
    // Moves past the root's start tag, so the loop below sees its children rather than the root
    // again.
    if (wrapped)
        reader.readNext();
    while (!reader.hasError() && !reader.atEnd()) {
        if (reader.isStartElement()) {
            // Other top-level children are skipped whole; text and end tags are passed over by
            // readNext.
            if (reader.name() == QLatin1String("testsuite"))
                visit(reader);
            else
                reader.skipCurrentElement();
            // An unwrapped file holds one suite, so the loop stops after visiting the root.
            if (!wrapped)
                break;
        }
        reader.readNext();
    }
    if (reader.hasError()) {
        *error = QStringLiteral("%1, line %2: %3").arg(input).arg(reader.lineNumber()).arg(reader.errorString());
        return false;
    }
    return true;
}

Totals suiteTotals(const QXmlStreamAttributes &attributes)
{
    Totals totals;
    // A missing or non-numeric attribute counts as 0.
    totals.tests = attributes.value(QStringLiteral("tests")).toInt();
    totals.failures = attributes.value(QStringLiteral("failures")).toInt();
    totals.errors = attributes.value(QStringLiteral("errors")).toInt();
    totals.time = attributes.value(QStringLiteral("time")).toDouble();
    return totals;
}

} // namespace

namespace JUnitReport {

QString caseKey(const QString &script)
{
    // Builds the same "classname/name" key as readDurations: "tests/ui/open.py" gives
    // "tests/ui/open.py", and a bare "open.py" gives "./open.py".
    return className(script) + QLatin1Char('/') + testName(script);
}

bool readDurations(const QString &fileName, QHash<QString, double> *seconds, QString *error)
{
    return forEachSuite(fileName, error, [seconds](QXmlStreamReader &reader) {
        // Returns false at the suite's end tag, so the lambda consumes the whole <testsuite>, as
        // forEachSuite requires.
        while (reader.readNextStartElement()) {
            if (reader.name() != QLatin1String("testcase")) {
                reader.skipCurrentElement();
                continue;
            }
            const QXmlStreamAttributes attributes = reader.attributes();
            const QString key = attributes.value(QStringLiteral("classname")).toString() + QLatin1Char('/')
                + attributes.value(QStringLiteral("name")).toString();
            bool ok = false;
            const double time = attributes.value(QStringLiteral("time")).toDouble(&ok);
            // Only readable, non-negative times are kept, and a later case with the same key
            // replaces an earlier one.
            if (ok && time >= 0)
                seconds->insert(key, time);
            reader.skipCurrentElement();
        }
    });
}

QString testName(const QString &script)
{
    return QFileInfo(script).fileName();
}

QString className(const QString &script)
{
    // The folder path whole: "a.b/x.py" and "a/b/x.py" must not meet.
    return QDir::cleanPath(QFileInfo(script).path());
}

bool write(const QString &fileName, const SuiteResult &suite, QString *error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(fileName, file.errorString());
        return false;
    }
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    const Totals totals = totalsOf(suite.results);
    xml.writeStartElement(QStringLiteral("testsuites"));
    xml.writeAttribute(QStringLiteral("name"), suite.name);
    writeTotals(xml, totals, suite.seconds);
    // The root and its single suite carry the same totals, both with the suite's wall time.
    xml.writeStartElement(QStringLiteral("testsuite"));
    xml.writeAttribute(QStringLiteral("name"), suite.name);
    writeTotals(xml, totals, suite.seconds);
    // Files left out of the suite (helper modules, hidden files) are no
    // test cases; the console and the HTML page list them.
    xml.writeAttribute(QStringLiteral("skipped"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("timestamp"), suite.started.toString(Qt::ISODate));
    xml.writeAttribute(QStringLiteral("hostname"), QSysInfo::machineHostName());
    if (!suite.environment.isEmpty()) {
        xml.writeStartElement(QStringLiteral("properties"));
        for (const auto &[name, value] : suite.environment) {
            xml.writeEmptyElement(QStringLiteral("property"));
            xml.writeAttribute(QStringLiteral("name"), xmlSafe(name));
            xml.writeAttribute(QStringLiteral("value"), xmlSafe(value));
        }
        xml.writeEndElement();
    }
    for (const ScriptResult &result : suite.results)
        writeTestCase(xml, result);
    // Closes <testsuite>, then <testsuites>.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return commit(file, xml, error);
}

bool merge(const QString &fileName, const QStringList &inputs, QString *error)
{
    // A first pass adds up the totals the root carries and makes sure every
    // input reads, so a broken one leaves no half-written output.
    Totals totals;
    for (const QString &input : inputs) {
        const bool ok = forEachSuite(input, error, [&totals](QXmlStreamReader &reader) {
            // Uses the totals each suite declares in its attributes; its test cases are not
            // counted again.
            const Totals suite = suiteTotals(reader.attributes());
            totals.tests += suite.tests;
            totals.failures += suite.failures;
            totals.errors += suite.errors;
            totals.time += suite.time;
            reader.skipCurrentElement();
        });
        if (!ok)
            return false;
    }

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(fileName, file.errorString());
        return false;
    }
    QXmlStreamWriter xml(&file);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("testsuites"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("kqt-run"));
    // The root's time is the sum of the suites' times.
    writeTotals(xml, totals, totals.time);
    for (const QString &input : inputs) {
        // The second pass reads each input again; a read failure here returns before commit, so
        // the output file is not replaced.
        if (!forEachSuite(input, error, [&xml](QXmlStreamReader &reader) { copyElement(reader, xml); }))
            return false;
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return commit(file, xml, error);
}

} // namespace JUnitReport
