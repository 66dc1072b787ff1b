// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QWidget>

// The viewport of Q3ListBox, under the class name recorded scripts use.
class QAbstractScrollAreaWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QAbstractScrollAreaWidget(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }
};
