// SPDX-License-Identifier: BSD-3-Clause
#include "unixsignalwatcher.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Both ends of a socket pair: the signal handler writes end 0 and the notifier reads end 1.
int signalPipe[2] = { -1, -1 };

void forwardSignal(int signal)
{
    // SIGUSR2 becomes byte 2 and SIGINT or SIGTERM byte 1; write() may be called from a signal
    // handler.
    const char byte = signal == SIGUSR2 ? 2 : 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}
} // namespace

UnixSignalWatcher::UnixSignalWatcher(QObject *parent)
    : QObject(parent)
{
    // Without the pair no handler is installed and the three signals keep their default actions.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    m_notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        if (::read(signalPipe[1], &byte, 1) != 1)
            return;
        if (byte == 2)
            Q_EMIT widgetMapRequested();
        else
            Q_EMIT terminationRequested();
    });
    struct sigaction action = {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    // System calls these signals interrupt are restarted, not failed with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGUSR2, &action, nullptr);
}

UnixSignalWatcher::~UnixSignalWatcher()
{
    // The default actions come back; the socket pair is not closed.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGUSR2, SIG_DFL);
}
