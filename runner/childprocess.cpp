#include "childprocess.h"

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace ChildProcess {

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
