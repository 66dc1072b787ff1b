// SPDX-License-Identifier: BSD-3-Clause
#include "screengrab.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

// Returns the process exit status: 1 when there is no primary screen or the PNG cannot be written,
// otherwise 0.
int grabScreen(const QString &fileName)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "kqt-run: no screen to grab\n");
        return 1;
    }
    // A window id of 0 asks Qt to grab the whole screen.
    if (!screen->grabWindow(0).save(fileName, "PNG")) {
        std::fprintf(stderr, "kqt-run: cannot write %s\n", qPrintable(fileName));
        return 1;
    }
    return 0;
}
