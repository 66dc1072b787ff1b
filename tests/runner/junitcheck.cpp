// SPDX-License-Identifier: BSD-3-Clause
#include "junitcheck.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

namespace {

// The structure of JUnit XML as three readers take it, each rule the
// strictest of them:
// - Maven Surefire's surefire-test-report-3.0.xsd: a test case's children
//   in one fixed order (failure*, rerunFailure*, flakyFailure*, skipped?,
//   error?, rerunError*, flakyError*, system-out?, system-err?), `type`
//   required on every problem, a <stackTrace> first in every earlier
//   attempt, `time` on every test case with at most three decimals,
//   `skipped` on every suite;
// - Jenkins' junit-10.xsd (xunit plugin): the element and attribute
//   vocabulary, `type` required on earlier attempts;
// - GitLab's parser: see TestCase::gitLabAttachment().
// The one attribute pair beyond both schemas is `file` and `line` on
// <testcase>, which GitLab and annotation tools read.
struct Shape
{
    // Each name here must be present; a missing one is reported, but the element is still read.
    QSet<QString> required;
    QSet<QString> allowed; // besides the required ones
    // checkElement compares each child's index in this list with that of the previous child, so
    // children outside the list are rejected and skipped whole.
    QStringList children; // in the order they must come; empty: text only
    // This is checked only when the caller passes a list of the children it has seen.
    QSet<QString> once; // children that may appear at most once
};

// The table is built once on first call and shared by every Reader. Looking up a name that is not
// in the table yields an empty Shape, which allows no attributes and no children.
const QMap<QString, Shape> &shapes()
{
    // All four earlier-attempt elements share this shape. Its non-empty child list is what
    // readTestCase uses to tell them apart from failure and error.
    static const Shape rerun { { "type" }, { "message" }, { "stackTrace", "system-out", "system-err" },
        { "stackTrace", "system-out", "system-err" } };
    // An empty child list means text only: readElementText with ErrorOnUnexpectedElement turns a
    // nested element into a reader error.
    static const Shape problem { { "type" }, { "message" }, {}, {} };
    static const QMap<QString, Shape> table {
        { QStringLiteral("testsuites"),
            { {}, { "name", "time", "tests", "failures", "errors" }, { "testsuite" }, {} } },
        { QStringLiteral("testsuite"),
            { { "name", "tests", "failures", "errors", "skipped" },
                { "group", "time", "timestamp", "hostname", "id", "package", "file", "log", "url" },
                { "properties", "testcase" }, {} } },
        { QStringLiteral("properties"), { {}, {}, { "property" }, {} } },
        { QStringLiteral("property"), { { "name", "value" }, {}, {}, {} } },
        { QStringLiteral("testcase"),
            { { "name", "time" }, { "classname", "group", "file", "line" },
                { "failure", "rerunFailure", "flakyFailure", "skipped", "error", "rerunError", "flakyError",
                    "system-out", "system-err" },
                { "skipped", "error", "system-out", "system-err" } } },
        { QStringLiteral("failure"), problem },
        { QStringLiteral("error"), problem },
        { QStringLiteral("skipped"), { {}, { "message" }, {}, {} } },
        { QStringLiteral("flakyFailure"), rerun },
        { QStringLiteral("flakyError"), rerun },
        { QStringLiteral("rerunFailure"), rerun },
        { QStringLiteral("rerunError"), rerun },
        { QStringLiteral("stackTrace"), { {}, {}, {}, {} } },
        { QStringLiteral("system-out"), { {}, {}, {}, {} } },
        { QStringLiteral("system-err"), { {}, {}, {}, {} } },
    };
    return table;
}

// Accepts digits with an optional point and zero to three decimals: "1.25" and "3." pass, while
// "1.2345", "-1" and "1e3" fail.
bool validTime(const QString &text)
{
    static const QRegularExpression seconds(QStringLiteral("^\\d+(\\.\\d{0,3})?$"));
    return seconds.match(text).hasMatch();
}

class Reader
{
public:
    explicit Reader(QXmlStreamReader &xml)
        : m_xml(xml)
    {
    }

    // Only the first message is kept and later calls do nothing, so reading goes on and the
    // earliest problem in document order is the one reported. The line is wherever the reader
    // stands at the time, which for count mismatches is the closing tag.
    void fail(const QString &what)
    {
        if (m_report.error.isEmpty())
            m_report.error = QStringLiteral("line %1: %2").arg(m_xml.lineNumber()).arg(what);
    }

    // Checks the element the reader stands on against its shape, and its
    // place among the children of `parent` seen so far (`*seen`, in order).
    bool checkElement(const QString &parent, QStringList *seen = nullptr)
    {
        const QString name = m_xml.name().toString();
        const Shape parentShape = shapes().value(parent);
        // An empty parent stands for the document level, which only read() passes for the root. A
        // false return tells the caller to skip the whole subtree.
        if (!shapes().contains(name) || (!parent.isEmpty() && !parentShape.children.contains(name))) {
            fail(QStringLiteral("<%1> may not appear in <%2>")
                     .arg(name, parent.isEmpty() ? QStringLiteral("document") : parent));
            return false;
        }
        if (seen) {
            // Equal indexes pass, so repeated failures are allowed. For example, in a testcase a
            // <failure> (index 0) after <system-out> (index 7) is reported.
            if (!seen->isEmpty() && parentShape.children.indexOf(seen->last()) > parentShape.children.indexOf(name))
                fail(QStringLiteral("<%1> after <%2> in <%3>").arg(name, seen->last(), parent));
            if (parentShape.once.contains(name) && seen->contains(name))
                fail(QStringLiteral("a second <%1> in <%2>").arg(name, parent));
            // The child is appended even when it is out of order, so the next child is compared
            // against it.
            seen->append(name);
        }
        const Shape shape = shapes().value(name);
        const QXmlStreamAttributes attributes = m_xml.attributes();
        // QSet iteration order is unspecified, so when several attributes are missing, which one
        // fail() keeps is not fixed.
        for (const QString &required : shape.required) {
            if (!attributes.hasAttribute(required))
                fail(QStringLiteral("<%1> lacks %2").arg(name, required));
        }
        for (const QXmlStreamAttribute &attribute : attributes) {
            const QString key = attribute.name().toString();
            if (!shape.required.contains(key) && !shape.allowed.contains(key))
                fail(QStringLiteral("<%1> has an unknown attribute %2").arg(name, key));
            // This applies to any element that carries a time attribute, including <testsuites>
            // and <testsuite>.
            if (key == QLatin1String("time") && !validTime(attribute.value().toString()))
                fail(QStringLiteral("<%1> time \"%2\" is no decimal number").arg(name, attribute.value().toString()));
        }
        // Attribute problems still return true, and only placement problems make the caller skip
        // the element.
        return true;
    }

    // The reader must stand on the start tag of a flaky or rerun element. The message is taken
    // before the loop because attributes() refers to the current token.
    JUnitCheck::EarlierAttempt readEarlierAttempt(const QString &element)
    {
        JUnitCheck::EarlierAttempt attempt;
        attempt.element = element;
        attempt.message = m_xml.attributes().value(QStringLiteral("message")).toString();
        QStringList seen;
        // Returns false at this element's end tag, which ends the loop.
        while (m_xml.readNextStartElement()) {
            if (!checkElement(element, &seen)) {
                m_xml.skipCurrentElement();
                continue;
            }
            const bool trace = m_xml.name() == QLatin1String("stackTrace");
            // Consumes the child through its end tag. A nested element sets a reader error, which
            // ends every loop and is reported by read().
            const QString text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (trace)
                attempt.stackTrace = text;
        }
        // The shape makes no child mandatory, so presence is checked here. The order list already
        // forces stackTrace to come first.
        if (!seen.contains(QStringLiteral("stackTrace")))
            fail(QStringLiteral("<%1> lacks its <stackTrace>").arg(element));
        return attempt;
    }

    // Attributes are read before the loop moves the reader. Missing ones become an empty string or
    // 0.
    JUnitCheck::TestCase readTestCase()
    {
        JUnitCheck::TestCase testCase;
        testCase.name = m_xml.attributes().value(QStringLiteral("name")).toString();
        testCase.className = m_xml.attributes().value(QStringLiteral("classname")).toString();
        testCase.time = m_xml.attributes().value(QStringLiteral("time")).toDouble();
        testCase.file = m_xml.attributes().value(QStringLiteral("file")).toString();
        testCase.line = m_xml.attributes().value(QStringLiteral("line")).toInt();
        while (m_xml.readNextStartElement()) {
            // The order of children is recorded in testCase.children itself, so callers can
            // inspect it.
            if (!checkElement(QStringLiteral("testcase"), &testCase.children)) {
                m_xml.skipCurrentElement();
                continue;
            }
            const QString child = m_xml.name().toString();
            // Only the four earlier-attempt shapes have children.
            if (!shapes().value(child).children.isEmpty()) {
                testCase.earlierAttempts.append(readEarlierAttempt(child));
                continue;
            }
            if (child == QLatin1String("skipped")) {
                testCase.wasSkipped = true;
                testCase.skipped = m_xml.attributes().value(QStringLiteral("message")).toString();
            }
            if (child == QLatin1String("failure") || child == QLatin1String("error")) {
                testCase.problems.append(child);
                // With several failures or errors, message, type and body come from the last one,
                // while problems lists them all in order.
                testCase.message = m_xml.attributes().value(QStringLiteral("message")).toString();
                testCase.type = m_xml.attributes().value(QStringLiteral("type")).toString();
            }
            const QString text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (child == QLatin1String("failure") || child == QLatin1String("error"))
                testCase.body = text;
            else if (child == QLatin1String("system-out"))
                testCase.systemOut = text;
            else if (child == QLatin1String("system-err"))
                testCase.systemErr = text;
        }
        // The key is className/name, so classname "a" and name "b" give "a/b", and a case without
        // a classname gives "/b". A duplicate is reported, and insert then replaces the earlier
        // entry.
        const QString key = testCase.className + QLatin1Char('/') + testCase.name;
        if (m_report.cases.contains(key))
            fail(QStringLiteral("two test cases named %1").arg(key));
        m_report.cases.insert(key, testCase);
        // The copy is returned so that readSuite can count this case's problems.
        return testCase;
    }

    // Adds this suite's counts to the caller's totals and checks them against the suite's own
    // attributes. Skipped cases are checked per suite only, because the root carries no skipped
    // total.
    void readSuite(int *tests, int *failures, int *errors)
    {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        int ownTests = 0, ownFailures = 0, ownErrors = 0, ownSkipped = 0;
        QStringList seen;
        while (m_xml.readNextStartElement()) {
            if (!checkElement(QStringLiteral("testsuite"), &seen)) {
                m_xml.skipCurrentElement();
                continue;
            }
            if (m_xml.name() == QLatin1String("testcase")) {
                const JUnitCheck::TestCase last = readTestCase();
                ++ownTests;
                // Each problem counts, so problems ["failure","failure","error"] add 2 failures
                // and 1 error. Earlier attempts add nothing.
                ownFailures += last.problems.count(QStringLiteral("failure"));
                ownErrors += last.problems.count(QStringLiteral("error"));
                ownSkipped += last.wasSkipped ? 1 : 0;
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // A missing attribute reads as 0. The line in the message is that of the suite's end tag.
        if (attributes.value(QStringLiteral("tests")).toInt() != ownTests
            || attributes.value(QStringLiteral("failures")).toInt() != ownFailures
            || attributes.value(QStringLiteral("errors")).toInt() != ownErrors
            || attributes.value(QStringLiteral("skipped")).toInt() != ownSkipped)
            fail(QStringLiteral("suite %1 counts do not match its test cases")
                     .arg(attributes.value(QStringLiteral("name"))));
        *tests += ownTests;
        *failures += ownFailures;
        *errors += ownErrors;
    }

    JUnitCheck::Report read()
    {
        // The first element must be the root. Otherwise the report carries only this error.
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("testsuites")) {
            fail(QStringLiteral("the root is not <testsuites>"));
            return m_report;
        }
        // An empty parent checks only the root's attributes, and its name is already known.
        checkElement(QString());
        // The attributes are copied now because the loop moves the reader past the root's start
        // tag.
        const QXmlStreamAttributes root = m_xml.attributes();
        while (m_xml.readNextStartElement()) {
            if (checkElement(QStringLiteral("testsuites")))
                readSuite(&m_report.tests, &m_report.failures, &m_report.errors);
            else
                m_xml.skipCurrentElement();
        }
        // Covers malformed XML and nested elements inside text-only ones. A shape error found
        // earlier still takes precedence.
        if (m_xml.hasError())
            fail(m_xml.errorString());
        if (root.value(QStringLiteral("tests")).toInt() != m_report.tests
            || root.value(QStringLiteral("failures")).toInt() != m_report.failures
            || root.value(QStringLiteral("errors")).toInt() != m_report.errors)
            fail(QStringLiteral("the root's totals do not match the test cases"));
        return m_report;
    }

private:
    // This is a reference, so the stream reader must outlive the Reader.
    QXmlStreamReader &m_xml;
    JUnitCheck::Report m_report;
};

} // namespace

namespace JUnitCheck {

// Returns the first, shortest marker found anywhere in systemOut, or an empty string if there is
// none. For "[[ATTACHMENT|a.png]] [[ATTACHMENT|b.png]]" it returns "a.png".
QString TestCase::gitLabAttachment() const
{
    static const QRegularExpression first(QStringLiteral("\\[\\[ATTACHMENT\\|(.+?)\\]\\]"));
    return first.match(systemOut).captured(1);
}

// Each match must fill a whole line and is greedy. The same one-line text therefore yields a
// single path, "a.png]] [[ATTACHMENT|b.png".
QStringList TestCase::attachments() const
{
    static const QRegularExpression link(
        QStringLiteral("^\\[\\[ATTACHMENT\\|(.+)\\]\\]$"), QRegularExpression::MultilineOption);
    QStringList paths;
    auto it = link.globalMatch(systemOut);
    while (it.hasNext())
        paths.append(it.next().captured(1));
    return paths;
}

// If the file cannot be opened, the report holds only an error. Otherwise the XML is parsed
// straight from the open file, and the Reader lives just for this call.
Report read(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        Report report;
        report.error = QStringLiteral("cannot read %1").arg(fileName);
        return report;
    }
    QXmlStreamReader xml(&file);
    return Reader(xml).read();
}

} // namespace JUnitCheck
