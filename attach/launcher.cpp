// SPDX-License-Identifier: BSD-3-Clause
// kqt-attach: starts an unmodified Qt program with the library attached
// through LD_PRELOAD and hands it the script to play or record into.

#include "attachenvironment_p.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const int kCannotStart = 2;
pid_t s_child = 0;

int usage()
{
    std::fputs("usage: kqt-attach --play SCRIPT PROGRAM [ARGS...]\n"
               "       kqt-attach --record SCRIPT [--readable [--keep-raw]] PROGRAM [ARGS...]\n",
        stderr);
    return kCannotStart;
}

int fail(const std::string &text)
{
    std::fprintf(stderr, "kqt-attach: %s\n", text.c_str());
    return kCannotStart;
}

std::string directoryOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The library sits next to the launcher in the build tree, in the library
// folder of the prefix once installed.
std::string attachLibrary()
{
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return std::string();
    const std::string folder = directoryOf(std::string(self, std::size_t(length)));
    for (const std::string &candidate :
        { folder + "/" KQT_ATTACH_LIBRARY_NAME, folder + "/../" KQT_INSTALL_LIBDIR "/" KQT_ATTACH_LIBRARY_NAME }) {
        if (::access(candidate.c_str(), R_OK) == 0)
            return candidate;
    }
    return std::string();
}

// The program may change its working folder before it reads the script.
std::string absolutePath(const std::string &path)
{
    if (!path.empty() && path.front() == '/')
        return path;
    char cwd[PATH_MAX];
    return ::getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

void forwardSignal(int signal)
{
    if (s_child > 0)
        ::kill(s_child, signal);
}

// An abstract Unix datagram socket of a random name, taking the senders'
// credentials; -1 when none can be made.
int readySocket(std::string *name)
{
    unsigned char random[16];
    if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random))
        return -1;
    *name = "kqt-attach-" + std::to_string(::getpid()) + "-";
    for (unsigned char byte : random) {
        static const char digits[] = "0123456789abcdef";
        *name += digits[byte >> 4];
        *name += digits[byte & 15];
    }
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    sockaddr_un address {};
    const socklen_t length = attachReadyAddress(*name, &address);
    const int on = 1;
    if (::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0
        || ::bind(fd, reinterpret_cast<const sockaddr *>(&address), length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the program's own process (not another that learned the name)
// sent its byte.
bool programAnswered(int socket, pid_t program)
{
    for (;;) {
        char byte = 0;
        iovec data { &byte, 1 };
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        msghdr message {};
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        if (::recvmsg(socket, &message, 0) != 1)
            return false; // nothing (more) waiting
        for (cmsghdr *header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
            ucred sender {};
            if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_CREDENTIALS) {
                std::memcpy(&sender, CMSG_DATA(header), sizeof sender);
                if (sender.pid == program)
                    return true;
            }
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4)
        return usage();
    const std::string option = argv[1];
    if (option != "--play" && option != "--record")
        return usage();
    // A readable recording: flags between the script and the program.
    int programArg = 3;
    std::string readable;
    for (; programArg < argc && option == "--record"; ++programArg) {
        const std::string flag = argv[programArg];
        if (flag == "--readable" && readable.empty())
            readable = "readable";
        else if (flag == "--keep-raw" && readable == "readable")
            readable = "keep-raw";
        else
            break;
    }
    if (programArg >= argc)
        return usage();
    const std::string library = attachLibrary();
    if (library.empty())
        return fail("cannot find " KQT_ATTACH_LIBRARY_NAME " next to kqt-attach");

    // The attached library sends one byte to `ready` once it runs inside the
    // program's QApplication; the launcher learns from `execFailed` why the
    // program did not start.
    std::string readyName;
    const int ready = readySocket(&readyName);
    if (ready < 0)
        return fail(std::string("cannot create the socket the program answers on: ") + std::strerror(errno));
    int execFailed[2];
    if (::pipe2(execFailed, O_CLOEXEC) != 0)
        return fail(std::string("cannot create a pipe: ") + std::strerror(errno));

    std::string preload = library;
    if (const char *previous = std::getenv("LD_PRELOAD"); previous && *previous)
        preload += std::string(":") + previous;

    const pid_t launcher = ::getpid();
    s_child = ::fork();
    if (s_child < 0)
        return fail(std::string("cannot fork: ") + std::strerror(errno));
    if (s_child == 0) {
        // A launcher that dies (SIGKILL, a runner's timeout) ends the program
        // the way SIGTERM does: a recording gets its footer, a played script
        // fails. Checked again in case the launcher died before the call.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != launcher)
            ::_exit(128 + SIGTERM);
        ::setenv("LD_PRELOAD", preload.c_str(), 1);
        ::setenv(KQT_ATTACH_MODE_VARIABLE, option.c_str() + 2, 1);
        ::setenv(KQT_ATTACH_SCRIPT_VARIABLE, absolutePath(argv[2]).c_str(), 1);
        ::setenv(KQT_ATTACH_READY_SOCKET_VARIABLE, readyName.c_str(), 1);
        if (!readable.empty())
            ::setenv(KQT_ATTACH_READABLE_VARIABLE, readable.c_str(), 1);
        ::execvp(argv[programArg], argv + programArg);
        const int error = errno;
        (void)!::write(execFailed[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(execFailed[1]);
    for (int signal : { SIGINT, SIGTERM, SIGHUP }) {
        struct sigaction action = {};
        action.sa_handler = forwardSignal;
        ::sigaction(signal, &action, nullptr);
    }

    int error = 0;
    ssize_t got;
    while ((got = ::read(execFailed[0], &error, sizeof error)) < 0 && errno == EINTR) { }
    int status = 0;
    while (::waitpid(s_child, &status, 0) < 0 && errno == EINTR) { }
    if (got == ssize_t(sizeof error))
        return fail(std::string("cannot start ") + argv[programArg] + ": " + std::strerror(error));

    // A program that never constructed a QApplication never ran the library.
    if (!programAnswered(ready, s_child)) {
        return fail(std::string(argv[programArg])
            + " constructed no QApplication, so the library never ran in it (only Qt " + std::to_string(KQT_QT_MAJOR)
            + "." + std::to_string(KQT_QT_MINOR) + " Widgets programs can be attached to)");
    }
    if (WIFSIGNALED(status)) {
        std::fprintf(stderr, "kqt-attach: %s ended by signal %d\n", argv[programArg], WTERMSIG(status));
        return 128 + WTERMSIG(status);
    }
    return WEXITSTATUS(status);
}
