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
#include <sys/wait.h>
#include <unistd.h>

namespace {

const int kCannotStart = 2;
pid_t s_child = 0;

int usage()
{
    std::fputs("usage: kqt-attach --play SCRIPT PROGRAM [ARGS...]\n"
               "       kqt-attach --record SCRIPT PROGRAM [ARGS...]\n",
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

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4)
        return usage();
    const std::string option = argv[1];
    if (option != "--play" && option != "--record")
        return usage();
    const std::string library = attachLibrary();
    if (library.empty())
        return fail("cannot find " KQT_ATTACH_LIBRARY_NAME " next to kqt-attach");

    // The attached library writes one byte into `ready` once it runs inside
    // the program's QApplication; the launcher learns from `execFailed` why
    // the program did not start.
    int ready[2];
    int execFailed[2];
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(execFailed, O_CLOEXEC) != 0)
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
        const int readyFd = ::dup(ready[1]); // without close-on-exec
        ::setenv("LD_PRELOAD", preload.c_str(), 1);
        ::setenv(KQT_ATTACH_MODE_VARIABLE, option.c_str() + 2, 1);
        ::setenv(KQT_ATTACH_SCRIPT_VARIABLE, absolutePath(argv[2]).c_str(), 1);
        ::setenv(KQT_ATTACH_READY_FD_VARIABLE, std::to_string(readyFd).c_str(), 1);
        ::execvp(argv[3], argv + 3);
        const int error = errno;
        (void)!::write(execFailed[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(ready[1]);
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
        return fail(std::string("cannot start ") + argv[3] + ": " + std::strerror(error));

    // A program that never constructed a QApplication never ran the library.
    ::fcntl(ready[0], F_SETFL, O_NONBLOCK);
    char byte = 0;
    if (::read(ready[0], &byte, 1) != 1) {
        return fail(std::string(argv[3]) + " constructed no QApplication, so the library never ran in it (only Qt "
            + std::to_string(KQT_QT_MAJOR) + "." + std::to_string(KQT_QT_MINOR)
            + " Widgets programs can be attached to)");
    }
    if (WIFSIGNALED(status)) {
        std::fprintf(stderr, "kqt-attach: %s ended by signal %d\n", argv[3], WTERMSIG(status));
        return 128 + WTERMSIG(status);
    }
    return WEXITSTATUS(status);
}
