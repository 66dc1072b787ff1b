// SPDX-License-Identifier: BSD-3-Clause
#include "hostwindow.h"

#include "boardsettingsdialog.h"
#include "designgenerator.h"
#include "kqtextbrowser.h"
#include "pinlist.h"
#include "propertygrid.h"

#include "designtree/kqdesignviewtree.h"
#include "designtree/kqdesignviewtreehelper.h"
#include "designtree/kqdesignviewtreeitem.h"
#include "dialogs/kqfiledialog.h"
#include "dialogs/qtkeltamsgboxdlg.h"
#include "dialogs/selectstringdlg.h"
#include "settings/kqsettings.h"
#include "tables/kqtablewidgetplus.h"
#include "text/kqnaturalorder.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

// m_tabs and m_status start without a parent. They are owned once placed in the splitter and the
// status bar. The page builders run before anything else reads the member pointers they assign.
HostWindow::HostWindow(Layout layout, int designSize, QWidget *parent)
    : QMainWindow(parent)
    , m_layout(layout)
    , m_tabs(new QTabWidget)
    , m_status(new QLabel)
{
    setObjectName(QStringLiteral("kqtHostWindow"));
    setWindowTitle(QStringLiteral("KQt Host"));

    m_tabs->setObjectName(QStringLiteral("mainTabs"));
    // Elements of a braced list are evaluated left to right, so the builders run in this order.
    // Each builder assigns the members that later methods use: m_properties, m_layers,
    // m_boardName, m_showGrid, m_zoom and m_notes. The pins page gets m_status so it can report to
    // the status bar.
    const QList<QPair<QWidget *, QString>> pages { { buildPropertiesPage(layout), QStringLiteral("Properties") },
        { buildLayersPage(), QStringLiteral("Layers") }, { buildBoardPage(), QStringLiteral("Board") },
        { buildNotesPage(), QStringLiteral("Notes") }, { PinList::createPage(m_status), QStringLiteral("Pins") } };
    // Inserting each page at index 0 reverses the tabs in the alternative layout: Pins, Notes,
    // Board, Layers, Properties. The standard layout keeps the listed order.
    for (const auto &page : pages) {
        if (layout == AlternativeLayout)
            m_tabs->insertTab(0, page.first, page.second);
        else
            m_tabs->addTab(page.first, page.second);
    }
    // Selecting by widget rather than by index makes Properties current in both layouts, even
    // though its index is 0 in one and 4 in the other.
    m_tabs->setCurrentWidget(m_properties->table());

    auto *splitter = new QSplitter;
    splitter->setObjectName(QStringLiteral("mainSplitter"));
    // The toolbox exists only in the alternative layout. It sits before the design pane and shifts
    // that pane to splitter index 1.
    if (layout == AlternativeLayout) {
        auto *toolbox = new QLabel(QStringLiteral("Toolbox"));
        toolbox->setObjectName(QStringLiteral("toolbox"));
        toolbox->setMinimumWidth(160);
        splitter->addWidget(toolbox);
    }
    splitter->addWidget(buildDesignPane(layout, designSize));
    splitter->addWidget(m_tabs);
    // The stretch goes to the last widget, the tab widget, at index 1 in the standard layout and 2
    // with the toolbox. So the tabs take any extra width.
    splitter->setStretchFactor(splitter->count() - 1, 1);
    setCentralWidget(splitter);

    m_status->setObjectName(QStringLiteral("statusLabel"));
    statusBar()->addWidget(m_status);
    buildMenus();
    resize(layout == AlternativeLayout ? QSize(1150, 760) : QSize(900, 600));
}

QWidget *HostWindow::buildDesignPane(Layout layout, int designSize)
{
    auto *pane = new QWidget;
    pane->setObjectName(QStringLiteral("designPane"));
    m_tree = new KQDesignViewTree(pane);
    m_tree->setObjectName(QStringLiteral("designTree"));
    // The tree is filled before the helper bar is created, so getListOfAllComponents already
    // returns the generated parts when the completion text is set. The alternative layout
    // generates the variant design.
    generateDesign(m_tree, designSize, layout == AlternativeLayout);
    auto *bar = new KQDesignViewTreeHelper(pane);
    bar->setObjectName(QStringLiteral("selectionBar"));
    bar->setTree(m_tree);
    bar->setCompletionText(m_tree->getListOfAllComponents());
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bar);
    column->addWidget(m_tree);
    return pane;
}

void HostWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    // addAction returns the new action, which gets an object name here. The Tools actions below
    // are left unnamed.
    file->addAction(QStringLiteral("&Open..."), this, &HostWindow::openDesign)
        ->setObjectName(QStringLiteral("openAction"));
    file->addSeparator();
    file->addAction(QStringLiteral("&Quit"), this, &QWidget::close)->setObjectName(QStringLiteral("quitAction"));
    QMenu *tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("toolsMenu"));
    tools->addAction(QStringLiteral("&Board Settings..."), this, &HostWindow::openBoardSettings);
    tools->addAction(QStringLiteral("&Clear Notes"), this, &HostWindow::clearNotes);
    tools->addAction(QStringLiteral("C&hoose Layer..."), this, &HostWindow::chooseLayer);
}

QWidget *HostWindow::buildPropertiesPage(Layout layout)
{
    // The window deletes m_properties itself in its destructor. The grid's table is what becomes
    // the Properties tab page, with its last column stretched to the page width.
    m_properties = new PropertyGrid(nullptr, layout == AlternativeLayout);
    m_properties->table()->horizontalHeader()->setStretchLastSection(true);
    return m_properties->table();
}

HostWindow::~HostWindow()
{
    // The destructor body runs before QWidget's destructor deletes the child widgets, so the table
    // still exists when its layout is stored.
    m_properties->storeLayout();
    delete m_properties;
}

QWidget *HostWindow::buildLayersPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("layersPage"));
    m_layers = new QListWidget(page);
    m_layers->setObjectName(QStringLiteral("layerList"));
    // chooseLayer reads these four texts back as the choices it offers, and state() reports
    // whichever one is current.
    m_layers->addItems(
        { QStringLiteral("Top"), QStringLiteral("Inner1"), QStringLiteral("Inner2"), QStringLiteral("Bottom") });
    auto *choose = new QPushButton(QStringLiteral("Choose Layer..."), page);
    choose->setObjectName(QStringLiteral("chooseLayerButton"));
    auto *clear = new QPushButton(QStringLiteral("Clear Notes..."), page);
    clear->setObjectName(QStringLiteral("clearNotesButton"));
    // These buttons call the same slots as the Tools menu entries, so either path gives the same
    // status text.
    connect(choose, &QPushButton::clicked, this, &HostWindow::chooseLayer);
    connect(clear, &QPushButton::clicked, this, &HostWindow::clearNotes);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_layers);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(choose);
    buttons->addWidget(clear);
    layout->addLayout(buttons);
    return page;
}

QWidget *HostWindow::buildBoardPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("boardPage"));
    m_boardName = new QLineEdit(page);
    m_boardName->setObjectName(QStringLiteral("boardName"));
    m_showGrid = new QCheckBox(QStringLiteral("Show grid"), page);
    m_showGrid->setObjectName(QStringLiteral("showGrid"));
    m_zoom = new QSlider(Qt::Horizontal, page);
    m_zoom->setObjectName(QStringLiteral("zoomSlider"));
    // The zoom ranges from 10 to 400 and starts at 100. state() reports its current value.
    m_zoom->setRange(10, 400);
    m_zoom->setValue(100);
    auto *apply = new QPushButton(QStringLiteral("Apply"), page);
    apply->setObjectName(QStringLiteral("applyButton"));
    auto *settings = new QPushButton(QStringLiteral("Board Settings..."), page);
    settings->setObjectName(QStringLiteral("settingsButton"));
    connect(
        apply, &QPushButton::clicked, this, [this] { setStatus(QStringLiteral("Applied: ") + m_boardName->text()); });
    connect(settings, &QPushButton::clicked, this, &HostWindow::openBoardSettings);

    auto *layout = new QVBoxLayout(page);
    if (m_layout == AlternativeLayout) {
        // A newer version shows a hint first: an extra unnamed sibling.
        layout->addWidget(new QLabel(QStringLiteral("Names appear on the silkscreen."), page));
        layout->addWidget(new QCheckBox(QStringLiteral("Lock the name"), page));
    }
    layout->addWidget(new QLabel(QStringLiteral("Board name:"), page));
    layout->addWidget(m_boardName);
    layout->addWidget(m_showGrid);
    layout->addWidget(m_zoom);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(apply);
    buttons->addWidget(settings);
    layout->addLayout(buttons);
    layout->addStretch();
    return page;
}

QWidget *HostWindow::buildNotesPage()
{
    m_notes = new KQTextBrowser;
    m_notes->setObjectName(QStringLiteral("notes"));
    // With openLinks off, the browser does not navigate to "drc" or "bom". It still emits
    // anchorClicked, and the handler only sets the status, e.g. "Link: drc".
    m_notes->setOpenLinks(false);
    m_notes->setHtml(
        QStringLiteral("<p>Design notes.</p><p><a href=\"drc\">Run DRC</a> or <a href=\"bom\">Export BOM</a></p>"));
    connect(m_notes, &QTextBrowser::anchorClicked, this,
        [this](const QUrl &url) { setStatus(QStringLiteral("Link: ") + url.toString()); });
    return m_notes;
}

void HostWindow::openBoardSettings()
{
    BoardSettingsDialog dialog(this);
    if (m_layout == AlternativeLayout)
        dialog.setMinimumSize(520, 360);
    // Cancelling leaves m_settingsLog unchanged and only reports the cancel in the status bar.
    if (dialog.exec() != QDialog::Accepted) {
        setStatus(QStringLiteral("Settings cancelled"));
        return;
    }
    // The first arg fills %1 and the second fills %2; the two-string arg fills %3 and %4. For
    // title "Main", 6 layers, inch and snap ticked, the entry is "Main/6/inch/snap". Each accepted
    // dialog appends one entry.
    m_settingsLog << QStringLiteral("%1/%2/%3/%4")
                         .arg(dialog.boardTitle())
                         .arg(dialog.layerCount())
                         .arg(dialog.units(), dialog.snapToGrid() ? QStringLiteral("snap") : QStringLiteral("free"));
    setStatus(QStringLiteral("Settings: ") + m_settingsLog.last());
}

void HostWindow::openDesign()
{
    const QString file = KQFileDialog::getOpenFileName(
        this, QStringLiteral("Open Design"), QString(), QStringLiteral("Designs (*.pcb);;All files (*)"));
    // An empty name means the user cancelled, and m_openedFile keeps any earlier file.
    if (file.isEmpty())
        return;
    m_openedFile = file;
    setStatus(QStringLiteral("Opened: ") + file);
}

void HostWindow::clearNotes()
{
    // The answer is remembered when the user ticks "don't ask again".
    const QString question = QStringLiteral("ClearNotes");
    // The stored answer is used as-is when the question's mask holds DontAskAgain, and then no box
    // is shown. Otherwise the box's answer is stored with mask DontAskAgain only if its check box
    // was ticked, else 0, so the question is asked again next time.
    unsigned long answer = KQSettingsGetAnswer(question);
    if (!(KQSettingsGetQuestionMask(question) & qtKeltaMsgBoxDlg::DontAskAgain)) {
        qtKeltaMsgBoxDlg box(this, "Clear Notes", "Clear all design notes?",
            qtKeltaMsgBoxDlg::Yes | qtKeltaMsgBoxDlg::No | qtKeltaMsgBoxDlg::QuestionIcon
                | qtKeltaMsgBoxDlg::DontAskAgain,
            qtKeltaMsgBoxDlg::No, qtKeltaMsgBoxDlg::Yes);
        box.exec();
        answer = box.getButtonPressed();
        KQSettingsPutAnswer(question, answer,
            box.getCheckboxValue() ? static_cast<unsigned long>(qtKeltaMsgBoxDlg::DontAskAgain) : 0UL);
    }
    // Any answer other than Yes keeps the notes, including a remembered No.
    if (answer != qtKeltaMsgBoxDlg::Yes) {
        setStatus(QStringLiteral("Notes kept"));
        return;
    }
    m_notes->clear();
    setStatus(QStringLiteral("Notes cleared"));
}

void HostWindow::chooseLayer()
{
    QStringList layers;
    for (int i = 0; i < m_layers->count(); ++i)
        layers << m_layers->item(i)->text();
    const QListWidgetItem *current = m_layers->currentItem();
    // The dialog starts on the current layer, or on the first layer when none is current.
    KQT::SelectStringDlg dialog(
        QStringLiteral("Choose Layer"), layers, current ? current->text() : layers.first(), 0, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A name that matches no item exactly leaves the current layer unchanged, yet the status still
    // shows the chosen name.
    const QList<QListWidgetItem *> matches = m_layers->findItems(dialog.GetName(), Qt::MatchExactly);
    if (!matches.isEmpty())
        m_layers->setCurrentItem(matches.first());
    setStatus(QStringLiteral("Layer: ") + dialog.GetName());
}

void HostWindow::setStatus(const QString &text)
{
    m_status->setText(text);
}

void HostWindow::closeEvent(QCloseEvent *event)
{
    // The close always goes ahead; closeRequested is emitted after accepting it.
    event->accept();
    Q_EMIT closeRequested();
}

QStringList HostWindow::state() const
{
    // The lines always come in this fixed order, one "key: value" each.
    QStringList lines;
    lines << QStringLiteral("tab: ") + m_tabs->tabText(m_tabs->currentIndex());
    lines << QStringLiteral("properties: ") + m_properties->contents();
    const QListWidgetItem *layer = m_layers->currentItem();
    lines << QStringLiteral("layer: ") + (layer ? layer->text() : QString());
    QStringList selected;
    for (KQDesignViewTreeItem *item : m_tree->selectedItems())
        selected << item->text(0);
    // Sorting with kqNaturalCompare makes the tree line independent of the order selectedItems
    // returns the items in.
    std::sort(selected.begin(), selected.end(),
        [](const QString &a, const QString &b) { return kqNaturalCompare(a, b) < 0; });
    lines << QStringLiteral("tree: ") + selected.join(QLatin1Char(','));
    lines << QStringLiteral("boardName: ") + m_boardName->text();
    lines << QStringLiteral("showGrid: ") + (m_showGrid->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
    lines << QStringLiteral("zoom: ") + QString::number(m_zoom->value());
    lines << QStringLiteral("settings: ") + m_settingsLog.join(QLatin1Char(';'));
    lines << QStringLiteral("opened: ") + m_openedFile;
    // These children are found by the object names given in PinList::createPage, searching all
    // descendants of the window.
    const auto *pins = findChild<PinList *>(QStringLiteral("pinList"));
    lines << QStringLiteral("pins: ") + pins->contents();
    lines << QStringLiteral("pinChoice: ") + findChild<QLineEdit *>(QStringLiteral("pinComponent"))->text()
            + QLatin1Char('/') + findChild<QLineEdit *>(QStringLiteral("pinName"))->text();
    // Only whether the notes are empty is reported, never their text.
    lines << QStringLiteral("notes: ")
            + (m_notes->toPlainText().isEmpty() ? QStringLiteral("empty") : QStringLiteral("kept"));
    lines << QStringLiteral("status: ") + m_status->text();
    return lines;
}
