// SPDX-License-Identifier: BSD-3-Clause
// The player's event calls: the event statements it reads itself, and the
// calls it makes of macroplay.event, with Python or without.
#include <Python.h>

#include "macrocontroller_p.h"

#include "app/kq8bittext.h"
#include "eventrecord/macroplayevent.h"
#include "kqtlogging.h"
#include "macro/playerpython_p.h"
#include "macro/scriptinterpreter.h"
#include "macro/scriptstatement_p.h"

#include <QFileInfo>

using PlayerPython::fromPythonString;
using PlayerPython::mainGlobals;
using PlayerPython::StatementScope;
using PlayerPython::toPythonString;

namespace {

// The names looked up for every recorded block, made once for the
// interpreter that installed the library's modules (an earlier
// interpreter's are neither released nor used again).
struct EventNames
{
    PyObject *main = nullptr;
    PyObject *macroplay = nullptr;
    PyObject *event = nullptr;
};

EventNames &eventNames()
{
    static EventNames names;
    return names;
}

// Forgets the names when their interpreter ends (and with it what they name).
void forgetEventNames()
{
    eventNames() = {};
}

} // namespace

QString PlayerPython::fromPythonString(PyObject *object, bool *ok)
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

PyObject *PlayerPython::toPythonString(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return PyUnicode_FromStringAndSize(utf8.constData(), utf8.size());
}

void PlayerPython::setScriptFile(const QString &fileName)
{
    if (!Py_IsInitialized())
        return;
    const QFileInfo info(fileName);
    const QString path = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const PyGILState_STATE gil = PyGILState_Ensure();
    PyObject *value = toPythonString(path);
    if (!value || PyDict_SetItemString(mainGlobals(), "__file__", value) != 0)
        PyErr_Clear();
    Py_XDECREF(value);
    PyGILState_Release(gil);
}

PyObject *PlayerPython::mainGlobals()
{
    const EventNames &names = eventNames();
    if (names.main) {
        PyObject *modules = PyImport_GetModuleDict(); // borrowed
        if (PyObject *module = PyDict_GetItemWithError(modules, names.main); module && PyModule_Check(module))
            return PyModule_GetDict(module); // borrowed
        PyErr_Clear();
    }
    return PyModule_GetDict(PyImport_AddModule("__main__")); // borrowed
}

// What "macroplay.event" means to a statement run in __main__, or null when
// it means nothing there (Python then says why, running the statement).
PyObject *KQMacroController::eventFunction()
{
    const EventNames &names = eventNames();
    PyObject *globals = mainGlobals();
    PyObject *module = names.macroplay ? PyDict_GetItemWithError(globals, names.macroplay)
                                       : PyDict_GetItemString(globals, "macroplay"); // borrowed
    if (!module && !PyErr_Occurred())
        module = names.macroplay ? PyDict_GetItemWithError(PyEval_GetBuiltins(), names.macroplay)
                                 : PyDict_GetItemString(PyEval_GetBuiltins(), "macroplay");
    PyObject *function = nullptr;
    // A plain module's attribute is the entry of its dictionary when there
    // is one: looked up there, without the attribute protocol's type lookup.
    if (module && names.event && PyModule_CheckExact(module))
        function = Py_XNewRef(PyDict_GetItemWithError(PyModule_GetDict(module), names.event));
    if (module && !function && !PyErr_Occurred())
        function = names.event ? PyObject_GetAttr(module, names.event) : PyObject_GetAttrString(module, "event");
    if (!function)
        PyErr_Clear();
    return function;
}

void KQMacroController::setLibraryEventFunction(PyObject *function)
{
    // An earlier interpreter's function is neither released nor used again.
    Py_XINCREF(function);
    m_libraryEventFunction = function;
    EventNames &names = eventNames();
    const bool forgetting = names.main != nullptr; // registered for this interpreter already
    names.main = PyUnicode_InternFromString("__main__");
    names.macroplay = PyUnicode_InternFromString("macroplay");
    names.event = PyUnicode_InternFromString("event");
    if (!names.main || !names.macroplay || !names.event || (!forgetting && Py_AtExit(forgetEventNames) != 0)) {
        PyErr_Clear();
        names = {};
    }
}

// The call a recorded block makes of a macroplay.event that is not the
// library's: with a str and a dict of str, as Python would make it; takes
// `function`.
KQMacroController::StatementOutcome KQMacroController::callEventFunction(
    PyObject *function, const QString &eventType, const QList<macroplayEventParam> &eventParams)
{
    using ScriptStatement::PyRef;
    const PyRef functionRef(function);
    PyRef type(toPythonString(eventType));
    PyRef params(PyDict_New());
    bool built = type && params;
    for (const macroplayEventParam &param : eventParams) {
        if (!built)
            break;
        PyRef key(toPythonString(param.key));
        PyRef value(toPythonString(param.value));
        built = key && value && PyDict_SetItem(params.get(), key.get(), value.get()) == 0;
    }
    PyRef result;
    if (built) {
        StatementScope scope(&m_statementDepth);
        result.reset(PyObject_CallFunctionObjArgs(function, type.get(), params.get(), nullptr));
    }
    if (!result)
        return takeStatementFailure();
    return Ran;
}

macroplayEvent *KQMacroController::createEvent(const char *type, PyObject *dict)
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
            reportBadEvent(keyOk ? QStringLiteral("the value of '%1' is not a string").arg(k)
                                 : QStringLiteral("a parameter name is not a string"));
            return nullptr;
        }
        // Python has already resolved the literal's escapes: the value is
        // taken as it stands, so paths such as C:\new\table.pcb survive.
        event->addParam(k, v);
    }
    return event.release();
}
