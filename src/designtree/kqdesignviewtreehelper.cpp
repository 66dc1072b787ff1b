// SPDX-License-Identifier: BSD-3-Clause
#include "designtree/kqdesignviewtreehelper.h"

#include "app/kqapplication.h"
#include "designtree/kqdesignviewtree.h"

#include <QCompleter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Caps each of the three one-character buttons so the line edit takes the rest of the row.
constexpr int ButtonWidth = 24;

// The kind of object a two-character prefix restricts the text to, or 0.
int kindOfPrefix(const QString &text)
{
    // A prefix is exactly a letter followed by a space as the first two characters: "E ADD*" gives
    // 1, while "EADD*", "E" or an empty text give 0 and are used whole.
    if (text.size() < 2 || text.at(1) != QLatin1Char(' '))
        return 0;
    // Upper-casing first lets "n VCC" and "N VCC" both give 2; any other letter, as in "X VCC",
    // gives 0.
    switch (text.at(0).toUpper().unicode()) {
    case 'E':
        return 1;
    case 'N':
        return 2;
    case 'C':
        return 3;
    case 'D':
        return 4;
    case 'B':
        return 5;
    case 'A':
        return 6;
    case 'T':
        return 7;
    default:
        return 0;
    }
}

QPushButton *makeButton(const QString &label, const QString &whatsThis, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    button->setMaximumWidth(ButtonWidth);
    button->setWhatsThis(whatsThis);
    return button;
}

} // namespace

KQDesignViewTreeHelper::KQDesignViewTreeHelper(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
    , m_lineEdit(new QLineEdit(this))
    , m_addButton(makeButton(QStringLiteral("+"), QT_tr("Add to selection."), this))
    , m_removeButton(makeButton(QStringLiteral("-"), QT_tr("Remove From selection."), this))
    , m_toggleButton(makeButton(QStringLiteral("T"), QT_tr("Toggle selection."), this))
{
    // No margins, so the bar sits flush inside whatever holds it.
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_lineEdit);
    m_layout->addWidget(m_addButton);
    m_layout->addWidget(m_removeButton);
    m_layout->addWidget(m_toggleButton);

    m_lineEdit->setToolTip(QT_tr("Wildcard text, select ? for more information."));
    m_lineEdit->setWhatsThis(QStringList { QT_tr("Type the wild card for selection here."),
        QT_tr("To force type prefix text with 'X ' where X is E,N,C,D,B,A,T for e-net, net, component, "
              "diff pair, bus, area or template."),
        QT_tr("Wildcard characters are *,? and []"),
        QT_tr("e.g. Typing \"E ADD*\" will work on all e-nets that start with ADD.") }
                                 .join(QLatin1Char('\n')));
    // Makes "+" the default button from the start; textChanged sets it again after each edit.
    m_addButton->setDefault(true);
    m_lineEdit->setFocus(Qt::OtherFocusReason);

    connect(m_addButton, &QPushButton::clicked, this, &KQDesignViewTreeHelper::addClicked);
    connect(m_removeButton, &QPushButton::clicked, this, &KQDesignViewTreeHelper::removeClicked);
    connect(m_toggleButton, &QPushButton::clicked, this, &KQDesignViewTreeHelper::toggleClicked);
    connect(m_lineEdit, &QLineEdit::textChanged, this, &KQDesignViewTreeHelper::textChanged);
}

// The line edit, buttons, layout and completer are children of the bar.
KQDesignViewTreeHelper::~KQDesignViewTreeHelper() = default;

void KQDesignViewTreeHelper::setTree(KQDesignViewTree *tree)
{
    m_tree = tree;
}

// Each call replaces the previous completer, so a new word list is never merged with an older one;
// the new completer is a child of this bar.
void KQDesignViewTreeHelper::setCompletionText(const QStringList &words)
{
    delete m_completer;
    m_completer = new QCompleter(words, this);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_lineEdit->setCompleter(m_completer);
}

// The buttons map to operation codes 0 (add), 1 (remove) and 2 (toggle), which performOperation
// passes on to the tree unchanged.
void KQDesignViewTreeHelper::addClicked()
{
    performOperation(0);
}

void KQDesignViewTreeHelper::removeClicked()
{
    performOperation(1);
}

void KQDesignViewTreeHelper::toggleClicked()
{
    performOperation(2);
}

void KQDesignViewTreeHelper::textChanged(const QString &)
{
    // Enter in the line edit adds to the selection again.
    m_addButton->setDefault(true);
}

void KQDesignViewTreeHelper::performOperation(int op)
{
    // m_tree is a QPointer, so it reads null both before setTree and after the tree is destroyed;
    // the buttons then do nothing.
    if (!m_tree)
        return;
    const QString text = m_lineEdit->text();
    const int kind = kindOfPrefix(text);
    // With a prefix the first two characters are cut off: "n VCC" is sent as "VCC" with kind 2,
    // while "VCC" is sent whole with kind 0.
    m_tree->selectItems(kind ? text.mid(2) : text, op, kind);
}
