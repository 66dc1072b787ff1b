#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <memory>

#include "kqt_export.h"

class macroplayEvent;
class PythonBracketScanner;
class ScriptFileWriter;
struct RecordedEventCall;
class QFile;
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
// Playback: reads the script one line per macro kick, gathers lines into
// complete Python statements (a recorded event is held until its "#ENDEVENT"
// line), runs them in the embedded interpreter and retries events whose
// target is not on screen yet, one second apart. Lines that certainly leave
// a statement inside an open bracket are gathered without asking the
// interpreter; should the statement turn out wrong, its lines are read again
// and each is classified by the interpreter, so errors are found and reported
// at the same line either way.
class KQT_EXPORT macroplayControl : public QObject
{
    Q_OBJECT
public:
    enum State { Idle = 0, Recording = 1, Playing = 3 };
    enum UICrecordingMode { UICRecordingOff = 0, UICRecordingOn = 1 };

    static macroplayControl *getInstance();
    ~macroplayControl() override;

    int getState() const { return m_state; }
    bool isPlaying() const { return m_state == Playing; }
    bool isRecording() const { return m_state == Recording; }
    QString getPlayFilename() const { return m_fileName; }
    int getPlayLineNum() const { return m_playLineNum; }
    int getPlayEventNum() const { return m_playEventNum; }

    // Recording.
    int recordEventsToFile(const char *fileName);
    int writeEvent(macroplayEvent *event);

    // Playback.
    int startPlayback(const char *fileName);
    int dialogPlayback(const char *target, const char *fileName);
    int playNextEvent();
    // Null unless `dict` is a dict of str to str; the caller owns the result.
    macroplayEvent *createEvent(const char *type, PyObject *dict);
    int playEvent(macroplayEvent *event);
    void destroyEvent(macroplayEvent *event);
    int suspend(int ms);
    int stop();

    void setMaxRetries(int maxRetries) { m_maxRetries = maxRetries; }
    int maxRetries() const { return m_maxRetries; }
    void setUICRecordingMode(UICrecordingMode mode) { m_uicRecordingMode = mode; }
    UICrecordingMode getUICRecordingMode() const { return m_uicRecordingMode; }

    bool regenerating() const { return m_regenerating; }
    QString regenerationFileName() const { return m_regenFileName; }
    void regenerationHook(macroplayEvent *event);

    // True while startPlayback() runs its event loop, so the engine only asks
    // a loop to exit that is really running.
    bool isInPlaybackLoop() const { return m_inPlaybackLoop; }

    // Every failure report of a run (script errors, end of file without
    // stop(), replay failures, uncaught Python exceptions). Cleared when a
    // run starts; a host uses it to decide its exit status.
    void noteFailure(const QString &report);
    bool runFailed() const { return !m_failures.isEmpty(); }
    QStringList failureReports() const { return m_failures; }

    // Shows a script failure to the user, or writes it to standard error in
    // an automated run (AUTOTEST), then records it with noteFailure().
    void reportFailure(const QString &title, const QString &text, const QString &stderrLine);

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

    static void writeLogFileHeader(FILE *file);
    static void writeLogFileFooter(FILE *file);
    void writeEventInner(FILE *file, macroplayEvent *event, int number);

Q_SIGNALS:
    // Emitted for every failure report of a run, while the interface still
    // shows the state that failed (so evidence can be taken).
    void failureNoted(const QString &report);

protected:
    macroplayControl();
    int checkPython(const QString &text);
    int parseSomeMorePythonScript();
    int playStoredRetryEvent(bool *unused = nullptr);
    void timerEvent(QTimerEvent *) override { }

private:
    int openPlayback(const char *fileName);
    QByteArray readScriptLine(bool *reread);
    int classifyLine(const QString &line, bool mayGuess);
    bool statementPending() const { return !m_statementLines.isEmpty(); }
    void startStatement(const QString &line, const QByteArray &raw, int lineNum, int eventNum);
    void endStatement();
    void rereadStatement(const QByteArray &currentLine);
    void runEventCall(const QByteArray &endLine);
    bool runStatement(const QString &statement);
    PyObject *compileStatement(const QString &statement);
    bool runCompiled(PyObject *code, const QString &statement);
    PyObject *eventFunction();
    bool callEventFunction(PyObject *function, const RecordedEventCall &call, const QString &statement);
    void reportScriptError(int number, const QString &code);
    void clearRetry();
    bool startRegeneration();
    bool appendFooter(std::unique_ptr<ScriptFileWriter> &file);
    void fileFailed(std::unique_ptr<ScriptFileWriter> &file, const QString &report);

    QString m_fileName;
    QString m_regenFileName;
    std::unique_ptr<QFile> m_playFile;
    std::unique_ptr<ScriptFileWriter> m_recording;
    std::unique_ptr<ScriptFileWriter> m_regeneration;
    int m_state = Idle;
    QString m_statementText;
    // The statement being gathered, as read; to read it again: where it
    // started, and whether any of its lines was classified without the
    // interpreter.
    QList<QByteArray> m_statementLines;
    int m_statementLineNum = 0;
    int m_statementEventNum = 0;
    bool m_statementGuessed = false;
    std::unique_ptr<PythonBracketScanner> m_scanner;
    QList<QByteArray> m_rereadLines;
    int m_playLineNum = 0;
    int m_playEventNum = 0;
    int m_recordEventCounter = 1;
    bool m_regenerating = false;
    int m_regenEventCounter = 1;
    int m_retryCount = 0;
    int m_maxRetries = 10;
    std::unique_ptr<macroplayEvent> m_retryEvent;
    UICrecordingMode m_uicRecordingMode = UICRecordingOn;
    bool m_inPlaybackLoop = false;
    QStringList m_failures;
};
