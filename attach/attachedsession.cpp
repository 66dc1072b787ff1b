// SPDX-License-Identifier: BSD-3-Clause
// Loaded into an unmodified Qt program by kqt-attach (LD_PRELOAD). When the
// program constructs its QApplication, checks that the library can live in
// it, then plays or records the script kqt-attach named once the program's
// event loop runs.

#include "attachenvironment_p.h"
#include "platformstartguard.h"
#include "pythonowner_p.h"

#include "app/kqapplicationhooks.h"
#include "app/kqrunenvironment.h"
#include "macro/keltaqtmacro.h"
#include "macro/macroplaycontrol.h"
#include "python/kqhostsession.h"
#include "settings/kqsettings.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

const int kCannotStart = KQHostSession::CannotStart;
const std::chrono::seconds kShutdownGrace(10);
// The status the process ends with, whatever the program's main() returns;
// until the played script ends, a program that quits has not passed.
int s_forcedStatus = -1;
// Whether the program's event loop ran and started the session.
bool s_sessionStarted = false;
// The controller of the session's scripts, once it has started.
macroplayControl *s_control = nullptr;

void report(const QString &text)
{
    std::fprintf(stderr, "kqt-attach: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

[[noreturn]] void refuse(const QString &text)
{
    report(text);
    // Inside the program's QApplication constructor: nothing of the program
    // may run on, and nothing can be cleaned up safely.
    std::fflush(nullptr);
    ::_exit(kCannotStart);
}

void tellLauncher()
{
    const QByteArray name = qgetenv(KQT_ATTACH_READY_SOCKET_VARIABLE);
    if (name.isEmpty())
        return;
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    sockaddr_un address {};
    const socklen_t length = attachReadyAddress(name.toStdString(), &address);
    const char byte = 1;
    (void)!::sendto(fd, &byte, 1, 0, reinterpret_cast<const sockaddr *>(&address), length);
    ::close(fd);
}

// From the library's load until the program's QApplication exists: a window
// system the program cannot use (no display) is named as such, with status
// 2, instead of Qt's abort, and the launcher is told that the report is made.
std::unique_ptr<PlatformStartGuard> s_platformGuard = [] {
    return qEnvironmentVariableIsSet(KQT_ATTACH_MODE_VARIABLE)
        ? std::make_unique<PlatformStartGuard>("kqt-attach", tellLauncher)
        : nullptr;
}();

// Processes the program starts do not get the library; the user's own
// preloads, which the launcher put after it, they keep. Nor are they part of
// the run: they do not see "AUTOTEST" or "KQT_RESULT_FILE" (a child that is
// a KQt host of its own would write its verdict over this run's), unless
// KQT_ATTACH_PASS_RUN_ENVIRONMENT asks for it.
void forgetLaunch()
{
    if (!qEnvironmentVariableIsSet("KQT_ATTACH_PASS_RUN_ENVIRONMENT"))
        KQRunEnvironment::keepFromChildren();
    const QByteArray preload = qgetenv("LD_PRELOAD");
    const qsizetype afterLibrary = preload.indexOf(':');
    if (afterLibrary < 0)
        qunsetenv("LD_PRELOAD");
    else
        qputenv("LD_PRELOAD", preload.mid(afterLibrary + 1));
    for (const char *name : { KQT_ATTACH_MODE_VARIABLE, KQT_ATTACH_SCRIPT_VARIABLE, KQT_ATTACH_READY_SOCKET_VARIABLE,
             KQT_ATTACH_READABLE_VARIABLE })
        qunsetenv(name);
}

void forceStatus()
{
    if (s_forcedStatus < 0)
        return;
    if (!s_sessionStarted) {
        // A single-instance program that found another, say: nothing played.
        report(QStringLiteral("the program ended before its event loop ran, so the script never started"));
        s_forcedStatus = KQHostSession::Failed;
    } else if (s_forcedStatus == KQHostSession::Failed && s_control->isPlaying()) {
        report(QStringLiteral("the program ended before the script reached macroplay.stop()"));
    }
    std::fflush(nullptr);
    ::_exit(s_forcedStatus);
}

// The script is over: the program ends the way it does when its event loop
// returns, with the session's status whatever its main() returns. Its own
// shutdown could wait for answers nobody gives ("save changes?"): after a few
// seconds the process ends anyway.
void endProgram(int status)
{
    s_forcedStatus = status;
    QCoreApplication::exit(status);
    std::thread([status] {
        std::this_thread::sleep_for(kShutdownGrace);
        report(QStringLiteral("the program did not end within %1 s of the session; ended").arg(kShutdownGrace.count()));
        std::fflush(nullptr);
        ::_exit(status);
    }).detach();
}

// `readable`: empty, "readable", or "keep-raw".
void runSession(KQHostSession::Mode mode, const QString &script, const QByteArray &readable)
{
    auto *application = QCoreApplication::instance();
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    KQSettingsInit(name.toLocal8Bit().constData(), 1, 0);
    KQApplicationHooks::attach(application);
    s_control = KeltaQtMacro::install(application)->controller();
    // Until the session ends, a program that quits has not passed a played
    // script; a recording it ends by quitting gets its footer.
    s_sessionStarted = true;
    s_forcedStatus = mode == KQHostSession::Play ? KQHostSession::Failed : KQHostSession::Passed;
    // The program's own event loop (and the loops of its dialogs) runs the
    // session: a nested loop of ours would keep a dialog's exec() from
    // returning to the code that waits for it.
    auto *session = new KQHostSession(mode, script, application);
    if (!readable.isEmpty())
        session->setReadable(readable == "keep-raw");
    QObject::connect(application, &QCoreApplication::aboutToQuit, session, [session] {
        if (!s_control->isRecording())
            return;
        const bool footerWritten = s_control->stop();
        if (session->endRecording() != KQHostSession::Passed || !footerWritten)
            s_forcedStatus = KQHostSession::Failed;
    });
    QObject::connect(session, &KQHostSession::finished, endProgram);
    session->start();
}

void attach()
{
    const QByteArray mode = qgetenv(KQT_ATTACH_MODE_VARIABLE);
    if (mode.isEmpty())
        return; // loaded, but not by kqt-attach
    s_platformGuard.reset();
    const QString script = QFile::decodeName(qgetenv(KQT_ATTACH_SCRIPT_VARIABLE));
    const QByteArray readable = qgetenv(KQT_ATTACH_READABLE_VARIABLE);
    tellLauncher();
    forgetLaunch();

    const QString runtime = QString::fromLatin1(qVersion());
    if (!runtime.startsWith(QStringLiteral("%1.%2.").arg(QT_VERSION_MAJOR).arg(QT_VERSION_MINOR))) {
        refuse(QStringLiteral("the program runs Qt %1, the library was built for Qt %2.%3")
                   .arg(runtime)
                   .arg(QT_VERSION_MAJOR)
                   .arg(QT_VERSION_MINOR));
    }
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!application) {
        refuse(QStringLiteral("the program's application object is a %1, not a QApplication: only Qt Widgets "
                              "programs can be attached to")
                   .arg(QString::fromLatin1(QCoreApplication::instance()->metaObject()->className())));
    }
    const QString python = programPythonOwner();
    if (!python.isEmpty())
        refuse(QStringLiteral("the program embeds a Python interpreter of its own (%1)").arg(python));

    const KQHostSession::Mode sessionMode = mode == "record" ? KQHostSession::Record : KQHostSession::Play;
    // From here the process ends with the session's status, also when the
    // program returns before its event loop ever ran.
    s_forcedStatus = KQHostSession::Failed;
    std::atexit(forceStatus);
    // The application is still being constructed: the session starts with
    // the program's event loop.
    QTimer::singleShot(0, application, [sessionMode, script, readable] { runSession(sessionMode, script, readable); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(attach)
