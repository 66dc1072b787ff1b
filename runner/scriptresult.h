// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// What became of one script.
struct ScriptResult
{
    enum Outcome {
        Passed,
        Failed, // the host reported a failure, or exited without "passed" and status 0
        TimedOut, // stopped after --timeout
        Error, // the script could not be judged: no verdict, no host, an interruption
        Flaky // failed, then passed on a rerun
    };

    QString script; // as listed by the suite
    Outcome outcome = Error;
    double seconds = 0;
    // The library's failure reports in the order they happened; for a run
    // that timed out, then the Python stack of the moment it was stopped.
    QStringList reports;
    QString detail; // the runner's own account ("exited with status 1", "timed out after 10 s")
    QString standardOutput;
    QString standardError;
    QStringList attachments; // kept evidence, as paths under --artifacts
    // With --rerun-failures: the attempts before this one, oldest first.
    std::vector<ScriptResult> earlierAttempts;

    bool passed() const { return outcome == Passed; }
    bool problem() const { return outcome == Failed || outcome == TimedOut || outcome == Error; }
    // As shown in the progress lines and the summary table.
    static QString outcomeName(Outcome outcome)
    {
        switch (outcome) {
        case Passed:
            return QStringLiteral("PASS");
        case Failed:
            return QStringLiteral("FAIL");
        case TimedOut:
            return QStringLiteral("TIMEOUT");
        case Flaky:
            return QStringLiteral("FLAKY");
        case Error:
            break;
        }
        return QStringLiteral("ERROR");
    }
};

// A file below a named folder that is not played, and the rule that left it out.
struct SkippedFile
{
    QString path;
    QString reason;
};

// One run of the suite, as the reports describe it.
struct SuiteResult
{
    QString name;
    QDateTime started;
    double seconds = 0;
    QList<ScriptResult> results;
    QList<SkippedFile> skipped;
    // What the run ran on, as name and value ("Qt", "6.4.2"): the versions,
    // the platform, the host command.
    QList<std::pair<QString, QString>> environment;
};
