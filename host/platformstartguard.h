// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QtGlobal>

#include <functional>

// Qt ends a program whose window-system platform cannot start (no display, a
// dead X server, an unknown -platform) with a fatal message: an abort, after
// warnings of its own. While a guard lives, such a start ends the process
// instead with one line on standard error that names the cause, and exit
// status 2; the platform's warnings are held back meanwhile and passed on
// when the guard ends. Messages of other kinds pass at once. One guard at a
// time: the message handler is the process's.
class PlatformStartGuard
{
public:
    // `program` prefixes the line; `beforeExit` runs just before the process ends.
    explicit PlatformStartGuard(const char *program, std::function<void()> beforeExit = {});
    ~PlatformStartGuard();
    Q_DISABLE_COPY_MOVE(PlatformStartGuard)
};
