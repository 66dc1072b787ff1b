// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>

#include <optional>

#include "kqt_export.h"

// What the environment says about the run the process plays a part in; the
// one place the library reads its variables. Each is read when asked, so a
// host (or a test) may change one between runs.
//
// "AUTOTEST" (an automated run: nobody answers dialogs) and
// "KQT_RESULT_FILE" (where the verdict goes) are read until
// keepFromChildren() takes both out of the environment for the processes
// the program starts (which are not part of the run) and holds them for
// this process alone.
class KQT_EXPORT KQRunEnvironment
{
public:
    static bool automated();
    static QString resultFile();
    static void keepFromChildren();

    // "qt_macros_debug": the engine's trace level, 0 when unset or no number.
    static int debugLevel();
    // "qt_macros_regen": every played script is recorded again beside it.
    static bool regenerating();
    // "qt_macros_retrynotfound": every missing or unidentified target is
    // retried.
    static bool retryNotFound();
    // "tav_step_delay": a pause in milliseconds before each event; none
    // when unset or no number.
    static std::optional<int> stepDelay();
    // "tav_step_macro": a box shows each event before it is played.
    static bool stepBoxes();
    // "KQT_REPORT_MATCHES": lookups that needed more than exact names say
    // so on standard error.
    static bool reportMatches();
    // "KQT_FIND_WAIT_MS": the least time a late target is waited for, 2000
    // ms unless set to a number of 0 or more.
    static int findWaitMs();
    // "KQT_MESSAGE_BOXES": failure reports open boxes even on a platform
    // nobody can see.
    static bool messageBoxesWanted();
    // "KQT_ARTIFACTS_DIR": where failure evidence goes; empty for none.
    static QString artifactsDir();
    // "AUTOTEST_SHOW_ASSERTS": failed assertions open their dialog even in
    // an automated run.
    static bool showAsserts();
    // "tav_programs", else "tav_tavro"/programs: where the application's
    // programs are; empty when neither is set.
    static QString programsDirectory();
};
