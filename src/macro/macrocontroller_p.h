// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

#include "kqt_export.h"
#include "macro/macroplaycontrol.h"

class KQMacroSession;
class macroplayEvent;
class KQtScriptFiber;
class KQtScriptReader;
class ScriptFileWriter;
struct macroplayEventParam;
typedef struct _object PyObject;

// The session's controller of macro scripts: the script file being recorded
// or played, the run's position, retries and verdict. macroplayControl is
// its public face; what is documented there is what happens here. The
// calls that take Python objects are here only, for the python layer.
class KQT_TESTS_EXPORT KQMacroController : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(KQMacroController)
public:
    explicit KQMacroController(KQMacroSession &session);
    ~KQMacroController() override;

    enum State {
        Idle = macroplayControl::Idle,
        Recording = macroplayControl::Recording,
        Playing = macroplayControl::Playing
    };

    int state() const { return m_state; }
    bool isPlaying() const { return m_state == Playing; }
    bool isRecording() const { return m_state == Recording; }
    QString fileName() const { return m_fileName; }
    int playEventNum() const { return m_playEventNum; }

    int recordEventsToFile(const char *fileName);
    int writeEvent(macroplayEvent *event);

    int startPlayback(const char *fileName);
    int beginPlayback(const char *fileName);
    int dialogPlayback(const char *target, const char *fileName);
    int playNextEvent();
    // Null unless `dict` is a dict of str to str; the caller owns the result.
    // During a run, parameters that are not strings fail the run.
    macroplayEvent *createEvent(const char *type, PyObject *dict);
    int playEvent(macroplayEvent *event);
    // The function the library's macroplay module binds to "event" (which
    // builds the event and plays it with playEvent()): a statement of literals
    // that calls it plays its event without going through the interpreter.
    // Held for the life of the process, so that no other object takes its
    // address.
    void setLibraryEventFunction(PyObject *function);
    int suspend(int ms);
    int stop();
    // Ends a run unfinished, as a host does on a signal, also while the
    // script's code runs (a signal handler called in it).
    int interruptPlayback();

    void setMaxRetries(int maxRetries) { m_maxRetries = maxRetries; }
    int maxRetries() const { return m_maxRetries; }

    bool regenerating() const { return m_regenerating; }
    QString regenerationFileName() const { return m_regenFileName; }
    void regenerationHook(macroplayEvent *event);

    bool isInPlaybackLoop() const { return m_inPlaybackLoop; }
    bool reachedStop() const { return m_reachedStop; }
    int currentScriptLine() const;

    void noteFailure(const QString &report);
    bool runFailed() const { return !m_failures.isEmpty(); }
    int processExitStatus(int requested);
    QStringList failureReports() const { return m_failures; }

    // The text queries for scripts (newly allocated 8-bit text).
    char *getDlg(const char *path);
    char *getDlgStatus(const char *path);
    char *getTable(const char *path);
    char *getTabs(const char *path);
    char *getTree(const char *path);
    char *getPropertyValue(const char *path, const char *name);
    char *setComboBox(const char *path, int index);

Q_SIGNALS:
    void failureNoted(const QString &report);
    void playbackEnded();

private:
    enum StatementOutcome { Ran, Raised, Ended };

    int playStoredRetryEvent();
    // One step of a run: a stored retry, or the script's next step; then
    // the deferred deletions. False when the run is over.
    bool playOneStep();
    int openPlayback(const char *fileName);
    // The program's own event loop ended (its code quit): the script goes
    // on while it needs nothing of the loop, and fails where it would.
    void programLoopEnded();
    void playOnWithoutLoop();
    // QCoreApplication::aboutToQuit: also tells of a run's end that the
    // ended loop would have told of later.
    void programQuits();
    int endPlayback();
    // Ends the run; code of the script that runs now stops where it is.
    int endRunFromAnywhere();
    void announceEnd();
    // `line`: where the script was when its run ended.
    void judgeRun(int line);
    void writeVerdict();
    bool endRunAfterAutotestFailure();
    static QString badEventProblem(const macroplayEvent &event);
    void reportBadEvent(const QString &problem);
    void reportCannotPlay(const QString &report);
    // Warns that a query's path finds nothing, naming the script position.
    void warnIfNothingFound(const char *query, const char *path) const;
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

    KQMacroSession &m_session;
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
    // While the script goes on after the program's loop ended; an event it
    // asked for then is left unplayed.
    bool m_withoutLoop = false;
    bool m_eventNeedsLoop = false;
    // playbackEnded() is due.
    bool m_endToAnnounce = false;
    QStringList m_failures;
    // Pieces of the script's code running now (more than one while code
    // runs a nested event loop that plays more).
    int m_statementDepth = 0;
    bool m_reachedStop = false;
    bool m_hasPlayed = false;
    bool m_failedUnderAutotest = false;
    bool m_verdictWritten = false;
};
