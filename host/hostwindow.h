// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QMainWindow>
#include <QStringList>

class KQDesignViewTree;
class KQTextBrowser;
class PropertyGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSlider;
class QTabWidget;

// The demonstration host: a small PCB-design-style main window with the
// kinds of widgets real hosts have, each with a stable object name so that
// recorded scripts survive layout changes.
class HostWindow : public QMainWindow
{
    Q_OBJECT
public:
    // The alternative layout holds the same widgets in another arrangement
    // (tab order, sizes, an extra widget in front), as a later version of a
    // program would: recorded scripts must still replay on it.
    enum Layout { StandardLayout, AlternativeLayout };
    explicit HostWindow(Layout layout = StandardLayout, int designSize = 40, QWidget *parent = nullptr);
    ~HostWindow() override;

    // What a user would check after a session, one "key: value" per line.
    QStringList state() const;

Q_SIGNALS:
    void closeRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    QWidget *buildDesignPane(Layout layout, int designSize);
    QWidget *buildPropertiesPage(Layout layout);
    QWidget *buildLayersPage();
    QWidget *buildBoardPage();
    QWidget *buildNotesPage();
    void openBoardSettings();
    void openDesign();
    void clearNotes();
    void chooseLayer();
    void setStatus(const QString &text);

    Layout m_layout;
    KQDesignViewTree *m_tree;
    QTabWidget *m_tabs;
    PropertyGrid *m_properties;
    QListWidget *m_layers;
    QLineEdit *m_boardName;
    QCheckBox *m_showGrid;
    QSlider *m_zoom;
    KQTextBrowser *m_notes;
    QLabel *m_status;
    QString m_openedFile;
    QStringList m_settingsLog;
};
