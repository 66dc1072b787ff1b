// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "macro/qtobjectxmldump.h"

#include <QXmlStreamWriter>

class QAbstractItemModel;
class QModelIndex;
class QObject;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

// Writes one object's element and, depending on the dump type, its
// children's. Lives for one dump, so the note about unsupported objects is
// written once per file.
class QtObjectXmlWriter
{
public:
    explicit QtObjectXmlWriter(QXmlStreamWriter &xml);
    Q_DISABLE_COPY(QtObjectXmlWriter)

    void writeObject(QObject *object, qtDumpType_t type);

private:
    void writeChildren(QObject *object, qtDumpType_t type);
    void writeCheckBox(QObject *object);
    void writePushButton(QObject *object);
    void writeDialog(QObject *object, qtDumpType_t type);
    void writeUnsupported(QObject *object, qtDumpType_t type);
    void writeIdentity(QObject *object);
    void writeBool(const QString &name, bool value);
    void writeState(const QWidget *widget);

    // The other standard widgets (qtobjectxmldump_widgets.cpp). Each answers
    // whether it wrote the object.
    bool writeStandardWidget(QObject *object, qtDumpType_t type);
    void writeValueWidget(QWidget *widget);
    void writeItemView(QWidget *view);
    void writeTreeRows(QAbstractItemModel *model, const QModelIndex &parent);
    void writeMenuEntries(QWidget *holder);
    void writeAction(QObject *action);
    void writeMessageBox(QObject *dialog);

    // Table widgets (qttablexmlwriter.cpp).
    void writeTable(QTableWidget *table);
    void writeColumnHeader(QTableWidget *table);
    void writeItem(QTableWidget *table, QTableWidgetItem *item, int column);
    void writeSwatchIcon(QTableWidgetItem *item);

    QXmlStreamWriter &m_xml;
    bool m_noteWritten = false;
};
