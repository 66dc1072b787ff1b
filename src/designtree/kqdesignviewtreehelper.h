// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "kqt_export.h"

class KQDesignViewTree;
class QCompleter;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

// A bar for selecting design objects by typed name: a line edit and the
// buttons "+" (add to the selection), "-" (remove from it) and "T" (toggle).
// The text is an exact name, a wildcard such as ADD* or a numeric range such
// as R[1-10]; a leading "E ", "N ", "C ", "D ", "B ", "A " or "T " (either
// case) restricts it to electrical nets, nets, components, differential
// pairs, busses, areas or templates.
class KQT_EXPORT KQDesignViewTreeHelper : public QWidget
{
    Q_OBJECT
public:
    explicit KQDesignViewTreeHelper(QWidget *parent = nullptr);
    ~KQDesignViewTreeHelper() override;

    void setTree(KQDesignViewTree *tree);
    // Offers `words` for completion in the line edit, ignoring case.
    void setCompletionText(const QStringList &words);

private Q_SLOTS:
    void addClicked();
    void removeClicked();
    void toggleClicked();
    void textChanged(const QString &text);

private:
    void performOperation(int op);

    QHBoxLayout *m_layout;
    QLineEdit *m_lineEdit;
    QPushButton *m_addButton;
    QPushButton *m_removeButton;
    QPushButton *m_toggleButton;
    QCompleter *m_completer = nullptr;
    QPointer<KQDesignViewTree> m_tree;
};
