#pragma once

#include "macro/qtobjectxmldump.h"

#include <QXmlStreamWriter>

class QObject;
class QTableWidget;
class QTableWidgetItem;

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

    // Table widgets (qttablexmlwriter.cpp).
    void writeTable(QTableWidget *table);
    void writeColumnHeader(QTableWidget *table);
    void writeItem(QTableWidget *table, QTableWidgetItem *item, int column);
    void writeSwatchIcon(QTableWidgetItem *item);

    QXmlStreamWriter &m_xml;
    bool m_noteWritten = false;
};
