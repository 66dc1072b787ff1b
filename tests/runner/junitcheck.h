// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Reads JUnit XML back for the runner tests.
namespace JUnitCheck {

// A <flakyFailure>, <flakyError>, <rerunFailure> or <rerunError>.
struct EarlierAttempt
{
    QString element;
    QString message;
    QString stackTrace;
};

struct TestCase
{
    QString name;
    QString className;
    double time = -1;
    QStringList problems; // names of the <failure>/<error> elements
    QString message;
    QString type;
    QString body;
    QString systemOut;
    QString systemErr;
    bool wasSkipped = false;
    QString skipped; // the message of <skipped>
    QList<EarlierAttempt> earlierAttempts;

    // The [[ATTACHMENT|path]] lines of <system-out>.
    QStringList attachments() const;
};

struct Report
{
    QString error; // empty when the file has the shape CI tools read
    int tests = 0;
    int failures = 0;
    int errors = 0;
    QMap<QString, TestCase> cases; // by "classname/name"
};

// Parses and checks the file against the JUnit shape that Jenkins (junit,
// xunit plugins) and GitLab accept: a <testsuites> root of <testsuite>
// elements with name/tests/failures/errors, <testcase> elements with a name,
// no element or attribute outside that vocabulary, times written as plain
// decimal seconds, and totals that match the test cases.
Report read(const QString &fileName);

} // namespace JUnitCheck
