// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>

#include "kqt_export.h"

// What the environment says about the run the process plays a part in:
// "AUTOTEST" (an automated run: nobody answers dialogs) and
// "KQT_RESULT_FILE" (where the verdict goes). Read where it is needed, until
// keepFromChildren() takes both out of the environment for the processes
// the program starts (which are not part of the run) and holds them for
// this process alone.
class KQT_EXPORT KQRunEnvironment
{
public:
    static bool automated();
    static QString resultFile();
    static void keepFromChildren();
};
