// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>
#include <QStringList>

// The verdict a host leaves in the file named by KQT_RESULT_FILE when
// playback ends: the first line "passed" or "failed", then one line per
// failure report. No file means the host ended without a verdict (it
// crashed, did not start, or the script ended the process early).
struct VerdictFile
{
    bool present = false;
    bool passed = false; // the first line is exactly "passed"
    QString firstLine;
    QStringList reports;

    static VerdictFile read(const QString &fileName);
};
