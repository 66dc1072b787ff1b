// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <memory>

#include "kqt_export.h"

class macroplayEvent;
class KQtScriptFiber;
class KQtScriptReader;
class ScriptFileWriter;
struct macroplayEventParam;
typedef struct _object PyObject;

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
class KQT_EXPORT macroplayControl : public QObject
{
    Q_OBJECT
public:
    enum State { Idle = 0, Recording = 1, Playing = 3 };

    static macroplayControl *getInstance();
    ~macroplayControl() override;

    int getState() const { return m_state; }
    bool isPlaying() const { return m_state == Playing; }
    bool isRecording() const { return m_state == Recording; }
    QString getPlayFilename() const { return m_fileName; }
    int getPlayLineNum() const { return currentScriptLine(); }
    int getPlayEventNum() const { return m_playEventNum; }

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
    // Null unless `dict` is a dict of str to str; the caller owns the result.
    // During a run, parameters that are not strings fail the run.
    macroplayEvent *createEvent(const char *type, PyObject *dict);
    // During a run, an event the engine cannot play (empty, of an unknown
    // kind, without or with an unknown eventName) fails the run with a report
    // naming the script line; parameters the engine does not know are fine.
    int playEvent(macroplayEvent *event);
    void destroyEvent(macroplayEvent *event);
    // The function the library's macroplay module binds to "event" (which
    // builds the event and plays it with playEvent()): a statement of literals
    // that calls it plays its event without going through the interpreter.
    // Held for the life of the process, so that no other object takes its
    // address.
    void setLibraryEventFunction(PyObject *function);
    int suspend(int ms);
    // Ends a recording or a run. Called while a statement of the script runs
    // (the host module's macroplay.stop()), it is the script's own end;
    // called by a host from outside the script, the run ends unfinished.
    int stop();

    void setMaxRetries(int maxRetries) { m_maxRetries = maxRetries; }
    int maxRetries() const { return m_maxRetries; }

    bool regenerating() const { return m_regenerating; }
    QString regenerationFileName() const { return m_regenFileName; }
    void regenerationHook(macroplayEvent *event);

    // True while startPlayback() runs its event loop, so the engine only asks
    // a loop to exit that is really running.
    bool isInPlaybackLoop() const { return m_inPlaybackLoop; }

    // True once the running or last script called macroplay.stop() (the
    // host module's stop() while one of its statements runs). A run that
    // ends any other way (an error, the end of the file, SystemExit, a
    // failed event, a host that stops it) is failed with the report
    // "macroplay: script ended before macroplay.stop() at line #N of FILE".
    bool reachedStop() const { return m_reachedStop; }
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
    bool runFailed() const { return !m_failures.isEmpty(); }
    // The status a process may end with when its code asks for `requested`
    // (os._exit()): a run still playing ends here, failed, and after a run
    // that did not pass the status is never 0.
    int processExitStatus(int requested);
    QStringList failureReports() const { return m_failures; }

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

protected:
    macroplayControl();
    int playStoredRetryEvent();
    // One step of a run: a stored retry, or the script's next step; then
    // the deferred deletions. False when the run is over.
    bool playOneStep();

private:
    enum StatementOutcome { Ran, Raised, Ended };

    int openPlayback(const char *fileName);
    void programLoopEnded();
    int endPlayback();
    void judgeRun();
    void writeVerdict();
    bool endRunAfterAutotestFailure();
    static QString badEventProblem(const macroplayEvent &event);
    void reportBadEvent(const QString &problem);
    void reportCannotPlay(const QString &report);
    StatementOutcome takeStatementFailure();
    bool needInterpreter();
    void playNextStep();
    void playRecordedEvent(const QString &type, QList<macroplayEventParam> params);
    void runCode(PyObject *code);
    void runCompiled(PyObject *code);
    PyObject *eventFunction();
    StatementOutcome callEventFunction(
        PyObject *function, const QString &type, const QList<macroplayEventParam> &params);
    bool stopWithoutInterpreter(const QString &code);
    void reportSyntaxError(const QString &code);
    void clearRetry();
    bool startRegeneration();
    bool appendFooter(std::unique_ptr<ScriptFileWriter> &file);
    void fileFailed(std::unique_ptr<ScriptFileWriter> &file, const QString &report);

    QString m_fileName;
    QString m_regenFileName;
    std::unique_ptr<KQtScriptReader> m_reader;
    // The future features the script's code has imported so far.
    int m_futureFlags = 0;
    PyObject *m_libraryEventFunction = nullptr;
    std::unique_ptr<ScriptFileWriter> m_recording;
    std::unique_ptr<ScriptFileWriter> m_regeneration;
    int m_state = Idle;
    int m_playLineNum = 0;
    int m_playEventNum = 0;
    int m_recordEventCounter = 1;
    bool m_regenerating = false;
    int m_regenEventCounter = 1;
    int m_retryCount = 0;
    int m_maxRetries = 10;
    std::unique_ptr<macroplayEvent> m_retryEvent;
    // The fiber the script's code runs in while it waits.
    std::unique_ptr<KQtScriptFiber> m_fiber;
    bool m_inPlaybackLoop = false;
    QStringList m_failures;
    // Pieces of the script's code running now (more than one while code
    // runs a nested event loop that plays more).
    int m_statementDepth = 0;
    bool m_reachedStop = false;
    bool m_hasPlayed = false;
    bool m_failedUnderAutotest = false;
    bool m_verdictWritten = false;
};
