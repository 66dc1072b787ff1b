// SPDX-License-Identifier: BSD-3-Clause
// kqt-attach: starts an unmodified Qt program with the library attached
// through LD_PRELOAD and hands it the script to play or record into.

#include "attachenvironment_p.h"

#include <QCommandLineParser>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const int kCannotStart = 2;
pid_t s_child = 0;

int fail(const std::string &text)
{
    std::fprintf(stderr, "kqt-attach: %s\n", text.c_str());
    return kCannotStart;
}

int usageError(const QString &error)
{
    std::fprintf(stderr, "kqt-attach: %s\nTry 'kqt-attach --help'.\n", qPrintable(error));
    return kCannotStart;
}

struct Launch
{
    std::string mode; // "play" or "record"
    std::string script;
    // For a recording: "" raw, "readable", or "keep-raw" (readable, and the
    // raw recording kept beside it).
    std::string readable;
    int programIndex = 0; // of argv: the program and its arguments
};

// The launcher's own options come before the program; everything from the
// program on is the program's. Returns the status to end with at once, or
// nothing to go on with `launch`.
std::optional<int> parseCommandLine(int argc, char **argv, Launch *launch)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.setApplicationDescription(QStringLiteral(
        "Starts a Qt %1.%2 Widgets program built without KQt, with the library attached, and plays a script "
        "in it or records one.\nThe program needs a display as it always does; without one, set "
        "QT_QPA_PLATFORM=offscreen.\nExit status: the script's (0 passed, 1 failed, 128+N ended by signal N), "
        "or 2 when it could not start: a usage error, a script that cannot be read, no display, a program that "
        "cannot start or cannot be attached to.")
                                         .arg(KQT_QT_MAJOR)
                                         .arg(KQT_QT_MINOR));
    const QCommandLineOption help(
        { QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?") }, QStringLiteral("Show this help."));
    const QCommandLineOption version(
        { QStringLiteral("v"), QStringLiteral("version") }, QStringLiteral("Show the version."));
    const QCommandLineOption play(
        QStringLiteral("play"), QStringLiteral("Play a script in the program."), QStringLiteral("script"));
    const QCommandLineOption record(QStringLiteral("record"),
        QStringLiteral("Record into a script until the program ends or SIGTERM."), QStringLiteral("script"));
    const QCommandLineOption readable(QStringLiteral("readable"),
        QStringLiteral("With --record: write a readable script (one kqt call per user action) and names.py beside "
                       "it."));
    const QCommandLineOption keepRaw(
        QStringLiteral("keep-raw"), QStringLiteral("With --readable: keep the raw recording as SCRIPT.raw."));
    parser.addOptions({ help, version, play, record, readable, keepRaw });
    parser.addPositionalArgument(QStringLiteral("program"), QStringLiteral("The program, and its own arguments."),
        QStringLiteral("PROGRAM [ARGS...]"));

    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        // No application object names the program: the usage line is written here.
        std::printf(
            "Usage: kqt-attach (--play SCRIPT | --record SCRIPT [--readable [--keep-raw]]) PROGRAM [ARGS...]\n%s",
            qPrintable(parser.helpText().section(QLatin1Char('\n'), 1)));
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("kqt-attach %s\n", KQT_PROGRAM_VERSION);
        return 0;
    }
    if (parser.values(play).size() + parser.values(record).size() != 1)
        return usageError(QStringLiteral("give one --play SCRIPT or --record SCRIPT"));
    const QStringList program = parser.positionalArguments();
    if (program.isEmpty())
        return usageError(QStringLiteral("give the program to start after the script"));
    if (parser.isSet(readable) && !parser.isSet(record))
        return usageError(QStringLiteral("--readable goes with --record"));
    if (parser.isSet(keepRaw) && !parser.isSet(readable))
        return usageError(QStringLiteral("--keep-raw goes with --readable"));
    launch->mode = parser.isSet(play) ? "play" : "record";
    launch->readable = parser.isSet(keepRaw) ? "keep-raw" : parser.isSet(readable) ? "readable" : "";
    launch->script = QFile::encodeName(parser.value(parser.isSet(play) ? play : record)).toStdString();
    launch->programIndex = argc - int(program.size());
    return std::nullopt;
}

std::string directoryOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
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

// Whether the script can be played or recorded into, before the program
// starts: a mistyped name is found at once, not after the program's start.
std::optional<std::string> scriptProblem(const Launch &launch)
{
    if (launch.mode == "play") {
        struct stat info
        {
        };
        if (::stat(launch.script.c_str(), &info) != 0 || ::access(launch.script.c_str(), R_OK) != 0)
            return "cannot play " + launch.script + ": " + std::strerror(errno);
        if (S_ISDIR(info.st_mode))
            return "cannot play " + launch.script + ": it is a folder";
        return std::nullopt;
    }
    const std::string folder = directoryOf(launch.script);
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "cannot record into " + launch.script + ": " + folder + ": " + std::strerror(errno);
    return std::nullopt;
}

int main(int argc, char **argv)
{
    Launch launch;
    if (const std::optional<int> status = parseCommandLine(argc, argv, &launch))
        return *status;
    if (const std::optional<std::string> problem = scriptProblem(launch))
        return fail(*problem);
    const std::string library = attachLibrary();
    if (library.empty())
        return fail("cannot find " KQT_ATTACH_LIBRARY_NAME " next to kqt-attach");
    char **program = argv + launch.programIndex;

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
        ::setenv(KQT_ATTACH_MODE_VARIABLE, launch.mode.c_str(), 1);
        ::setenv(KQT_ATTACH_SCRIPT_VARIABLE, absolutePath(launch.script).c_str(), 1);
        ::setenv(KQT_ATTACH_READY_SOCKET_VARIABLE, readyName.c_str(), 1);
        if (!launch.readable.empty())
            ::setenv(KQT_ATTACH_READABLE_VARIABLE, launch.readable.c_str(), 1);
        ::execvp(program[0], program);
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
        return fail(std::string("cannot start ") + program[0] + ": " + std::strerror(error));

    // A program that never constructed a QApplication never ran the library.
    if (!programAnswered(ready, s_child)) {
        return fail(std::string(program[0]) + " constructed no QApplication, so the library never ran in it (only Qt "
            + std::to_string(KQT_QT_MAJOR) + "." + std::to_string(KQT_QT_MINOR)
            + " Widgets programs can be attached to)");
    }
    if (WIFSIGNALED(status)) {
        std::fprintf(stderr, "kqt-attach: %s ended by signal %d\n", program[0], WTERMSIG(status));
        return 128 + WTERMSIG(status);
    }
    return WEXITSTATUS(status);
}
