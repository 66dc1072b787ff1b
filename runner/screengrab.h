// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>

// Saves the root window of the X display in $DISPLAY as a PNG. Runs in a
// process of its own (kqt-run --grab-screen FILE) with a QGuiApplication on
// the xcb platform, so the runner itself needs no display.
int grabScreen(const QString &fileName);
