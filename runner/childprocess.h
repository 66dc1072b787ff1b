// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QtGlobal>

class QProcess;

// Programs kqt-run starts (hosts, Xvfb, the screen grabber) leave nothing
// behind: each runs in a process group of its own, so whatever a script
// starts can be killed with it, and dies when kqt-run dies, even by SIGKILL.
// A process that leaves the group (setsid(), a double fork) still carries
// the host's tag in its environment, by which it is found and killed too.
namespace ChildProcess {

// The name of the environment variable that tags a host's processes.
extern const char kTagVariable[];
// A tag no other host of any run has.
QByteArray newTag();
// SIGKILL to every process of this user whose environment carries `tag`.
void killTagged(const QByteArray &tag);
// Forks the guard of this run, before any thread starts: a process that
// waits for kqt-run to end, however it ends (SIGKILL too), and then kills
// what any of its hosts started and left, by their tags.
void startGuard();

// Call before QProcess::start().
void tieToRunner(QProcess *process);

// SIGKILL to the process group led by `pid` (a process started after
// tieToRunner()). Works after the leader ended: the group lives on while
// anything the leader started is in it.
void killGroup(qint64 pid);

} // namespace ChildProcess
