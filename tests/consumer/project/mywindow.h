// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The window of the host that the README's snippet shows: a host's own code,
// not part of the snippet.
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

class MyWindow : public QWidget
{
public:
    MyWindow()
    {
        setObjectName(QStringLiteral("myWindow"));
        auto *name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("name"));
        auto *greet = new QPushButton(QStringLiteral("Greet"), this);
        greet->setObjectName(QStringLiteral("greet"));
        connect(greet, &QPushButton::clicked, name, [name] { name->setText(QStringLiteral("hello")); });
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(name);
        layout->addWidget(greet);
    }
};
