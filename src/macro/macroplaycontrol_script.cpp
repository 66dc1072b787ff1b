// The Python side of the controller: classifying and running script lines.
#include <Python.h>

#include "macroplaycontrol.h"

#include "app/kq8bittext.h"
#include "kqtlogging.h"
#include "macro/macroplayevent.h"

#include <QFile>

namespace {

const char kEventHeader[] = "#------------------- EVENT ";

enum Classification { Complete = 0, Incomplete = 1, NotClassified = 2, SyntaxError = 3 };

QString fromPythonString(PyObject *object, bool *ok)
{
    Py_ssize_t size = 0;
    const char *utf8 = PyUnicode_Check(object) ? PyUnicode_AsUTF8AndSize(object, &size) : nullptr;
    *ok = utf8 != nullptr;
    if (!utf8) {
        PyErr_Clear();
        return QString();
    }
    return QString::fromUtf8(utf8, size);
}

} // namespace

int macroplayControl::checkPython(const QString &text)
{
    if (!Py_IsInitialized())
        return SyntaxError;
    PyObject *mainModule = PyImport_AddModule("__main__"); // borrowed
    if (!mainModule)
        return SyntaxError;
    const QByteArray utf8 = text.toUtf8();
    PyObject *str = PyUnicode_FromStringAndSize(utf8.constData(), utf8.size());
    if (!str) {
        PyErr_Clear();
        return SyntaxError;
    }
    PyObject_SetAttrString(mainModule, "macroplaystr", str);
    Py_DECREF(str);

    // The classifier runs for every script line: compile it once.
    static const char classifier[] = "import __main__\n"
                                     "__main__.macroplaystat = 2\n"
                                     "import code\n"
                                     "try:\n"
                                     "\tmacroplaytemp = code.compile_command(__main__.macroplaystr)\n"
                                     "\t__main__.macroplaystat=(macroplaytemp==None)\n"
                                     "except:\n"
                                     "\t__main__.macroplaystat = 3\n";
    // Kept in __main__ so that it lives and dies with the interpreter.
    PyObject *globals = PyModule_GetDict(mainModule); // borrowed
    PyObject *compiled = PyDict_GetItemString(globals, "_macroplay_classifier"); // borrowed
    if (!compiled) {
        PyObject *fresh = Py_CompileString(classifier, "<macroplay classifier>", Py_file_input);
        if (!fresh || PyDict_SetItemString(globals, "_macroplay_classifier", fresh) != 0) {
            Py_XDECREF(fresh);
            PyErr_Clear();
            return SyntaxError;
        }
        Py_DECREF(fresh);
        compiled = PyDict_GetItemString(globals, "_macroplay_classifier");
    }
    PyObject *outcome = PyEval_EvalCode(compiled, globals, globals);
    if (!outcome) {
        PyErr_Clear();
        return SyntaxError;
    }
    Py_DECREF(outcome);
    PyObject *stat = PyObject_GetAttrString(mainModule, "macroplaystat");
    if (!stat) {
        PyErr_Clear();
        return SyntaxError;
    }
    const long value = PyLong_AsLong(stat);
    Py_DECREF(stat);
    if (PyErr_Occurred()) {
        PyErr_Clear();
        return SyntaxError;
    }
    return int(value);
}

bool macroplayControl::runStatement(const QString &statement)
{
    qCDebug(lcMacroScript).noquote() << "line" << m_playLineNum << "running:" << statement;
    return PyRun_SimpleString(statement.toUtf8().constData()) == 0;
}

void macroplayControl::reportScriptError(int number, const QString &code)
{
    const QString text = QStringLiteral("at line #%1 of %2\n%3").arg(m_playLineNum).arg(m_fileName, code);
    const QString title = QStringLiteral("MACROPLAY: Error %1").arg(number);
    reportFailure(title, text, QStringLiteral("%1 [%2]\n").arg(text, code));
    stop();
}

int macroplayControl::parseSomeMorePythonScript()
{
    if (!m_playFile)
        return 1;
    // Lines are read whole, however long: a cut line would break its statement.
    QByteArray raw = m_playFile->readLine();
    if (raw.isEmpty()) {
        const QString text = QStringLiteral("macroplay: FILE ERROR / END OF FILE");
        reportFailure(QString(), text, text + QLatin1Char('\n'));
        stop();
        return 1;
    }
    if (raw.startsWith(kEventHeader)) {
        const QByteArray rest = raw.mid(int(sizeof(kEventHeader)) - 1);
        const int space = rest.indexOf(' ');
        m_playEventNum = rest.left(space < 0 ? rest.size() : space).toInt();
    }
    ++m_playLineNum;
    if (!raw.isEmpty() && static_cast<unsigned char>(raw.back()) < 0x20)
        raw.chop(1);
    if (raw.endsWith('\r'))
        raw.chop(1); // a script saved with CRLF line ends
    const QString line = KQ8BitText::toUnicode(raw);

    if (m_statementPending) {
        const int status = checkPython(m_statementText + line);
        if (status == Complete && line == QLatin1String("#ENDEVENT")) {
            const QString statement = m_statementText;
            m_statementPending = false;
            m_statementText.clear();
            if (!runStatement(statement))
                reportScriptError(1, statement);
            return 1;
        }
        if (status == Complete || status == Incomplete) {
            m_statementText += line + QLatin1Char('\n');
            return 1;
        }
        const QString statement = m_statementText;
        m_statementPending = false;
        m_statementText.clear();
        if (!runStatement(statement)) {
            reportScriptError(2, statement);
            return 1; // the run has stopped: the line that ended it is not run
        }
        if (m_state != Playing)
            return 1;
    }

    switch (checkPython(line)) {
    case Complete:
        runStatement(line); // Python prints its own traceback
        break;
    case Incomplete:
        m_statementPending = true;
        m_statementText = line + QLatin1Char('\n');
        break;
    default:
        reportScriptError(3, line);
        break;
    }
    return 1;
}

macroplayEvent *macroplayControl::createEvent(const char *type, PyObject *dict)
{
    if (!dict || !PyDict_CheckExact(dict))
        return nullptr;
    auto event = std::make_unique<macroplayEvent>(KQ8BitText::toUnicode(type));
    PyObject *key = nullptr;
    PyObject *value = nullptr;
    Py_ssize_t pos = 0;
    while (PyDict_Next(dict, &pos, &key, &value)) {
        bool keyOk = false;
        bool valueOk = false;
        const QString k = fromPythonString(key, &keyOk);
        const QString v = fromPythonString(value, &valueOk);
        if (!keyOk || !valueOk) {
            qCWarning(lcMacroScript) << "line" << m_playLineNum << ": event parameters must be strings; skipped one";
            continue;
        }
        // Python has already resolved the literal's escapes: the value is
        // taken as it stands, so paths such as C:\new\table.pcb survive.
        event->addParam(k, v);
    }
    return event.release();
}
