#pragma once

#include <QString>
#include <QStringList>

// What became of one script.
struct ScriptResult
{
    enum Outcome {
        Passed,
        Failed, // the host reported a failure of the script
        TimedOut, // stopped after --timeout
        Error // the script could not be judged: no host, a crash, an interruption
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

    bool passed() const { return outcome == Passed; }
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
        case Error:
            break;
        }
        return QStringLiteral("ERROR");
    }
};
