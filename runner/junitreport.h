#pragma once

#include "scriptresult.h"

#include <QDateTime>
#include <QList>
#include <QString>

// JUnit XML as Jenkins (junit, xunit) and GitLab read it: a <testsuites>
// root with one <testsuite>, one <testcase> per script. Failed and timed-out
// scripts carry a <failure>, scripts that could not be judged an <error>;
// the message is the first failure report, the body all of them. Standard
// output and standard error go to <system-out> and <system-err>; kept
// evidence is linked from <system-out> as [[ATTACHMENT|path]] lines.
namespace JUnitReport {

struct Suite
{
    QString name;
    QDateTime started;
    double seconds = 0;
    QList<ScriptResult> results;
};

bool write(const QString &fileName, const Suite &suite, QString *error);

// Copies every <testsuite> of the inputs (whether their root is
// <testsuites> or a single <testsuite>) under one <testsuites> root whose
// totals are the sums.
bool merge(const QString &fileName, const QStringList &inputs, QString *error);

// The testcase name and classname of a script path: the file name, and the
// folders joined by dots ("tests/ui/open.py" gives "open.py" in "tests.ui").
QString testName(const QString &script);
QString className(const QString &script);

} // namespace JUnitReport
