// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <pybind11/pybind11.h>

// Fills the module "kqt": its native half (object handles, input, pictures,
// the event loop) and then its Python half (targets, waiting, verification).
void kqDefineKqtModule(pybind11::module_ &kqt);
