// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include "kqt_export.h"

class macroplayEvent;

// The process-wide controller of macro scripts.
//
// File names are the platform's (QFile::encodeName), whatever the 8-bit
// codec of script text is, and are never cut.
//
// Recording: owns the script file, locked against a second recording into
// it; every event is written whole, so the file is complete after each
// event. A write that fails (full disk, vanished folder) is reported on
// standard error and as a failure of the run, and ends the recording with
// the file still ending after its last complete event.
// Playback: reads the script one step per macro kick (KQtScriptReader): a
// recorded event block is played without Python, and retried one second
// apart while its target is not on screen yet; the code between blocks is
// compiled by Python under the script's name at its real lines and run in
// a fiber (KQtScriptFiber), so that whatever it waits for, it waits for in
// the event loop that runs.
//
// This object is a public face of the process's macro session: it forwards
// to the session's controller, which lives as long as the process.
class KQT_EXPORT macroplayControl : public QObject
{
    Q_OBJECT
public:
    enum State { Idle = 0, Recording = 1, Playing = 3 };

    static macroplayControl *getInstance();
    ~macroplayControl() override;

    int getState() const;
    bool isPlaying() const;
    bool isRecording() const;
    QString getPlayFilename() const;
    int getPlayLineNum() const;
    int getPlayEventNum() const;

    // Recording.
    int recordEventsToFile(const char *fileName);
    int writeEvent(macroplayEvent *event);

    // Playback. startPlayback() and dialogPlayback() return 0 when the
    // script cannot be opened; that is reported on standard error and leaves
    // runFailed() true.
    int startPlayback(const char *fileName);
    // Starts playing without waiting for the run: whatever event loop runs
    // (the program's own, a dialog's) plays it, and playbackEnded() tells
    // when it is over. Returns 0 when it cannot start, as startPlayback().
    int beginPlayback(const char *fileName);
    int dialogPlayback(const char *target, const char *fileName);
    int playNextEvent();
    // During a run, an event the engine cannot play (empty, of an unknown
    // kind, without or with an unknown eventName) fails the run with a report
    // naming the script line; parameters the engine does not know are fine.
    int playEvent(macroplayEvent *event);
    void destroyEvent(macroplayEvent *event);
    int suspend(int ms);
    // Ends a recording or a run. Called while a statement of the script runs
    // (the host module's macroplay.stop()), it is the script's own end;
    // called by a host from outside the script, the run ends unfinished.
    int stop();

    void setMaxRetries(int maxRetries);
    int maxRetries() const;

    bool regenerating() const;
    QString regenerationFileName() const;
    void regenerationHook(macroplayEvent *event);

    // True while startPlayback() runs its event loop, so the engine only asks
    // a loop to exit that is really running.
    bool isInPlaybackLoop() const;

    // True once the running or last script called macroplay.stop() (the
    // host module's stop() while one of its statements runs). A run that
    // ends any other way (an error, the end of the file, SystemExit, a
    // failed event, a host that stops it) is failed with the report
    // "macroplay: script ended before macroplay.stop() at line #N of FILE".
    bool reachedStop() const;
    // The script line running now: while the script's code runs, the line of
    // its innermost frame in the script; otherwise the line of the step read
    // last (a recorded block's "#ENDEVENT" line).
    int currentScriptLine() const;

    // Every failure report of a run (a script that cannot be opened, script
    // errors, end of file, replay failures, uncaught Python exceptions with
    // their last frames, ending before macroplay.stop()). Cleared when a run
    // starts; a host decides its exit status with runFailed(). Under AUTOTEST
    // the first failure ends the run: nothing more of the script runs.
    //
    // When the environment variable KQT_RESULT_FILE names a file, the run's
    // verdict is written there (whole, through a temporary file beside it)
    // as the run ends: "passed" or "failed" on the first line, then one line
    // per failure report (its line feeds written as " | "). A run that never
    // reaches its end (the process is killed, os._exit()) leaves no file.
    void noteFailure(const QString &report);
    bool runFailed() const;
    // The status a process may end with when its code asks for `requested`
    // (os._exit()): a run still playing ends here, failed, and after a run
    // that did not pass the status is never 0.
    int processExitStatus(int requested);
    QStringList failureReports() const;

    // Text queries for scripts: newly allocated NUL-terminated 8-bit text,
    // released with freeStringResult().
    char *getDlg(const char *path);
    char *getDlgStatus(const char *path);
    char *getTable(const char *path);
    char *getTabs(const char *path);
    char *getTree(const char *path);
    char *getPropertyValue(const char *path, const char *name);
    char *setComboBox(const char *path, int index);
    static void freeStringResult(const char *result);

Q_SIGNALS:
    // Emitted for every failure report of a run, while the interface still
    // shows the state that failed (so evidence can be taken).
    void failureNoted(const QString &report);
    // Emitted once a run has ended and its verdict is known, after the
    // statement that ended it has returned.
    void playbackEnded();

private:
    macroplayControl();
};
