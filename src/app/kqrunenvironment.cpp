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
    if (kept())
        return;
    kept() = Kept { automated(), resultFile() };
    qunsetenv("AUTOTEST");
    qunsetenv("KQT_RESULT_FILE");
}
