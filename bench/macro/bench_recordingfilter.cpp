// SPDX-License-Identifier: BSD-3-Clause
// Cost of the recording filter: event deliveries per second into a small
// window with recording on, as a ratio to the same deliveries with recording
// off, measured in the same run.
#include "app/kqapplication.h"
#include "macro/macroplaycontrol.h"

#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Synthetic (not written) events of the kinds that flow all the time: moves
// over an item view, polish requests and a custom event on a button.
double deliveriesPerSecond(QListWidget *list, QPushButton *button, int rounds)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < rounds; ++i) {
        QMouseEvent move(
            QEvent::MouseMove, QPointF(5, 5 + i % 40), QPointF(), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &move);
        QEvent polish(QEvent::PolishRequest);
        QCoreApplication::sendEvent(button, &polish);
        QEvent user(QEvent::User);
        QCoreApplication::sendEvent(button, &user);
    }
    return 3.0 * rounds * 1000.0 / qMax<qint64>(1, clock.elapsed());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KQApplication app(argc, argv, "english", "KQtBench", 1, 0);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *list = new QListWidget;
    for (int i = 0; i < 50; ++i)
        list->addItem(QStringLiteral("item %1").arg(i));
    auto *button = new QPushButton(QStringLiteral("OK"));
    layout->addWidget(list);
    layout->addWidget(button);
    window.show();
    QCoreApplication::processEvents();

    const int rounds = 20000;
    deliveriesPerSecond(list, button, rounds / 10); // warm up
    const double baseline = deliveriesPerSecond(list, button, rounds);
    QTemporaryDir dir;
    const QByteArray file = QFile::encodeName(dir.filePath(QStringLiteral("bench.py")));
    macroplayControl::getInstance()->recordEventsToFile(file.constData());
    const double recording = deliveriesPerSecond(list, button, rounds);
    macroplayControl::getInstance()->stop();

    std::printf("event deliveries per second: %.0f without recording, %.0f while recording\n", baseline, recording);
    std::printf("recording/baseline throughput ratio: %.2f\n", recording / baseline);
    return 0;
}
