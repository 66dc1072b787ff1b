// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target needs before its first input: the library's
// application object on the offscreen platform, settings in a private folder
// that is removed at exit, and automated-run reporting so that no failure
// waits for a user.
class QWidget;

namespace KQtFuzz {

struct Setup
{
    // AUTOTEST: reports go to standard error and settings are only read.
    bool autotest = true;
    // An embedded interpreter with the library's Python modules installed.
    bool python = false;
};

void startApplication(const Setup &setup);

// Runs the posted events and deferred deletions, then deletes every
// top-level widget the input left behind apart from `keep` (the fixture):
// warning boxes that automated runs open without waiting for them, for one.
void settle(const QWidget *keep = nullptr);

// Raw bytes as text the way script files and settings carry them.
inline QString latin1(const uint8_t *data, size_t size)
{
    return QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
}

inline QString utf8(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Stops the run with a message that libFuzzer keeps with the crashing input.
[[noreturn]] void fail(const char *what, const QString &detail);

} // namespace KQtFuzz
