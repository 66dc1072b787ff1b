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
    QString file;
    int line = 0;
    QStringList children; // element names, in document order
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
    // The one attachment GitLab shows with a failed case: the first
    // [[ATTACHMENT|...]] anywhere in <system-out>.
    QString gitLabAttachment() const;
};

struct Report
{
    QString error; // empty when the file has the shape CI tools read
    int tests = 0;
    int failures = 0;
    int errors = 0;
    QMap<QString, TestCase> cases; // by "classname/name"
};

// Parses and checks the file against the structure Maven Surefire's and
// Jenkins' schemas require and GitLab reads (see junitcheck.cpp): a
// <testsuites> root of <testsuite> elements, the children of a test case in
// Surefire's order, no element or attribute outside the vocabulary, times
// as decimal seconds, and totals that match the test cases.
Report read(const QString &fileName);

} // namespace JUnitCheck
