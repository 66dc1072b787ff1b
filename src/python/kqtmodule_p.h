// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <pybind11/pybind11.h>

// Fills the module "kqt": its native half (object handles, input, pictures,
// the event loop) as the module "kqt._native", then its Python half
// (targets, waiting, verification) from kqt.py, with the library's version
// as __version__ and the installed kqt.py as __file__.
void kqDefineKqtModule(pybind11::module_ &kqt);

// The text of kqt.py, for tracebacks and inspect.getsource().
pybind11::str kqKqtPythonSource();
