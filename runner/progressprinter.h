// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "scriptresult.h"

#include <QElapsedTimer>
#include <QList>
#include <QStringList>

#include <cstdio>

// What kqt-run tells the person or the CI log watching it.
//
// On a terminal one status line is redrawn in place (done/total, failures,
// elapsed time, the scripts running) and only failures are printed as
// lines of their own; in a log, or with -v, every script gets one line as
// it finishes. The summary at the end lists what did not pass (with -v,
// every script) and the totals. Names and reports are shown escaped, so a control
// character in them cannot rewrite what the terminal shows.
class ProgressPrinter
{
public:
    ProgressPrinter(int total, FILE *out, bool verbose = false);

    // Before the run: the files left out and why.
    static void printSkipped(FILE *out, const QList<SkippedFile> &files);

    bool interactive() const { return m_interactive; }
    void scriptStarted(const QString &script);
    // A script that did not pass and is played again (--rerun-failures).
    void scriptRetried(const ScriptResult &result, int rerun);
    void scriptFinished(const ScriptResult &result);
    void redraw(); // the status line; called once a second on a terminal
    void summary(const QList<ScriptResult> &results);

private:
    void clearStatusLine();
    void printLine(const QString &line);
    QString elapsedText() const;
    int terminalColumns() const;

    FILE *m_out;
    bool m_interactive;
    int m_total;
    int m_done = 0;
    int m_problems = 0;
    bool m_verbose;
    QStringList m_running; // scripts playing now, oldest first
    QElapsedTimer m_clock;
};
