// SPDX-License-Identifier: BSD-3-Clause
// Listed by the core area, yet lying in the macro folder: the include below
// is found beside it.
#include "keltaqtmacro.h"

int coreEvent()
{
    return macroLayer();
}
