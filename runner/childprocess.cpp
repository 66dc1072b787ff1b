#include "childprocess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>

#include <csignal>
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

void killTagged(const QByteArray &tag)
{
    if (tag.isEmpty())
        return;
    const QByteArray entry = QByteArray(kTagVariable) + '=' + tag;
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : processes) {
        bool number = false;
        const pid_t pid = pid_t(name.toLongLong(&number));
        if (!number || pid == ::getpid())
            continue;
        QFile environment(QStringLiteral("/proc/%1/environ").arg(name));
        if (!environment.open(QIODevice::ReadOnly))
            continue; // another user's, or gone
        for (const QByteArray &variable : environment.readAll().split('\0')) {
            if (variable == entry) {
                ::kill(pid, SIGKILL);
                break;
            }
        }
    }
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
