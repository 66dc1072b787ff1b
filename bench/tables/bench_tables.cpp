// SPDX-License-Identifier: BSD-3-Clause
// Speed of the tables' bulk operations, each as a ratio to a plain
// QTableWidget doing the same cell writes in the same run.
//
//   bench_tables [--short]
//
// --short runs each measurement once (for CI); otherwise the best of several
// runs is reported. The figures are printed, never asserted; the exit code
// only reports a measurement whose result was wrong.

#include "tables/kqtablewidget.h"
#include "tables/kqtablewidgetplus.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTableWidget>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

namespace {

constexpr Qt::ItemFlags editable = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;

template <typename Table> std::unique_ptr<Table> makeTable(int rows, int columns)
{
    auto table = std::make_unique<Table>();
    const QSignalBlocker blocker(table.get());
    table->setRowCount(rows);
    table->setColumnCount(columns);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            auto *item = new QTableWidgetItem(QStringLiteral("0"));
            item->setFlags(editable);
            table->QTableWidget::setItem(r, c, item);
        }
    }
    return table;
}

// Best time in milliseconds of `runs` runs; `prepare` is not timed.
double bestOf(int runs, const std::function<void()> &prepare, const std::function<void()> &measured)
{
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        measured();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (best < 0 || ms < best)
            best = ms;
    }
    return best;
}

bool report(const char *what, const char *table, double ms, double baseline, bool correct)
{
    std::printf("%-38s %-18s %9.2f ms   QTableWidget %9.2f ms   ratio %6.2f%s\n", what, table, ms, baseline,
        baseline > 0 ? ms / baseline : 0.0, correct ? "" : "   WRONG RESULT");
    std::fflush(stdout);
    return correct;
}

// The block in the table's own clipboard format: KQTableWidget joins rows
// with LF, KQTableWidgetPlus ends every row with one.
template <typename Table> QString blockText(int rows, int columns)
{
    QStringList lines;
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << QString::number(r * columns + c);
        lines << cells.join(QLatin1Char('\t'));
    }
    QString text = lines.join(QLatin1Char('\n'));
    if (std::is_same_v<Table, KQTableWidgetPlus>)
        text += QLatin1Char('\n');
    return text;
}

template <typename Table> bool blockPaste(const char *name, int runs)
{
    const int rows = 200;
    const int columns = 50;
    const QString block = blockText<Table>(rows, columns);

    std::unique_ptr<Table> table;
    const double ms = bestOf(
        runs,
        [&] {
            table = makeTable<Table>(rows, columns);
            table->setRangeSelected(QTableWidgetSelectionRange(0, 0, rows - 1, columns - 1), true);
            table->setCurrentItem(table->item(0, 0), QItemSelectionModel::NoUpdate);
            QApplication::clipboard()->setText(block);
        },
        [&] {
            QKeyEvent control(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
            QApplication::sendEvent(table.get(), &control);
            QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
            QApplication::sendEvent(table.get(), &paste);
        });
    const bool correct = table->item(rows - 1, columns - 1)->text().trimmed() == QString::number(rows * columns - 1);

    std::unique_ptr<QTableWidget> plain;
    const double baseline = bestOf(
        runs, [&] { plain = makeTable<QTableWidget>(rows, columns); },
        [&] {
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < columns; ++c)
                    plain->item(r, c)->setText(QString::number(r * columns + c));
            }
        });
    return report("block paste 200 x 50", name, ms, baseline, correct);
}

template <typename Table> bool propagation(const char *name, int runs)
{
    const int side = 100; // 10,000 selected cells
    std::unique_ptr<Table> table;
    const double ms = bestOf(
        runs,
        [&] {
            table = makeTable<Table>(side, side);
            table->setRangeSelected(QTableWidgetSelectionRange(0, 0, side - 1, side - 1), true);
        },
        [&] { table->item(0, 0)->setText(QStringLiteral("x")); });
    const bool correct = table->item(side - 1, side - 1)->text() == QLatin1String("x");

    std::unique_ptr<QTableWidget> plain;
    const double baseline = bestOf(
        runs, [&] { plain = makeTable<QTableWidget>(side, side); },
        [&] {
            for (int r = 0; r < side; ++r) {
                for (int c = 0; c < side; ++c)
                    plain->item(r, c)->setText(QStringLiteral("x"));
            }
        });
    return report("one edit to 10,000 selected cells", name, ms, baseline, correct);
}

} // namespace

int main(int argc, char *argv[])
{
    const bool quick = argc > 1 && std::strcmp(argv[1], "--short") == 0;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A refused paste then reports on standard error instead of waiting for
    // someone to close a message box.
    qputenv("AUTOTEST", "1");
    QApplication app(argc, argv);
    const int runs = quick ? 1 : 5;
    bool ok = true;
    ok &= blockPaste<KQTableWidget>("KQTableWidget", runs);
    ok &= blockPaste<KQTableWidgetPlus>("KQTableWidgetPlus", runs);
    ok &= propagation<KQTableWidget>("KQTableWidget", runs);
    ok &= propagation<KQTableWidgetPlus>("KQTableWidgetPlus", runs);
    return ok ? 0 : 1;
}
