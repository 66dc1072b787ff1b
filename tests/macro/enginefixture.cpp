// SPDX-License-Identifier: BSD-3-Clause
#include "enginefixture.h"

#include "macro/recordedtext_p.h"

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "macro/macroplaycontrol.h"

#include <cstdio>
#include <optional>

namespace {

struct TableCell
{
    const char *column;
    const char *row;
};

// The new item is owned by its parent item and shows the text in column 0, so the whole tree is
// freed with the tree widget.
QTreeWidgetItem *treeItem(QTreeWidgetItem *parent, const QString &text)
{
    auto *item = new QTreeWidgetItem(parent, { text });
    return item;
}

} // namespace

// Builds every widget as a child of the fixture, so they are freed with it; the Changed layout
// keeps object names and parent structure but moves everything a recorded position would point at.
EngineFixture::EngineFixture(Layout layout)
{
    const bool changed = layout == Changed;
    setObjectName(QStringLiteral("fixtureWindow"));
    setWindowTitle(QStringLiteral("Engine fixture"));
    auto *box = new QVBoxLayout(this);
    if (changed) {
        // Margins and spacing shift every widget's position.
        box->setContentsMargins(40, 30, 20, 10);
        box->setSpacing(14);
    }

    button = new QPushButton(QStringLiteral("OK"), this);
    button->setObjectName(QStringLiteral("okButton"));
    if (changed)
        button->setMinimumHeight(44);
    // Passing this as context disconnects the lambda when the fixture dies; buttonClicks is read
    // by standardSessionMismatches.
    connect(button, &QPushButton::clicked, this, [this] { ++buttonClicks; });

    tabs = new QTabBar(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->setExpanding(false);
    const QStringList tabTexts
        = changed ? QStringList { "Parts", "Nets", "Pins" } : QStringList { "Nets", "Pins", "Parts" };
    for (const QString &text : tabTexts)
        tabs->addTab(text);
    if (changed)
        tabs->insertTab(0, QStringLiteral("Layers"));

    // Changed adds two rows and reorders them, so "gamma" moves from row 2 to row 1.
    listModel = new QStringListModel(changed ? QStringList { "delta", "gamma", "alpha", "beta", "epsilon" }
                                             : QStringList { "alpha", "beta", "gamma", "delta" },
        this);
    list = new QListView(this);
    list->setObjectName(QStringLiteral("list"));
    list->setModel(listModel);
    if (changed)
        list->setSpacing(3);

    // Columns and rows are permuted in Changed, so "Width" of "R2" moves from column 1, row 1 to
    // column 2, row 2.
    const QStringList columns
        = changed ? QStringList { "Layer", "Name", "Width" } : QStringList { "Name", "Width", "Layer" };
    const QStringList rows = changed ? QStringList { "R3", "R1", "R2" } : QStringList { "R1", "R2", "R3" };
    table = new QTableWidget(rows.size(), columns.size(), this);
    table->setObjectName(QStringLiteral("table"));
    table->setHorizontalHeaderLabels(columns);
    table->setVerticalHeaderLabels(rows);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns.size(); ++c) {
            // "Width" of "R2" reads "width R2", whatever the order.
            table->setItem(r, c, new QTableWidgetItem(columns.at(c).toLower() + QLatin1Char(' ') + rows.at(r)));
        }
    }
    if (changed) {
        // Wider columns and taller rows also move each cell's on-screen rectangle.
        table->horizontalHeader()->setDefaultSectionSize(130);
        table->verticalHeader()->setDefaultSectionSize(36);
    }

    tree = new QTreeWidget(this);
    tree->setObjectName(QStringLiteral("tree"));
    tree->setHeaderLabel(QStringLiteral("Design"));
    auto *root = tree->invisibleRootItem();
    QTreeWidgetItem *nets = nullptr;
    QTreeWidgetItem *parts = nullptr;
    // Changed puts Parts first with an extra Busses after it, so Nets moves from the first
    // top-level row to the third.
    if (changed) {
        parts = treeItem(root, QStringLiteral("Parts"));
        treeItem(root, QStringLiteral("Busses"));
        nets = treeItem(root, QStringLiteral("Nets"));
    } else {
        nets = treeItem(root, QStringLiteral("Nets"));
        parts = treeItem(root, QStringLiteral("Parts"));
    }
    treeItem(parts, QStringLiteral("U1"));
    // Changed adds SIG and puts GND last with its pins reversed, so GND.1 sits on a different row.
    const QStringList netNames = changed ? QStringList { "VCC", "SIG", "GND" } : QStringList { "GND", "VCC" };
    for (const QString &net : netNames) {
        QTreeWidgetItem *item = treeItem(nets, net);
        const QStringList pins
            = changed ? QStringList { net + ".2", net + ".1" } : QStringList { net + ".1", net + ".2" };
        for (const QString &pin : pins)
            treeItem(item, pin);
    }
    // Expanded so that every pin row has a visible rectangle for treeItemPoint.
    tree->expandAll();
    if (changed)
        tree->setIndentation(32);

    edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("edit"));
    // Six letters give the cursor positions performStandardSession relies on.
    edit->setText(QStringLiteral("abcdef"));

    scroll = new QScrollBar(Qt::Horizontal, this);
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setRange(0, 100);
    // standardSessionMismatches expects 10, one Original page step from 0; a page in the Changed
    // layout moves 25.
    scroll->setPageStep(changed ? 25 : 10);

    check = new QCheckBox(QStringLiteral("Remember"), this);
    check->setObjectName(QStringLiteral("check"));

    box->addWidget(button);
    box->addWidget(tabs);
    box->addWidget(list);
    box->addWidget(table);
    box->addWidget(tree);
    box->addWidget(edit);
    box->addWidget(scroll);
    box->addWidget(check);
    // The Changed window is larger, so every widget gets other sizes too.
    resize(changed ? QSize(700, 900) : QSize(420, 760));
}

QPoint EngineFixture::tabCentre(const QString &text) const
{
    // The first tab with exactly equal text wins; tabRect is in the tab bar's coordinates, and
    // (-1, -1) marks no match.
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == text)
            return tabs->tabRect(i).center();
    }
    return QPoint(-1, -1);
}

QPoint EngineFixture::listItemCentre(const QString &text) const
{
    // indexOf gives -1 for absent text and so an invalid index; unlike the other helpers there is
    // no (-1, -1) fallback. The point is in viewport coordinates.
    const int row = listModel->stringList().indexOf(text);
    return list->visualRect(listModel->index(row)).center();
}

QPoint EngineFixture::tableCellPoint(const QString &text, QPoint offset) const
{
    // The first cell whose text matches exactly is used, and cell texts are unique here; the
    // offset from the cell's top-left keeps the point inside the cell.
    const QList<QTableWidgetItem *> items = table->findItems(text, Qt::MatchExactly);
    if (items.isEmpty())
        return QPoint(-1, -1);
    return table->visualItemRect(items.first()).topLeft() + offset;
}

QPoint EngineFixture::headerSectionCentre(const QString &text) const
{
    const QHeaderView *header = table->horizontalHeader();
    for (int i = 0; i < header->count(); ++i) {
        // sectionViewportPosition accounts for horizontal scrolling, so x is the section's middle
        // in header coordinates and y the header's half height.
        if (table->horizontalHeaderItem(i)->text() == text)
            return QPoint(header->sectionViewportPosition(i) + header->sectionSize(i) / 2, header->height() / 2);
    }
    return QPoint(-1, -1);
}

QPoint EngineFixture::treeItemPoint(const QStringList &textPath, int dx) const
{
    // Walks down from the invisible root, taking at each level the first child with that text; a
    // missing step returns (-1, -1).
    QTreeWidgetItem *item = tree->invisibleRootItem();
    for (const QString &text : textPath) {
        QTreeWidgetItem *next = nullptr;
        for (int i = 0; i < item->childCount() && !next; ++i) {
            if (item->child(i)->text(0) == text)
                next = item->child(i);
        }
        if (!next)
            return QPoint(-1, -1);
        item = next;
    }
    const QRect rect = tree->visualItemRect(item);
    // x lies dx right of the row rectangle's left edge and y at its vertical middle.
    return QPoint(rect.left() + dx, rect.center().y());
}

QPoint EngineFixture::scrollPageRight() const
{
    // The option mirrors the scroll bar's own state so the style computes the same sub-control
    // geometry the bar uses; for a horizontal bar SC_ScrollBarAddPage is the groove right of the
    // handle.
    QStyleOptionSlider option;
    option.initFrom(scroll);
    option.orientation = scroll->orientation();
    option.minimum = scroll->minimum();
    option.maximum = scroll->maximum();
    option.sliderPosition = scroll->sliderPosition();
    option.sliderValue = scroll->value();
    option.singleStep = scroll->singleStep();
    option.pageStep = scroll->pageStep();
    const QRect page
        = scroll->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage, scroll);
    return page.center();
}

void performStandardSession(EngineFixture &f)
{
    // Without a position the click lands at the button's centre.
    QTest::mouseClick(f.button, Qt::LeftButton);
    QTest::mouseClick(f.tabs, Qt::LeftButton, {}, f.tabCentre(QStringLiteral("Pins")));
    QTest::mouseClick(f.list->viewport(), Qt::LeftButton, {}, f.listItemCentre(QStringLiteral("gamma")));
    QTest::mouseClick(f.table->viewport(), Qt::LeftButton, {}, f.tableCellPoint(QStringLiteral("width R2")));
    QTest::mouseClick(f.tree->viewport(), Qt::LeftButton, {},
        f.treeItemPoint({ QStringLiteral("Nets"), QStringLiteral("GND"), QStringLiteral("GND.1") }, 20));
    // The cursor is placed after "ab" only to read where that gap lies on screen, then moved back
    // to 0 so the click itself must move it there.
    f.edit->setCursorPosition(2);
    const QPoint betweenBAndC(
        f.edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(), f.edit->height() / 2);
    f.edit->setCursorPosition(0);
    QTest::mouseClick(f.edit, Qt::LeftButton, {}, betweenBAndC);
    // Typed at the clicked position, turning "abcdef" into "abxycdef".
    QTest::keyClicks(f.edit, QStringLiteral("xy"));
    QTest::mouseClick(f.scroll, Qt::LeftButton, {}, f.scrollPageRight());
    // On the box itself: the rest of the row is no part of the button.
    QTest::mouseClick(f.check, Qt::LeftButton, {}, QPoint(8, f.check->height() / 2));
}

QStringList standardSessionMismatches(const EngineFixture &f)
{
    QStringList wrong;
    // Collects one message per wrong value; comparing QVariants lets ints, bools and strings share
    // one helper.
    const auto expect = [&wrong](const char *what, const QVariant &actual, const QVariant &expected) {
        if (actual != expected)
            wrong << QStringLiteral("%1: %2, expected %3")
                         .arg(QLatin1String(what), actual.toString(), expected.toString());
    };
    expect("button clicks", f.buttonClicks, 1);
    expect("current tab", f.tabs->tabText(f.tabs->currentIndex()), QStringLiteral("Pins"));
    expect("current list item", f.list->currentIndex().data().toString(), QStringLiteral("gamma"));
    const QTableWidgetItem *cell = f.table->currentItem();
    // A null current item compares as empty text instead of being dereferenced.
    expect("current table cell", cell ? cell->text() : QString(), QStringLiteral("width R2"));
    const QTreeWidgetItem *treeItem = f.tree->currentItem();
    expect("current tree item", treeItem ? treeItem->text(0) : QString(), QStringLiteral("GND.1"));
    expect("current tree item's parent", treeItem && treeItem->parent() ? treeItem->parent()->text(0) : QString(),
        QStringLiteral("GND"));
    expect("line edit text", f.edit->text(), QStringLiteral("abxycdef"));
    expect("scroll value", f.scroll->value(), 10);
    expect("check box", f.check->isChecked(), true);
    return wrong;
}

bool recordToFile(const QString &fileName, const std::function<void()> &actions)
{
    // The name is converted by QFile::encodeName to the local 8-bit form; false means recording
    // never started and the actions were not run.
    if (!macroplayControl::getInstance()->recordEventsToFile(QFile::encodeName(fileName).constData()))
        return false;
    actions();
    // stop() ends recording right after the actions, so the file covers exactly them.
    macroplayControl::getInstance()->stop();
    return true;
}

bool writeScript(const QString &fileName, const QList<macroplayEvent> &events, bool withStop)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Event blocks are numbered from 1 in list order, header first.
    QByteArray text = KQtRecordedText::header();
    int number = 1;
    for (const macroplayEvent &event : events)
        text += KQtRecordedText::eventBlock(event, number++);
    if (withStop)
        text += KQtRecordedText::footer();
    // True only when the file opened and every byte was written.
    return file.write(text) == text.size();
}

namespace {

// The body of a Python string literal as the script writer escapes it.
QString unescape(const QString &text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch != QLatin1Char('\\') || i + 1 >= text.size()) {
            out += ch;
            continue;
        }
        const QChar next = text.at(++i);
        switch (next.unicode()) {
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'x':
            // Two hex digits follow \x; advancing i past them resumes the loop after the escape.
            out += QChar(text.mid(i + 1, 2).toUShort(nullptr, 16));
            i += 2;
            break;
        case 'u':
            out += QChar(text.mid(i + 1, 4).toUShort(nullptr, 16));
            i += 4;
            break;
        default:
            out += next;
            break;
        }
    }
    return out;
}

} // namespace

QList<macroplayEvent> readRecordedScript(const QString &fileName, QString *error)
{
    QList<macroplayEvent> events;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return events;
    }
    // The opening line carries the event type and ends with " {"; an entry line is key, padding,
    // colon and value, with an optional leading comma. The value is greedy up to the last
    // apostrophe, and only the value is unescaped.
    static const QRegularExpression opening(QStringLiteral("^macroplay\\.event\\('([^']*)', \\{$"));
    static const QRegularExpression entry(QStringLiteral("^,?'([^']*)' *:'(.*)'$"));
    // Holds the event being read; lines outside any event, such as the header and footer, are
    // skipped.
    std::optional<macroplayEvent> current;
    // Latin-1 decoding suffices because written script bytes are ASCII.
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (const auto open = opening.match(line); open.hasMatch()) {
            current = macroplayEvent(open.captured(1));
        } else if (line == QLatin1String("})") && current) {
            events.append(*current);
            current.reset();
        } else if (current) {
            const auto pair = entry.match(line);
            if (pair.hasMatch())
                current->addParam(pair.captured(1), unescape(pair.captured(2)));
            else if (error)
                *error = QStringLiteral("unreadable line: ") + line;
        }
    }
    return events;
}

QList<macroplayEvent> eventsNamed(
    const QList<macroplayEvent> &events, const QString &eventName, const QString &objectPathEnd)
{
    QList<macroplayEvent> out;
    for (const macroplayEvent &event : events) {
        // A missing parameter reads as an empty string, so an empty eventName matches events
        // without one, and an empty objectPathEnd matches any path.
        if (event.param(QStringLiteral("eventName")) == eventName
            && event.param(QStringLiteral("object")).endsWith(objectPathEnd))
            out.append(event);
    }
    return out;
}
