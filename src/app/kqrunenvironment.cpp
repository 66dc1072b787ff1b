// SPDX-License-Identifier: BSD-3-Clause
#include "app/kqrunenvironment.h"

#include <QFile>

#include <optional>

namespace {

struct Kept
{
    bool automated = false;
    QString resultFile;
};

// Empty until keepFromChildren() runs; once filled, automated() and resultFile() answer from it
// and stop reading the environment.
std::optional<Kept> &kept()
{
    static std::optional<Kept> values;
    return values;
}

} // namespace

bool KQRunEnvironment::automated()
{
    return kept() ? kept()->automated : qEnvironmentVariableIsSet("AUTOTEST");
}

QString KQRunEnvironment::resultFile()
{
    return kept() ? kept()->resultFile : QFile::decodeName(qgetenv("KQT_RESULT_FILE"));
}

void KQRunEnvironment::keepFromChildren()
{
    // A second call returns at once, so the values kept by the first are never overwritten with
    // the variables it has since unset.
    if (kept())
        return;
    // Both values are read while kept() is still empty, so automated() and resultFile() take them
    // from the environment just before the two qunsetenv calls remove them.
    kept() = Kept { automated(), resultFile() };
    qunsetenv("AUTOTEST");
    qunsetenv("KQT_RESULT_FILE");
}

namespace {

std::optional<int> number(const char *name)
{
    // Decimal, as the variables have always been read ("010" is ten).
    bool ok = false;
    // trimmed() lets surrounding spaces pass, so " 250 " gives 250; an unset variable gives an
    // empty array, whose toInt fails and yields nullopt.
    const int value = qgetenv(name).trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

int KQRunEnvironment::debugLevel()
{
    return number("qt_macros_debug").value_or(0);
}

bool KQRunEnvironment::regenerating()
{
    return qEnvironmentVariableIsSet("qt_macros_regen");
}

bool KQRunEnvironment::retryNotFound()
{
    return qEnvironmentVariableIsSet("qt_macros_retrynotfound");
}

std::optional<int> KQRunEnvironment::stepDelay()
{
    return number("tav_step_delay");
}

bool KQRunEnvironment::stepBoxes()
{
    return qEnvironmentVariableIsSet("tav_step_macro");
}

bool KQRunEnvironment::reportMatches()
{
    return qEnvironmentVariableIsSet("KQT_REPORT_MATCHES");
}

int KQRunEnvironment::findWaitMs()
{
    const std::optional<int> wait = number("KQT_FIND_WAIT_MS");
    // A negative value such as "-5" parses but is refused, falling back to 2000 like an unset or
    // non-numeric one.
    return wait && *wait >= 0 ? *wait : 2000;
}

bool KQRunEnvironment::messageBoxesWanted()
{
    return qEnvironmentVariableIsSet("KQT_MESSAGE_BOXES");
}

QString KQRunEnvironment::artifactsDir()
{
    return qEnvironmentVariable("KQT_ARTIFACTS_DIR");
}

bool KQRunEnvironment::showAsserts()
{
    return qEnvironmentVariableIsSet("AUTOTEST_SHOW_ASSERTS");
}

QString KQRunEnvironment::programsDirectory()
{
    const QString programs = qEnvironmentVariable("tav_programs");
    if (!programs.isEmpty())
        return programs;
    const QString root = qEnvironmentVariable("tav_tavro");
    // Only an empty tav_programs falls through to the root; tav_tavro=/opt/t gives
    // "/opt/t/programs".
    return root.isEmpty() ? QString() : root + QStringLiteral("/programs");
}
