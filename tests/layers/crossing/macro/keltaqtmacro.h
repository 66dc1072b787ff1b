// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// A header of the macro layer.
inline int macroLayer()
{
    return 1;
}
