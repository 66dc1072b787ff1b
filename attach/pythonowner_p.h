// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>

// Where the program brings a Python interpreter of its own: an interpreter
// that already runs, a program or library linked with libpython (other than
// this library and KQt), or Python's functions defined outside libpython
// (a statically linked interpreter such as python3 itself). Empty when the
// program has none and the library may start its own.
QString programPythonOwner();
