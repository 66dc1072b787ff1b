// SPDX-License-Identifier: BSD-3-Clause
#include "macro/crashverdict_p.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 5> kFatalSignals = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT };

// Made before a signal can come: the handler may only copy and write.
char s_path[4096];
std::array<struct sigaction, kFatalSignals.size()> s_previous = {};
bool s_armed = false;

// The signal's number in decimal, into `out` (at least 4 characters).
size_t formatNumber(int number, char *out)
{
    char digits[4];
    size_t count = 0;
    do {
        digits[count++] = char('0' + number % 10);
        number /= 10;
    } while (number > 0 && count < sizeof digits);
    for (size_t i = 0; i < count; ++i)
        out[i] = digits[count - 1 - i];
    return count;
}

void onFatalSignal(int signal)
{
    // Only the file the verdict was written to: not one a link put there
    // since, nor a FIFO that would block the dying process.
    const int fd = ::open(s_path, O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0) {
        char text[128];
        const char before[] = "failed\nthe process crashed with signal ";
        const char after[] = " after its run had passed\n";
        size_t size = 0;
        std::memcpy(text, before, sizeof before - 1);
        size += sizeof before - 1;
        size += formatNumber(signal, text + size);
        std::memcpy(text + size, after, sizeof after - 1);
        size += sizeof after - 1;
        [[maybe_unused]] const ssize_t written = ::write(fd, text, size);
        ::close(fd);
    }
    // The process ends as it would have: the handler before ours takes the
    // signal again.
    for (size_t i = 0; i < kFatalSignals.size(); ++i) {
        if (kFatalSignals[i] == signal)
            ::sigaction(signal, &s_previous[i], nullptr);
    }
    ::raise(signal);
}

bool isOurs(int signal)
{
    struct sigaction current = {};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == onFatalSignal;
}

} // namespace

namespace KQtCrashVerdict {

void arm(const QString &verdictFile)
{
    // The script may change the working folder before the process ends.
    const QByteArray path = QFile::encodeName(QFileInfo(verdictFile).absoluteFilePath());
    if (path.size() >= qsizetype(sizeof s_path))
        return;
    disarm();
    std::memcpy(s_path, path.constData(), size_t(path.size()) + 1);
    struct sigaction action = {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NODEFER;
    for (size_t i = 0; i < kFatalSignals.size(); ++i)
        ::sigaction(kFatalSignals[i], &action, &s_previous[i]);
    s_armed = true;
}

void disarm()
{
    if (!s_armed)
        return;
    // A handler installed after ours stays.
    for (size_t i = 0; i < kFatalSignals.size(); ++i) {
        if (isOurs(kFatalSignals[i]))
            ::sigaction(kFatalSignals[i], &s_previous[i], nullptr);
    }
    s_armed = false;
}

} // namespace KQtCrashVerdict
