// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "kqt_export.h"

// Everything a host program needs for scripted runs, in one object that it
// constructs after its KQApplication and main window:
//
//   KQApplication app(argc, argv, "english", "MyHost", 1, 0);
//   MyWindow window;
//   window.show();
//   KQHostSession session;
//   return session.exec();
//
// The session starts the embedded Python interpreter when the first script
// statement needs it, unless one runs (and ends it again), and installs the
// modules scripts use (KQPythonModules): a recording, and a played script made
// only of recorded events and macroplay.stop(), never start one (a host that
// runs Python code of its own starts its interpreter before the session, or
// asks for the session's with KQScriptInterpreter::ensureRunning()). It installs
// the failure evidence the environment asks for (KQFailureEvidence), and takes
// "--play SCRIPT" or "--record SCRIPT" from the command line
// (QCoreApplication::arguments(); "--play=SCRIPT" and "-play SCRIPT" as well).
//
// SIGINT and SIGTERM end the session: a recording gets its footer and counts
// as finished; a played script is interrupted, also inside a busy Python
// statement (time.sleep, a loop), which sees KeyboardInterrupt as it would
// on Ctrl+C. Closing the last window ends a recording, or a session without
// a script; during a played script only the script decides when it ends.
//
// exec() returns the process exit status:
//   0    the played script reached macroplay.stop() with no failure; a
//        recording finished with every event written; without a script,
//        what the event loop returned
//   1    the played script failed (also when the interpreter a statement
//        needs cannot start), or the recording lost events (full disk,
//        vanished folder)
//   2    the session could not start (no script, a file the library cannot
//        open, a recording another program writes into, the modules not
//        installable into the host's own interpreter)
//   128+N  interrupted by signal N (130 for SIGINT, 143 for SIGTERM)
class KQT_EXPORT KQHostSession : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(KQHostSession)
public:
    enum Mode { Interactive, Play, Record };
    enum ExitStatus { Passed = 0, Failed = 1, CannotStart = 2, Interrupted = 128 };

    explicit KQHostSession(QObject *parent = nullptr);
    // A session whose mode and script come from the caller, not the command
    // line (a program the library is attached to has its own options).
    KQHostSession(Mode mode, const QString &script, QObject *parent = nullptr);
    ~KQHostSession() override;

    Mode mode() const;
    // The script to play or record into, as given on the command line.
    QString scriptName() const;
    // The signal that ended the session, or 0.
    int interruptingSignal() const;

    // A readable recording: events go to SCRIPT.raw and, when the recording
    // ends, SCRIPT becomes its readable form (one kqt call per user action)
    // with the object map names.py beside it, merged into when it is there.
    // The raw recording is removed unless `keepRaw`. "--readable" and
    // "--keep-raw" on the command line ask the same. Before exec() or start().
    void setReadable(bool keepRaw = false);
    // Ends a running recording now, for a program that quits by itself: its
    // footer, its readable form; the status exec() returns.
    int endRecording();

    int exec();
    // Starts the session's script and returns at once, for a program that
    // runs its own event loop: that loop plays the script, and finished()
    // tells the status exec() would return. A recording ends, with
    // finished(), when the last window closes or a signal ends it; a session
    // that cannot start reports finished() from the event loop.
    void start();

Q_SIGNALS:
    // Emitted once by a session started with start().
    void finished(int status);
    // Emitted once, when SIGINT or SIGTERM ends the session.
    void interrupted(int signal);

private:
    class Private;
    std::unique_ptr<Private> d;
};
