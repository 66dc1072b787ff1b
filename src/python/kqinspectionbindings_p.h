// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <pybind11/pybind11.h>

class KQMacroController;

// Adds the widget inspection functions for test scripts: the text queries of
// `control` to "macroplay" and the XML dump with its depth constants to
// "mv_autotest". Both modules must already be importable.
void kqDefineInspectionBindings(
    pybind11::module_ &macroplay, pybind11::module_ &mvAutotest, KQMacroController *control);
