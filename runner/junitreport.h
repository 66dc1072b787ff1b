// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "scriptresult.h"

#include <QHash>
#include <QList>
#include <QString>

// JUnit XML as Jenkins (junit, xunit) and GitLab read it: a <testsuites>
// root with one <testsuite>, one <testcase> per script (and a <skipped> one
// per file left out). Failed and timed-out scripts carry a <failure>,
// scripts that could not be judged an <error>, earlier attempts of reruns
// Maven Surefire's <flakyFailure>/<rerunFailure> elements;
// the message is the first failure report, the body all of them. Standard
// output and standard error go to <system-out> and <system-err>; kept
// evidence is linked from <system-out> as [[ATTACHMENT|path]] lines.
namespace JUnitReport {

bool write(const QString &fileName, const SuiteResult &suite, QString *error);

// Copies every <testsuite> of the inputs (whether their root is
// <testsuites> or a single <testsuite>) under one <testsuites> root whose
// totals are the sums.
bool merge(const QString &fileName, const QStringList &inputs, QString *error);

// The seconds of each test case of an earlier report, by caseKey().
bool readDurations(const QString &fileName, QHash<QString, double> *seconds, QString *error);

// "classname/name" of a script's test case.
QString caseKey(const QString &script);

// The testcase name and classname of a script path: the file name, and the
// folders joined by dots ("tests/ui/open.py" gives "open.py" in "tests.ui").
QString testName(const QString &script);
QString className(const QString &script);

} // namespace JUnitReport
