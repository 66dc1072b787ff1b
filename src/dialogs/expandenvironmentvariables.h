// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>

#include "kqt_export.h"

// Expands %NAME% references, then $NAME references (the name ends at the
// first "/", else "\", else a blank, else a tab, else the end). Values are
// expanded again; unset variables and empty names expand to nothing. A
// variable that refers to itself stops expanding after a bounded number of
// substitutions instead of looping forever.
KQT_EXPORT QString expandEnvironmentVariables(QString text);
