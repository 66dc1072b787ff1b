#include <Python.h>

#include "scriptstatement_p.h"

#include <QByteArray>
#include <QFile>

#include <memory>

void ScriptStatement::PyDecRef::operator()(PyObject *object) const
{
    Py_XDECREF(object);
}

namespace {

using ScriptStatement::PyRef;

// Enough frames to see where the script called into a failing function.
constexpr int kLastFrames = 8;
const char kRunEndedKey[] = "kqt.macroplay.RunEnded";

// What moveLines() calls code.replace() with, made once for each
// interpreter (an earlier interpreter's are neither released nor used).
struct ReplaceNames
{
    PyObject *replace = nullptr;
    PyObject *lineKeyword = nullptr; // ("co_firstlineno",)
    PyObject *keywords = nullptr; // ("co_firstlineno", "co_consts")
};

ReplaceNames &replaceNames()
{
    static ReplaceNames names;
    return names;
}

void forgetReplaceNames()
{
    replaceNames() = {};
}

// Null with the Python error set when they cannot be made.
const ReplaceNames *madeReplaceNames()
{
    ReplaceNames &names = replaceNames();
    if (!names.replace) {
        PyRef replace(PyUnicode_InternFromString("replace"));
        PyRef lineKeyword(Py_BuildValue("(s)", "co_firstlineno"));
        PyRef keywords(Py_BuildValue("(ss)", "co_firstlineno", "co_consts"));
        if (!replace || !lineKeyword || !keywords)
            return nullptr;
        if (Py_AtExit(forgetReplaceNames) != 0) {
            PyErr_SetString(PyExc_RuntimeError, "no room to register the player's exit function");
            return nullptr;
        }
        names.replace = replace.release();
        names.lineKeyword = lineKeyword.release();
        names.keywords = keywords.release();
    }
    return &names;
}

// `code` with every line moved down by `offset`, the code of the functions
// and classes it defines included (their line tables are relative to their
// own first lines). Each event of an expression moves its code: the fields
// are read from the code object and replace() is called with prepared
// names, which costs a fraction of looking them up as attributes.
PyObject *moveLines(PyObject *code, int offset)
{
    const ReplaceNames *names = madeReplaceNames();
    if (!names)
        return nullptr;
    const auto *codeObject = reinterpret_cast<const PyCodeObject *>(code);
    PyRef line(PyLong_FromLong(long(codeObject->co_firstlineno) + offset));
    if (!line)
        return nullptr;
    PyObject *consts = codeObject->co_consts; // borrowed
    const Py_ssize_t count = PyTuple_GET_SIZE(consts);
    bool nested = false;
    for (Py_ssize_t i = 0; i < count && !nested; ++i)
        nested = PyCode_Check(PyTuple_GET_ITEM(consts, i));
    if (!nested) { // most expressions define nothing: their constants stay
        PyObject *arguments[] = { code, line.get() };
        return PyObject_VectorcallMethod(names->replace, arguments, 1, names->lineKeyword);
    }
    PyRef moved(PyTuple_New(count));
    if (!moved)
        return nullptr;
    for (Py_ssize_t i = 0; i < count; ++i) {
        PyObject *item = PyTuple_GET_ITEM(consts, i);
        PyObject *movedItem = PyCode_Check(item) ? moveLines(item, offset) : Py_NewRef(item);
        if (!movedItem)
            return nullptr;
        PyTuple_SET_ITEM(moved.get(), i, movedItem);
    }
    PyObject *arguments[] = { code, line.get(), moved.get() }; // self, then the keywords' values
    return PyObject_VectorcallMethod(names->replace, arguments, 1, names->keywords);
}

void moveSyntaxError(int offset)
{
    PyObject *type = nullptr;
    PyObject *value = nullptr;
    PyObject *traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    if (value && PyErr_GivenExceptionMatches(type, PyExc_SyntaxError)) {
        for (const char *attribute : { "lineno", "end_lineno" }) {
            PyRef line(PyObject_GetAttrString(value, attribute));
            if (line && PyLong_Check(line.get())) {
                PyRef movedLine(PyLong_FromLong(PyLong_AsLong(line.get()) + offset));
                if (movedLine)
                    PyObject_SetAttrString(value, attribute, movedLine.get());
            }
            PyErr_Clear();
        }
    }
    PyErr_Restore(type, value, traceback);
}

PyObject *runEndedType()
{
    PyObject *state = PyInterpreterState_GetDict(PyInterpreterState_Get()); // borrowed
    if (!state)
        return nullptr;
    PyObject *type = PyDict_GetItemString(state, kRunEndedKey); // borrowed
    if (type)
        return type;
    PyRef fresh(PyErr_NewExceptionWithDoc(
        "macroplay.RunEnded", "The run of the script has ended.", PyExc_BaseException, nullptr));
    if (!fresh || PyDict_SetItemString(state, kRunEndedKey, fresh.get()) != 0) {
        PyErr_Clear();
        return nullptr;
    }
    return PyDict_GetItemString(state, kRunEndedKey); // borrowed: the dictionary keeps it
}

QString tracebackText(PyObject *type, PyObject *value, PyObject *traceback)
{
    PyRef module(PyImport_ImportModule("traceback"));
    PyRef lines(module ? PyObject_CallMethod(module.get(), "format_exception", "OOOi", type, value ? value : Py_None,
                    traceback ? traceback : Py_None, -kLastFrames)
                       : nullptr);
    PyRef separator(PyUnicode_FromString(""));
    PyRef text(lines && separator ? PyUnicode_Join(separator.get(), lines.get()) : nullptr);
    // Lone surrogates (from os.listdir(), say) are shown as \udcxx escapes.
    PyRef utf8(text ? PyUnicode_AsEncodedString(text.get(), "utf-8", "backslashreplace") : nullptr);
    if (!utf8) {
        PyErr_Clear();
        const char *name = PyExceptionClass_Check(type) ? PyExceptionClass_Name(type) : "exception";
        return QString::fromUtf8(name) + QStringLiteral(": (the message cannot be shown)\n");
    }
    return QString::fromUtf8(PyBytes_AS_STRING(utf8.get()), PyBytes_GET_SIZE(utf8.get()));
}

bool asksForSuccess(PyObject *systemExit)
{
    PyRef code(systemExit ? PyObject_GetAttrString(systemExit, "code") : nullptr);
    PyErr_Clear();
    if (!code || code.get() == Py_None)
        return true;
    return PyLong_Check(code.get()) && PyLong_AsLong(code.get()) == 0 && !PyErr_Occurred();
}

} // namespace

namespace ScriptStatement {

PyObject *compile(const QString &text, const QString &fileName, int firstLine)
{
    const QByteArray utf8 = text.toUtf8();
    const QByteArray name = QFile::encodeName(fileName);
    PyRef filename(PyUnicode_DecodeFSDefaultAndSize(name.constData(), name.size()));
    if (!filename)
        return nullptr;
    PyObject *code = Py_CompileStringObject(utf8.constData(), filename.get(), Py_file_input, nullptr, -1);
    const int offset = firstLine - 1;
    if (offset <= 0)
        return code;
    if (!code) {
        moveSyntaxError(offset);
        return nullptr;
    }
    PyObject *moved = moveLines(code, offset);
    Py_DECREF(code);
    return moved;
}

PyObject *compileExpression(const QByteArray &source, const QString &fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    PyRef filename(PyUnicode_DecodeFSDefaultAndSize(name.constData(), name.size()));
    if (!filename)
        return nullptr;
    return Py_CompileStringObject(source.constData(), filename.get(), Py_eval_input, nullptr, -1);
}

PyObject *relocated(PyObject *code, int offset)
{
    return offset == 0 ? Py_NewRef(code) : moveLines(code, offset);
}

int runningLine(const QString &fileName)
{
    if (!Py_IsInitialized())
        return 0; // a statement the player runs without an interpreter
    const QByteArray name = QFile::encodeName(fileName);
    PyRef wanted(PyUnicode_DecodeFSDefaultAndSize(name.constData(), name.size()));
    PyObject *innermost = reinterpret_cast<PyObject *>(PyEval_GetFrame()); // borrowed
    PyRef frame(Py_XNewRef(innermost));
    while (wanted && frame) {
        auto *current = reinterpret_cast<PyFrameObject *>(frame.get());
        PyRef code(reinterpret_cast<PyObject *>(PyFrame_GetCode(current)));
        PyRef codeFile(PyObject_GetAttrString(code.get(), "co_filename"));
        if (codeFile && PyUnicode_Check(codeFile.get()) && PyUnicode_Compare(codeFile.get(), wanted.get()) == 0)
            return PyFrame_GetLineNumber(current);
        frame.reset(reinterpret_cast<PyObject *>(PyFrame_GetBack(current)));
    }
    PyErr_Clear();
    return 0;
}

Failure takeFailure()
{
    Failure failure;
    PyObject *type = nullptr;
    PyObject *value = nullptr;
    PyObject *traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    if (!type) {
        failure.report = QStringLiteral("an error without an exception\n");
        return failure;
    }
    PyErr_NormalizeException(&type, &value, &traceback);
    if (value && traceback)
        PyException_SetTraceback(value, traceback);
    const PyRef typeRef(type);
    const PyRef valueRef(value);
    const PyRef tracebackRef(traceback);

    if (PyErr_GivenExceptionMatches(type, PyExc_SystemExit)) {
        failure.kind = Failure::Exited;
        failure.exitedWithSuccess = asksForSuccess(value);
    } else if (PyObject *runEnded = runEndedType(); runEnded && PyErr_GivenExceptionMatches(type, runEnded)) {
        failure.kind = Failure::RunEnded;
    }
    failure.report = tracebackText(type, value, traceback);
    PyErr_Clear();
    return failure;
}

void raiseRunEnded()
{
    if (!Py_IsInitialized())
        return; // no Python code to unwind
    if (PyObject *type = runEndedType())
        PyThreadState_SetAsyncExc(PyThread_get_thread_ident(), type);
}

void dropRunEnded()
{
    if (!Py_IsInitialized())
        return;
    PyThreadState_SetAsyncExc(PyThread_get_thread_ident(), nullptr);
}

} // namespace ScriptStatement
