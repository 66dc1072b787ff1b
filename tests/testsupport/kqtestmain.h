// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "app/kqapplication.h"

#include <QTest>

// Like QTEST_MAIN, but the test runs inside the library's application object
// (windowed unless KQT_TEST_WINDOWLESS is defined before including this).
#define KQT_TEST_MAIN(TestObject)                                                                                      \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        KQApplication app(argc, argv, "english", "KQtTest", 1, 0);                                                     \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
