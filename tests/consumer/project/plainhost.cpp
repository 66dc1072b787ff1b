// SPDX-License-Identifier: BSD-3-Clause
// The same window in a program that knows nothing of KQt.
#include <QApplication>

#include "mywindow.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MyWindow window;
    window.show();
    return app.exec();
}
