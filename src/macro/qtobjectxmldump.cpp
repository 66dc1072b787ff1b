// SPDX-License-Identifier: BSD-3-Clause
// Python.h must come before any Qt header.
#include <Python.h>

#include "qtobjectxmldump.h"

#include "macro/macroreport_p.h"

#include "macro/keltaqtmacro.h"
#include "macro/qtobjectxmldump_p.h"
#include "macro/widgetinspection_p.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>

QtObjectXmlWriter::QtObjectXmlWriter(QXmlStreamWriter &xml)
    : m_xml(xml)
{
}

// Picks one writer per object by the first test that matches, so an object inheriting two tested
// classes gets only the earlier writer; anything unmatched goes to writeStandardWidget and, when
// that declines, to writeUnsupported.
void QtObjectXmlWriter::writeObject(QObject *object, qtDumpType_t type)
{
    if (object->inherits("QCheckBox"))
        writeCheckBox(object);
    else if (object->inherits("QDialog"))
        writeDialog(object, type);
    else if (object->inherits("QLayout"))
        writeChildren(object, type); // a layout has no element of its own
    else if (object->inherits("QPushButton"))
        writePushButton(object);
    else if (auto *table = qobject_cast<QTableWidget *>(object))
        writeTable(table);
    else if (!writeStandardWidget(object, type))
        writeUnsupported(object, type);
}

void QtObjectXmlWriter::writeChildren(QObject *object, qtDumpType_t type)
{
    // An object-only dump stops at the object itself. An immediates dump writes its children as
    // object-only, so the walk goes one level down, while a recursive dump passes recursive to
    // every level.
    if (type == DUMP_TYPE_OBJECT_ONLY)
        return;
    const qtDumpType_t childType = type == DUMP_TYPE_RECURSIVE ? DUMP_TYPE_RECURSIVE : DUMP_TYPE_OBJECT_ONLY;
    const QObjectList children = object->children();
    for (QObject *child : children)
        writeObject(child, childType);
}

// Every element starts with Class, the most derived class name from the meta-object, and Path from
// convertQTObjectToString.
void QtObjectXmlWriter::writeIdentity(QObject *object)
{
    m_xml.writeTextElement(QStringLiteral("Class"), QString::fromLatin1(object->metaObject()->className()));
    m_xml.writeTextElement(QStringLiteral("Path"), KeltaQtMacro::convertQTObjectToString(object));
}

// Booleans are written as Python's True and False, not XML's lowercase forms.
void QtObjectXmlWriter::writeBool(const QString &name, bool value)
{
    m_xml.writeTextElement(name, value ? QStringLiteral("True") : QStringLiteral("False"));
}

void QtObjectXmlWriter::writeState(const QWidget *widget)
{
    writeBool(QStringLiteral("Enabled"), widget->isEnabled());
    writeBool(QStringLiteral("Hidden"), widget->isHidden());
}

// Check boxes and push buttons get no children written, whatever the dump type.
void QtObjectXmlWriter::writeCheckBox(QObject *object)
{
    auto *checkBox = static_cast<QCheckBox *>(object);
    m_xml.writeStartElement(QStringLiteral("Object"));
    writeIdentity(checkBox);
    m_xml.writeTextElement(QStringLiteral("Text"), checkBox->text());
    writeBool(QStringLiteral("Checked"), checkBox->isChecked());
    writeBool(QStringLiteral("Enabled"), checkBox->isEnabled());
    writeBool(QStringLiteral("Hidden"), checkBox->isHidden());
    m_xml.writeEndElement();
}

void QtObjectXmlWriter::writePushButton(QObject *object)
{
    auto *button = static_cast<QPushButton *>(object);
    m_xml.writeStartElement(QStringLiteral("Object"));
    writeIdentity(button);
    m_xml.writeTextElement(QStringLiteral("Text"), button->text());
    writeBool(QStringLiteral("Enabled"), button->isEnabled());
    writeBool(QStringLiteral("Hidden"), button->isHidden());
    m_xml.writeEndElement();
}

// Unlike check boxes and push buttons, a dialog's element encloses its children, which are written
// after the title, the state and whatever writeMessageBox adds.
void QtObjectXmlWriter::writeDialog(QObject *object, qtDumpType_t type)
{
    auto *dialog = static_cast<QDialog *>(object);
    m_xml.writeStartElement(QStringLiteral("Object"));
    writeIdentity(dialog);
    m_xml.writeTextElement(QStringLiteral("Title"), dialog->windowTitle());
    writeBool(QStringLiteral("Enabled"), dialog->isEnabled());
    writeBool(QStringLiteral("Hidden"), dialog->isHidden());
    writeMessageBox(dialog);
    writeChildren(dialog, type);
    m_xml.writeEndElement();
}

void QtObjectXmlWriter::writeUnsupported(QObject *object, qtDumpType_t type)
{
    m_xml.writeStartElement(QStringLiteral("UnsupportedObject"));
    writeIdentity(object);
    // Unnamed containers are told apart by what they show (a group box's title).
    if (const QString text = KQInspection::visibleText(object); !text.isEmpty())
        m_xml.writeTextElement(QStringLiteral("Text"), text);
    // The note on adding writers appears once per writer object, inside the first unsupported
    // element only; later ones carry just Class, Path and maybe Text.
    if (!m_noteWritten) {
        m_xml.writeStartElement(QStringLiteral("INFORMATION"));
        m_xml.writeTextElement(QStringLiteral("LINE"),
            QStringLiteral("  To add support for this unsupported Qt object, and others in this  "));
        m_xml.writeTextElement(
            QStringLiteral("LINE"), QStringLiteral("  file, add a writer to src/macro/qtobjectxmldump_widgets.cpp  "));
        m_xml.writeEndElement();
        m_noteWritten = true;
    }
    // Children go inside the unsupported element, so the document keeps the object tree's nesting.
    writeChildren(object, type);
    m_xml.writeEndElement();
}

// Returns false for a null object, a file that cannot be opened for writing, or a stream error;
// the file is truncated on opening, so a false result can leave it empty or partly written.
bool dumpQtObject(QObject *object, const QString &fileName, qtDumpType_t type)
{
    if (!object)
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    QtObjectXmlWriter(xml).writeObject(object, type);
    xml.writeEndDocument();
    return !xml.hasError(); // a full disk must not pass for a complete snapshot
}

bool dumpQtObjectPath(const char *path, const char *fileName, qtDumpType_t type)
{
    QObject *object = KQInspection::findObject(path);
    // fileName is checked only after the lookup; a path that finds no object gives false without
    // touching the file.
    return object && fileName && dumpQtObject(object, KQ8BitText::toUnicode(fileName), type);
}

void initQtDumpPythonConstants()
{
    // Does nothing until an interpreter exists; after that it holds the GIL across every Python
    // call below.
    if (!Py_IsInitialized())
        return;
    const PyGILState_STATE gil = PyGILState_Ensure();
    PyObject *module = PyImport_ImportModule("mv_autotest");
    if (!module) {
        PyErr_Clear(); // the host has no such module: nothing to fill in
        PyGILState_Release(gil);
        return;
    }
    static const struct
    {
        const char *name;
        long value;
    } constants[] = {
        { "DUMP_TYPE_OBJECT_ONLY", DUMP_TYPE_OBJECT_ONLY },
        { "DUMP_TYPE_OBJ_PLUS_IMMEDIATES", DUMP_TYPE_OBJ_PLUS_IMMEDIATES },
        { "DUMP_TYPE_RECURSIVE", DUMP_TYPE_RECURSIVE },
    };
    bool ok = true;
    PyObject *dict = PyModule_GetDict(module); // borrowed
    for (const auto &constant : constants) {
        PyObject *value = PyLong_FromLong(constant.value);
        // ok short-circuits, so after the first failure later constants are not set, though each
        // new int is still released; PyDict_SetItemString takes its own reference, which is why
        // value is released either way.
        ok = ok && dict && value && PyDict_SetItemString(dict, constant.name, value) == 0;
        Py_XDECREF(value);
    }
    Py_DECREF(module);
    // Each constant is then imported into the main namespace by a from-import, so scripts use the
    // names without the module prefix.
    for (const auto &constant : constants) {
        const QByteArray statement = QByteArray("from mv_autotest import ") + constant.name;
        ok = ok && PyRun_SimpleString(statement.constData()) == 0;
    }
    if (!ok || PyErr_Occurred()) {
        // Scripts that use the constants fail with a NameError of their own;
        // the host goes on.
        PyErr_Clear();
        KQtMacroReport::failOnStderr(
            QStringLiteral("macroplay: cannot add the DUMP_TYPE_* constants to the mv_autotest module\n"));
    }
    PyGILState_Release(gil);
}
