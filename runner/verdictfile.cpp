// SPDX-License-Identifier: BSD-3-Clause
#include "verdictfile.h"

#include "failurereports.h"

#include <QFile>

namespace {
// Reports are short; a runaway writer must not blow up the runner.
constexpr qint64 kMaxBytes = 1024 * 1024;
} // namespace

VerdictFile VerdictFile::read(const QString &fileName)
{
    VerdictFile verdict;
    QFile file(fileName);
    // A missing or unreadable file leaves present and passed false.
    if (!file.open(QIODevice::ReadOnly))
        return verdict;
    verdict.present = true;
    QStringList lines = FailureReports::decodeOutput(file.read(kMaxBytes)).split(QLatin1Char('\n'));
    // Only the first line is trimmed, so "passed " passes but "Passed" does not.
    verdict.firstLine = lines.isEmpty() ? QString() : lines.takeFirst().trimmed();
    verdict.passed = verdict.firstLine == QLatin1String("passed");
    // Blank lines are dropped; report lines keep their spaces.
    for (const QString &line : std::as_const(lines)) {
        if (!line.trimmed().isEmpty())
            verdict.reports.append(line);
    }
    return verdict;
}
