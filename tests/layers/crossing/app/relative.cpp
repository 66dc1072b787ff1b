// SPDX-License-Identifier: BSD-3-Clause
// A core source that reaches a header of the macro layer by its relative path.
#include "../macro/keltaqtmacro.h"

int relative()
{
    return macroLayer();
}
