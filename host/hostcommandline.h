// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>

#include <optional>

// kqt-host's command line, read before the application exists, so that
// --help, --version and a usage error need no display. Qt's own options
// (-platform, -style, ...) are accepted and left for the application; --play
// and --record are KQHostSession's, read again by it.
struct HostCommandLine
{
    bool alternativeLayout = false;
    int designSize = 40;
    QString stateFile;
    QString widgetMapFile;
    // Set when the program ends at once: 0 after --help or --version (on
    // standard output), 2 after a usage error (on standard error).
    std::optional<int> exitStatus;

    static HostCommandLine parse(int argc, char **argv);
};
