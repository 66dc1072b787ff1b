// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reading a host's failure reports back out of what it wrote.
namespace FailureReports {

// Decodes host output line by line: the library writes its reports in the
// 8-bit codec (Latin-1 by default) while Python writes UTF-8, so each line is
// UTF-8 when it is valid UTF-8 and Latin-1 otherwise.
QString decodeOutput(const QByteArray &bytes);

// The failure reports in a host's standard error, each as one block of
// lines: "macroplay: FILE ERROR / END OF FILE", the "at line #N of FILE"
// script errors, "QT MACRO:" replay failures (warnings are left out) and
// Python tracebacks. Used when the host left no report files.
QStringList scan(const QString &standardError);

// The "QT MACRO MATCH:" lines of a host run with KQT_REPORT_MATCHES set:
// object paths that needed the name+subclass pass or special-case rules;
// and the warnings of script queries whose path found nothing
// ("QT MACRO: WARNING getTable finds nothing at '...'").
QStringList widenedMatches(const QString &standardError);

// Only the Python tracebacks of scan().
QStringList tracebacks(const QString &standardError);

// The Python stack dumps in a host's standard error (what the evidence
// collector's SIGUSR1 handler writes: "Current thread 0x... (most recent
// call first):" and indented frames), each as one block.
QStringList stackDumps(const QString &standardError);

// The reports the evidence collector wrote into `directory`
// ("<n>-failure.txt"), in capture order.
QStringList readReportFiles(const QString &directory);

// One line for a JUnit message attribute or a summary table.
QString condense(const QString &report, int maxLength = 300);

// A short name for the kind of failure a report describes, for the JUnit
// type attribute.
QString kindOf(const QString &report);

// The script line a report points at ("line 12"), from a Python traceback
// frame in the script or the library's "at line #12"; 0 when none.
int scriptLine(const QString &report, const QString &script);

// Host output without the lines Qt's platform plugin writes for every
// window ("This plugin does not support propagateSizeHints()"), for the
// reports people read; the evidence keeps them.
QString withoutPlatformNoise(const QString &output);

} // namespace FailureReports
