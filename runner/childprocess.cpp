// SPDX-License-Identifier: BSD-3-Clause
#include "childprocess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace ChildProcess {

const char kTagVariable[] = "KQT_RUN_TAG";

QByteArray newTag()
{
    const quint64 random[2] = { QRandomGenerator::system()->generate64(), QRandomGenerator::system()->generate64() };
    return QByteArray::number(::getpid()) + '-'
        + QByteArray(reinterpret_cast<const char *>(random), sizeof random).toHex();
}

namespace {

// SIGKILL to every process of this user whose tag `matches`.
template <typename Match> void killWhereTag(Match matches)
{
    const QByteArray name = QByteArray(kTagVariable) + '=';
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : processes) {
        bool number = false;
        const pid_t pid = pid_t(entry.toLongLong(&number));
        if (!number || pid == ::getpid())
            continue;
        QFile environment(QStringLiteral("/proc/%1/environ").arg(entry));
        if (!environment.open(QIODevice::ReadOnly))
            continue; // another user's, or gone
        for (const QByteArray &variable : environment.readAll().split('\0')) {
            if (variable.startsWith(name) && matches(QByteArrayView(variable).sliced(name.size()))) {
                ::kill(pid, SIGKILL);
                break;
            }
        }
    }
}

} // namespace

void killTagged(const QByteArray &tag)
{
    if (!tag.isEmpty())
        killWhereTag([&tag](QByteArrayView found) { return found == tag; });
}

void startGuard()
{
    const pid_t runner = ::getpid();
    if (::fork() != 0)
        return; // kqt-run goes on (without a guard if fork() failed)
    // The guard: it waits for kqt-run to end, however it ends, then ends
    // what its hosts started that is still there.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::signal(SIGINT, SIG_IGN); // Ctrl+C is kqt-run's to answer
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigprocmask(SIG_BLOCK, &ending, nullptr);
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    for (int fd = 0; fd <= 2 && nothing >= 0; ++fd)
        ::dup2(nothing, fd); // nobody waits for the guard's output
    if (::getppid() == runner) {
        int signal = 0;
        sigwait(&ending, &signal);
    }
    const QByteArray prefix = QByteArray::number(runner) + '-';
    killWhereTag([&prefix](QByteArrayView found) { return found.startsWith(prefix); });
    ::_exit(0);
}

void tieToRunner(QProcess *process)
{
    const pid_t runner = ::getpid();
    process->setChildProcessModifier([runner] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // kqt-run died between fork() and prctl(): nobody would kill us.
        if (::getppid() != runner)
            ::_exit(127);
    });
}

void killGroup(qint64 pid)
{
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
}

} // namespace ChildProcess
