// SPDX-License-Identifier: BSD-3-Clause
#include <pybind11/embed.h>

#include "kqhostsession.h"

#include "app/kqapplicationhooks.h"
#include "macro/failureevidence.h"
#include "macro/macrocontroller_p.h"
#include "macro/macrosession_p.h"
#include "macro/readablerecording.h"
#include "macro/recordedtext_p.h"
#include "macro/scriptinterpreter.h"
#include "macro/wholefile_p.h"
#include "python/kqpythonmodules.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace py = pybind11;

namespace {

const int kHandledSignals[] = { SIGINT, SIGTERM };

// Where the session's own signal handler notes a signal while no
// interpreter runs: the signal's number, one byte, as Python's does.
int s_signalNoticeFd = -1;

void noteSignal(int number)
{
    const int savedErrno = errno;
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = ::write(s_signalNoticeFd, &byte, 1);
    errno = savedErrno;
}

struct ScriptRequest
{
    KQHostSession::Mode mode = KQHostSession::Interactive;
    QString script;
    QString error;
    bool readable = false;
    bool keepRaw = false;
};

// "--play SCRIPT", "--play=SCRIPT", "-play SCRIPT"; the same for --record;
// "--readable" and "--keep-raw" for a recording.
ScriptRequest scriptRequest(const QStringList &arguments)
{
    ScriptRequest request;
    const std::pair<QString, KQHostSession::Mode> options[]
        = { { QStringLiteral("play"), KQHostSession::Play }, { QStringLiteral("record"), KQHostSession::Record } };
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        if (argument == QLatin1String("--readable") || argument == QLatin1String("-readable"))
            request.readable = true;
        if (argument == QLatin1String("--keep-raw") || argument == QLatin1String("-keep-raw"))
            request.keepRaw = true;
        for (const auto &[name, mode] : options) {
            const QString dashed = QStringLiteral("--") + name;
            QString script;
            if (argument == dashed || argument == QLatin1Char('-') + name) {
                if (i + 1 >= arguments.size()) {
                    request.error = dashed + QStringLiteral(" needs a script");
                    return request;
                }
                script = arguments.at(++i);
            } else if (argument.startsWith(dashed + QLatin1Char('='))) {
                script = argument.mid(dashed.size() + 1);
            } else {
                continue;
            }
            if (request.mode != KQHostSession::Interactive) {
                request.error = QStringLiteral("give one --play or --record, not several");
                return request;
            }
            request.mode = mode;
            request.script = script;
        }
    }
    return request;
}

QByteArray programName()
{
    const QStringList arguments = QCoreApplication::arguments();
    return QFile::encodeName(QFileInfo(arguments.isEmpty() ? QString() : arguments.first()).fileName());
}

// Host reports name files, so they are written as the platform spells names.
void report(const QString &text)
{
    std::fprintf(stderr, "%s: %s\n", programName().constData(), text.toLocal8Bit().constData());
    std::fflush(stderr);
}

QString signalName(int signal)
{
    switch (signal) {
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    default:
        return QStringLiteral("signal %1").arg(signal);
    }
}

// Python code the library runs between script statements (the statement
// classifier) is no place for KeyboardInterrupt: the interrupt waits for the
// statement about to run, or for the event loop.
bool insideLibraryCode(py::handle frame)
{
    for (py::handle f = frame; f && !f.is_none(); f = f.attr("f_back")) {
        const py::str file = f.attr("f_code").attr("co_filename");
        if (file.cast<std::string>().rfind("<macroplay", 0) == 0)
            return true;
    }
    return false;
}

} // namespace

class KQHostSession::Private
{
public:
    // A host's entry point: it plays and records with the process's session.
    explicit Private(KQHostSession *session)
        : q(session)
        , control(&KQMacroSession::process().controller())
    {
    }

    void start();
    bool startPython(QString *error);
    bool installModules(QString *error);
    bool installSignalHandling();
    bool watchSignalsInPython();
    void restoreSignalHandling();
    void onPythonSignal(int signal, py::handle frame);
    void onSignal(int signal);
    void onSignalNotice();
    void interrupt(int signal);
    void lastWindowClosed();
    int play();
    int playStatus(bool started) const;
    int record();
    ~Private() { unlockScript(); }
    // Starts writing the recording, or reports why it cannot.
    bool beginRecording();
    bool lockScript();
    void unlockScript();
    int recordStatus() const;
    // The file events are written to: the script, or for a readable
    // recording the raw one beside it.
    QString recordingFile() const;
    // Ends the recording and writes its readable form when asked for; the
    // session's status.
    int finishRecording();
    // Ends a recording that a closed window or a signal stopped.
    void recordingStopped();
    void finishLater(int status);
    bool abandonedThreads() const;

    KQHostSession *q;
    KQMacroController *control;
    ScriptRequest request;
    QString startError;
    std::unique_ptr<py::scoped_interpreter> interpreter;
    int signalSocket[2] = { -1, -1 };
    QSocketNotifier *signalNotifier = nullptr;
    int previousWakeupFd = -1;
    py::object previousHandlers[2];
    struct sigaction previousActions[2] = {};
    // Python's handlers have replaced the session's own.
    bool pythonWatchesSignals = false;
    int interruptSignal = 0;
    // Started with start(): the program's own loop runs the session.
    bool inProgramLoop = false;
    bool recordingFinished = false;
    // A readable recording ends by replacing the script: it holds the
    // script's lock as a recording into the script does, so that neither
    // replaces the other's file.
    int scriptLock = -1;
};

// Started by the first statement that needs it (see KQScriptInterpreter).
bool KQHostSession::Private::startPython(QString *error)
{
    try {
        // SIGINT and SIGTERM are handled below, for the session as a whole.
        interpreter = std::make_unique<py::scoped_interpreter>(false);
    } catch (const std::exception &e) {
        *error = QStringLiteral("cannot start the Python interpreter: %1").arg(QString::fromUtf8(e.what()));
        return false;
    }
    if (!installModules(error))
        return false;
    if (signalSocket[0] >= 0)
        watchSignalsInPython();
    return true;
}

bool KQHostSession::Private::installModules(QString *error)
{
    py::gil_scoped_acquire gil;
    // A host that installed the modules (or brought its own) keeps them.
    if (py::module_::import("sys").attr("modules").contains("macroplay"))
        return true;
    QString why;
    if (KQPythonModules::install(&why))
        return true;
    *error = QStringLiteral("cannot install the Python modules: %1").arg(why);
    return false;
}

// Python's own signal handling: its C handler only notes the signal, and
// runs ours at the next point where the interpreter checks for signals,
// inside a busy statement too (time.sleep returns early, loops stop). While
// no Python code runs, the byte it writes to the wake-up socket brings the
// event loop to run the handler. The C module "_signal" is used directly:
// the "signal" module around it imports enum, which costs a host more to
// start than the rest of its Python set-up.
bool KQHostSession::Private::installSignalHandling()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalSocket) != 0) {
        report(QStringLiteral("cannot watch for signals: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    for (int i = 0; i < 2; ++i)
        sigaction(kHandledSignals[i], nullptr, &previousActions[i]);
    signalNotifier = new QSocketNotifier(signalSocket[0], QSocketNotifier::Read, q);
    QObject::connect(signalNotifier, &QSocketNotifier::activated, q, [this] { onSignalNotice(); });
    if (Py_IsInitialized())
        return watchSignalsInPython();
    // Until an interpreter runs, the session's own handler notes signals.
    s_signalNoticeFd = signalSocket[1];
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kHandledSignals)
        sigaction(signal, &action, nullptr);
    return true;
}

bool KQHostSession::Private::watchSignalsInPython()
{
    // Signals the session's own handler noted are answered all the same.
    char bytes[64];
    ssize_t count = 0;
    while ((count = ::read(signalSocket[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            const int signal = bytes[i];
            QMetaObject::invokeMethod(
                q, [this, signal] { onSignal(signal); }, Qt::QueuedConnection);
        }
    }
    py::gil_scoped_acquire gil;
    try {
        py::module_ signal = py::module_::import("_signal");
        py::cpp_function handler([this](int number, py::object frame) { onPythonSignal(number, frame); });
        for (int i = 0; i < 2; ++i) {
            previousHandlers[i] = signal.attr("getsignal")(kHandledSignals[i]);
            signal.attr("signal")(kHandledSignals[i], handler);
        }
        previousWakeupFd
            = signal.attr("set_wakeup_fd")(signalSocket[1], py::arg("warn_on_full_buffer") = false).cast<int>();
    } catch (const py::error_already_set &e) {
        report(QStringLiteral("cannot watch for signals: %1").arg(QString::fromUtf8(e.what())));
        return false;
    }
    pythonWatchesSignals = true;
    return true;
}

void KQHostSession::Private::restoreSignalHandling()
{
    if (signalSocket[0] < 0)
        return;
    if (!pythonWatchesSignals) {
        for (int i = 0; i < 2; ++i)
            sigaction(kHandledSignals[i], &previousActions[i], nullptr);
    } else if (Py_IsInitialized()) {
        py::gil_scoped_acquire gil;
        try {
            py::module_ signal = py::module_::import("_signal");
            signal.attr("set_wakeup_fd")(previousWakeupFd);
            for (int i = 0; i < 2; ++i) {
                if (previousHandlers[i] && !previousHandlers[i].is_none()) {
                    signal.attr("signal")(kHandledSignals[i], previousHandlers[i]);
                } else {
                    // A handler Python did not install: put it back as it was.
                    signal.attr("signal")(kHandledSignals[i], signal.attr("SIG_DFL"));
                    sigaction(kHandledSignals[i], &previousActions[i], nullptr);
                }
            }
        } catch (const py::error_already_set &) {
        }
        for (py::object &handler : previousHandlers)
            handler = py::object();
    } else {
        for (py::object &handler : previousHandlers)
            handler.release(); // the interpreter that owned it is gone
    }
    pythonWatchesSignals = false;
    if (s_signalNoticeFd == signalSocket[1])
        s_signalNoticeFd = -1;
    delete signalNotifier;
    signalNotifier = nullptr;
    ::close(signalSocket[0]);
    ::close(signalSocket[1]);
    signalSocket[0] = signalSocket[1] = -1;
}

void KQHostSession::Private::onPythonSignal(int signal, py::handle frame)
{
    if (frame && !frame.is_none() && insideLibraryCode(frame)) {
        PyErr_SetInterruptEx(signal); // noted again, for the next check
        return;
    }
    onSignal(signal);
    if (frame && !frame.is_none()) {
        PyErr_SetNone(PyExc_KeyboardInterrupt);
        throw py::error_already_set();
    }
}

void KQHostSession::Private::onSignal(int signal)
{
    if (interruptSignal) {
        // A second signal while the first could not end the session (a
        // statement stuck in C code): end the process as the signal would.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    interrupt(signal);
}

void KQHostSession::Private::onSignalNotice()
{
    char bytes[64];
    ssize_t count = 0;
    QList<int> noted;
    while ((count = ::read(signalSocket[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count && !pythonWatchesSignals; ++i)
            noted.append(bytes[i]);
    }
    if (!pythonWatchesSignals) {
        for (int signal : noted)
            onSignal(signal);
        return;
    }
    py::gil_scoped_acquire gil;
    // Runs the handler of every signal noted; an interrupt it raises has no
    // statement to unwind here.
    if (PyErr_CheckSignals() < 0)
        PyErr_Clear();
}

void KQHostSession::Private::interrupt(int signal)
{
    interruptSignal = signal;
    switch (request.mode) {
    case Play: {
        QString text = QStringLiteral("interrupted by %1").arg(signalName(signal));
        if (control->isPlaying()) {
            text += QStringLiteral(" at line %1 of %2").arg(control->currentScriptLine()).arg(control->fileName());
            report(text);
            control->noteFailure(text);
            control->interruptPlayback();
        } else {
            report(text);
        }
        break;
    }
    case Record:
        recordingStopped();
        break;
    case Interactive:
        report(QStringLiteral("interrupted by %1").arg(signalName(signal)));
        QCoreApplication::exit(Interrupted + signal);
        break;
    }
    Q_EMIT q->interrupted(signal);
}

void KQHostSession::Private::lastWindowClosed()
{
    switch (request.mode) {
    case Play:
        break; // a replayed close: the script goes on
    case Record:
        recordingStopped();
        break;
    case Interactive:
        QCoreApplication::exit(0);
        break;
    }
}

void KQHostSession::Private::recordingStopped()
{
    if (control->isRecording())
        control->stop();
    if (inProgramLoop)
        Q_EMIT q->finished(finishRecording());
    else
        QCoreApplication::exit(0);
}

// Threads of the script's that still run when the session ends: Python
// would wait for them as it ends, for ever if they never end. They are
// named, and left: this thread keeps the interpreter's lock, so they run
// no more Python code while the process ends with the verdict it has.
bool KQHostSession::Private::abandonedThreads() const
{
    py::gil_scoped_acquire gil;
    std::string names;
    try {
        // Threads a script starts are threading's: not imported, there are none.
        names = py::eval("(lambda threading: '' if threading is None else ', '.join(repr(t.name) for t in "
                         "threading.enumerate() if t.is_alive() and not t.daemon and t is not "
                         "threading.main_thread()))(__import__('sys').modules.get('threading'))")
                    .cast<std::string>();
        py::exec("import sys\nfor s in (sys.stdout, sys.stderr):\n    s.flush()");
    } catch (const py::error_already_set &) {
        return false;
    }
    if (names.empty())
        return false;
    report(QStringLiteral("threads still running when the session ended: %1; the process ends without them")
               .arg(QString::fromStdString(names)));
    return true;
}

void KQHostSession::Private::finishLater(int status)
{
    QMetaObject::invokeMethod(
        q, [this, status] { Q_EMIT q->finished(status); }, Qt::QueuedConnection);
}

int KQHostSession::Private::play()
{
    return playStatus(control->startPlayback(QFile::encodeName(request.script).constData()));
}

int KQHostSession::Private::playStatus(bool started) const
{
    if (interruptSignal)
        return Interrupted + interruptSignal;
    if (!started) {
        report(QStringLiteral("cannot play %1").arg(request.script));
        return CannotStart;
    }
    if (control->runFailed()) {
        report(QStringLiteral("%1 failed:").arg(request.script));
        for (const QString &failure : control->failureReports())
            std::fprintf(stderr, "  %s\n", failure.trimmed().toLocal8Bit().constData());
        return Failed;
    }
    return Passed;
}

bool KQHostSession::Private::lockScript()
{
    scriptLock
        = ::open(QFile::encodeName(request.script).constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    QString problem;
    if (scriptLock < 0)
        problem = QString::fromLocal8Bit(std::strerror(errno));
    else if (::flock(scriptLock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        problem = QStringLiteral("another recording is writing into it");
    if (problem.isEmpty())
        return true;
    unlockScript();
    report(QStringLiteral("cannot record into %1: %2").arg(request.script, problem));
    return false;
}

void KQHostSession::Private::unlockScript()
{
    if (scriptLock >= 0)
        ::close(scriptLock);
    scriptLock = -1;
}

bool KQHostSession::Private::beginRecording()
{
    // A recording replaces the script: one written by hand (or any other
    // file given by mistake) is not lost to it.
    // Only a regular file is read: a FIFO would block here; what else the
    // name is, the writer refuses.
    QFile existing(request.script);
    if (QFileInfo(request.script).isFile() && existing.open(QIODevice::ReadOnly)
        && !KQtRecordedText::mayBeReplaced(existing.read(512))) {
        report(QStringLiteral("cannot record into %1: it holds something other than a recording; record into a new "
                              "file, or remove it first")
                   .arg(request.script));
        return false;
    }
    existing.close();
    if (request.readable && !lockScript())
        return false;
    // The raw events of a readable recording that never got its readable form
    // (its process was killed): kqt-tidy can still convert them.
    if (request.readable && QFileInfo(recordingFile()).size() > 0 && QFileInfo(request.script).size() == 0) {
        unlockScript();
        report(QStringLiteral("cannot record into %1: %2 holds a recording that was never made readable; convert it "
                              "with kqt-tidy, or remove it first")
                   .arg(request.script, recordingFile()));
        return false;
    }
    if (control->recordEventsToFile(QFile::encodeName(recordingFile()).constData()))
        return true;
    report(QStringLiteral("cannot record into %1").arg(recordingFile()));
    return false;
}

int KQHostSession::Private::record()
{
    if (!beginRecording())
        return CannotStart;
    KQApplicationHooks::exec();
    return finishRecording();
}

// Lost events were reported when they were lost.
int KQHostSession::Private::recordStatus() const
{
    return control->runFailed() ? Failed : Passed;
}

QString KQHostSession::Private::recordingFile() const
{
    return request.readable ? request.script + QLatin1String(".raw") : request.script;
}

// The readable form is written where the application's own widget kinds
// are registered, so they read its events too. A conversion that fails
// leaves the raw recording, and says where.
int KQHostSession::Private::finishRecording()
{
    if (control->isRecording())
        control->stop();
    const int status = recordStatus();
    if (!request.readable || recordingFinished)
        return status;
    recordingFinished = true;
    const QString raw = recordingFile();
    const QString map = QFileInfo(request.script).absoluteDir().filePath(QStringLiteral("names.py"));
    const KQtReadableRecording::Result result = KQtReadableRecording::convert(raw, request.script, map);
    unlockScript();
    if (!result.converted) {
        report(QStringLiteral("%1; the recording stays in %2").arg(result.problem, raw));
        return Failed;
    }
    if (!request.keepRaw)
        KQtWholeFile::removeStale(raw);
    return status;
}

void KQHostSession::Private::start()
{
    if (!request.error.isEmpty()) {
        startError = request.error;
        return;
    }
    // A host that runs its own interpreter has it ready; otherwise the first
    // statement that needs one starts it, and a script of recorded events
    // plays without one.
    if (Py_IsInitialized()) {
        if (!installModules(&startError))
            return;
    } else {
        KQScriptInterpreter::instance()->setStarter(q, [this](QString *error) { return startPython(error); });
    }
    KQFailureEvidence::installFromEnvironment();
    installSignalHandling();
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QObject::connect(gui, &QGuiApplication::lastWindowClosed, q, [this] { lastWindowClosed(); });
}

KQHostSession::KQHostSession(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this))
{
    d->request = scriptRequest(QCoreApplication::arguments());
    d->start();
}

KQHostSession::KQHostSession(Mode mode, const QString &script, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this))
{
    d->request.mode = mode;
    d->request.script = script;
    if (mode != Interactive && script.isEmpty())
        d->request.error = QStringLiteral("no script to play or record into");
    d->start();
}

KQHostSession::~KQHostSession()
{
    KQScriptInterpreter::instance()->setStarter(this, {});
    d->restoreSignalHandling();
    if (d->interpreter && d->abandonedThreads()) {
        // Ending it would wait for them; it is left as it is, and kept
        // where a leak checker sees it held.
        static py::scoped_interpreter *left = nullptr;
        left = d->interpreter.release();
        Q_UNUSED(left);
    }
    d->interpreter.reset();
}

KQHostSession::Mode KQHostSession::mode() const
{
    return d->request.mode;
}

QString KQHostSession::scriptName() const
{
    return d->request.script;
}

int KQHostSession::interruptingSignal() const
{
    return d->interruptSignal;
}

void KQHostSession::setReadable(bool keepRaw)
{
    d->request.readable = true;
    d->request.keepRaw = keepRaw;
}

int KQHostSession::endRecording()
{
    return d->finishRecording();
}

int KQHostSession::exec()
{
    if (!d->startError.isEmpty()) {
        report(d->startError);
        return CannotStart;
    }
    if (d->interruptSignal)
        return Interrupted + d->interruptSignal;
    switch (d->request.mode) {
    case Play:
        return d->play();
    case Record:
        return d->record();
    case Interactive:
        break;
    }
    const int status = QApplication::exec();
    return d->interruptSignal ? Interrupted + d->interruptSignal : status;
}

void KQHostSession::start()
{
    d->inProgramLoop = true;
    if (!d->startError.isEmpty()) {
        report(d->startError);
        d->finishLater(CannotStart);
        return;
    }
    const QByteArray script = QFile::encodeName(d->request.script);
    switch (d->request.mode) {
    case Play:
        if (!d->control->beginPlayback(script.constData())) {
            d->finishLater(d->playStatus(false));
            return;
        }
        connect(
            d->control, &KQMacroController::playbackEnded, this, [this] { Q_EMIT finished(d->playStatus(true)); },
            Qt::SingleShotConnection);
        break;
    case Record:
        if (!d->beginRecording())
            d->finishLater(CannotStart);
        break;
    case Interactive:
        break;
    }
}
