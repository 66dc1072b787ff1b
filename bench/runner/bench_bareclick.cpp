// SPDX-License-Identifier: BSD-3-Clause
// The baseline of kqt-host's start-up: a bare QApplication that shows a
// window and delivers one QTest click, then exits.
#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *button = new QPushButton(QStringLiteral("Click"), &window);
    window.setCentralWidget(button);
    bool clicked = false;
    QObject::connect(button, &QPushButton::clicked, [&clicked] { clicked = true; });
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;
    QTest::mouseClick(button, Qt::LeftButton);
    return clicked ? 0 : 1;
}
