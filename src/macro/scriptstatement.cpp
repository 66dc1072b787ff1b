// SPDX-License-Identifier: BSD-3-Clause
#include <Python.h>

#include "scriptstatement_p.h"

#include "scriptcodecache_p.h"

#include <QByteArray>
#include <QFile>

#include <memory>

// The deleter of PyRef: gives up the one reference a PyRef owns when it is reset or leaves scope.
void ScriptStatement::PyDecRef::operator()(PyObject *object) const
{
    Py_XDECREF(object);
}

namespace {

using ScriptStatement::PyRef;

// Enough frames to see where the script called into a failing function.
constexpr int kLastFrames = 8;
// The RunEnded type is kept under this key in the interpreter's state dictionary, so it is made
// once per interpreter and later lookups find the same type.
const char kRunEndedKey[] = "kqt.macroplay.RunEnded";

// Whether the pending error says that more text could complete the code.
bool isIncompleteInput()
{
    // Only a SyntaxError can carry "incomplete input"; any other pending error is left as it is.
    if (!PyErr_ExceptionMatches(PyExc_SyntaxError))
        return false;
    PyObject *type = nullptr;
    PyObject *value = nullptr;
    PyObject *traceback = nullptr;
    // The error is fetched and normalized so that `value` is an instance whose msg can be read,
    // then restored for the caller to handle.
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    PyRef message(value ? PyObject_GetAttrString(value, "msg") : nullptr);
    const bool incomplete = message && PyUnicode_Check(message.get())
        && PyUnicode_CompareWithASCIIString(message.get(), "incomplete input") == 0;
    // Drops any error raised while reading msg, so that the SyntaxError put back is the only one
    // pending.
    PyErr_Clear();
    PyErr_Restore(type, value, traceback);
    return incomplete;
}

void moveSyntaxError(int offset)
{
    // `offset` is firstLine - 1; at 0 Python's lines are already the script's.
    if (offset <= 0)
        return;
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
            // A missing attribute or a failed conversion leaves an error pending; clearing it here
            // keeps the original SyntaxError the one restored below.
            PyErr_Clear();
        }
        // Python names the line in some messages too: "(detected at line 4)".
        PyRef message(PyObject_GetAttrString(value, "msg"));
        Py_ssize_t size = 0;
        const char *utf8
            = message && PyUnicode_Check(message.get()) ? PyUnicode_AsUTF8AndSize(message.get(), &size) : nullptr;
        QString text = utf8 ? QString::fromUtf8(utf8, size) : QString();
        static const QLatin1String detected("(detected at line ");
        const qsizetype at = text.indexOf(detected);
        if (at >= 0) {
            const qsizetype digits = at + detected.size();
            const qsizetype end = text.indexOf(QLatin1Char(')'), digits);
            bool number = false;
            const int line = end > digits ? QStringView(text).sliced(digits, end - digits).toInt(&number) : 0;
            if (number) {
                text.replace(digits, end - digits, QString::number(line + offset));
                const QByteArray movedText = text.toUtf8();
                PyRef moved(PyUnicode_FromStringAndSize(movedText.constData(), movedText.size()));
                if (moved)
                    PyObject_SetAttrString(value, "msg", moved.get());
            }
        }
        PyErr_Clear();
    }
    PyErr_Restore(type, value, traceback);
}

PyObject *runEndedType()
{
    // Returns a borrowed pointer, or null with no error pending when the dictionary cannot be had
    // or the type cannot be made.
    PyObject *state = PyInterpreterState_GetDict(PyInterpreterState_Get()); // borrowed
    if (!state)
        return nullptr;
    PyObject *type = PyDict_GetItemString(state, kRunEndedKey); // borrowed
    if (type)
        return type;
    // A base of BaseException keeps a script's "except Exception:" from catching it.
    PyRef fresh(PyErr_NewExceptionWithDoc(
        "macroplay.RunEnded", "The run of the script has ended.", PyExc_BaseException, nullptr));
    if (!fresh || PyDict_SetItemString(state, kRunEndedKey, fresh.get()) != 0) {
        PyErr_Clear();
        return nullptr;
    }
    // `fresh` drops its own reference on return; the pointer returned is the dictionary's.
    return PyDict_GetItemString(state, kRunEndedKey); // borrowed: the dictionary keeps it
}

QString tracebackText(PyObject *type, PyObject *value, PyObject *traceback)
{
    PyRef module(PyImport_ImportModule("traceback"));
    // A negative limit asks format_exception for the last kLastFrames frames only; a missing value
    // or traceback is passed as None.
    PyRef lines(module ? PyObject_CallMethod(module.get(), "format_exception", "OOOi", type, value ? value : Py_None,
                    traceback ? traceback : Py_None, -kLastFrames)
                       : nullptr);
    // format_exception returns a list of strings, each with its own line ends, so they are joined
    // with nothing between.
    PyRef separator(PyUnicode_FromString(""));
    PyRef text(lines && separator ? PyUnicode_Join(separator.get(), lines.get()) : nullptr);
    // Lone surrogates (from os.listdir(), say) are shown as \udcxx escapes.
    PyRef utf8(text ? PyUnicode_AsEncodedString(text.get(), "utf-8", "backslashreplace") : nullptr);
    // Any failure above (import, formatting, joining, encoding) ends here: the error is cleared
    // and only the exception class name is reported.
    if (!utf8) {
        PyErr_Clear();
        const char *name = PyExceptionClass_Check(type) ? PyExceptionClass_Name(type) : "exception";
        return QString::fromUtf8(name) + QStringLiteral(": (the message cannot be shown)\n");
    }
    return QString::fromUtf8(PyBytes_AS_STRING(utf8.get()), PyBytes_GET_SIZE(utf8.get()));
}

bool isFile(PyObject *name, const QString &fileName)
{
    // The path is encoded as Qt names files and decoded as Python does, as compile() does for the
    // same name, so that names compiled from `fileName` compare equal; a null or non-string `name`
    // gives false.
    const QByteArray encoded = QFile::encodeName(fileName);
    PyRef wanted(PyUnicode_DecodeFSDefaultAndSize(encoded.constData(), encoded.size()));
    const bool same = wanted && name && PyUnicode_Check(name) && PyUnicode_Compare(name, wanted.get()) == 0;
    PyErr_Clear();
    return same;
}

// Where in `fileName` the exception was raised: its innermost frame there,
// or the line of a SyntaxError in that file.
int lineIn(const QString &fileName, PyObject *type, PyObject *value, PyObject *traceback)
{
    int line = 0;
    // A SyntaxError's line comes from its attributes; a traceback frame in the file, found below,
    // takes precedence.
    if (value && PyErr_GivenExceptionMatches(type, PyExc_SyntaxError)) {
        PyRef file(PyObject_GetAttrString(value, "filename"));
        PyRef number(PyObject_GetAttrString(value, "lineno"));
        if (isFile(file.get(), fileName) && number && PyLong_Check(number.get()))
            line = int(PyLong_AsLong(number.get()));
    }
    // Walks from the outermost entry inward; each match overwrites `line`, so the innermost entry
    // in the file wins.
    for (auto *entry = reinterpret_cast<PyTracebackObject *>(traceback); entry; entry = entry->tb_next) {
        // PyFrame_GetCode returns a new reference, which `code` releases on each step.
        PyRef code(reinterpret_cast<PyObject *>(PyFrame_GetCode(entry->tb_frame)));
        if (isFile(reinterpret_cast<PyCodeObject *>(code.get())->co_filename, fileName))
            line = entry->tb_lineno;
    }
    PyErr_Clear();
    return line;
}

bool asksForSuccess(PyObject *systemExit)
{
    // A code of None, or no code attribute at all, asks for success; an integer asks for it only
    // when it is 0, and a string or any other value does not.
    PyRef code(systemExit ? PyObject_GetAttrString(systemExit, "code") : nullptr);
    PyErr_Clear();
    if (!code || code.get() == Py_None)
        return true;
    return PyLong_Check(code.get()) && PyLong_AsLong(code.get()) == 0 && !PyErr_Occurred();
}

} // namespace

namespace ScriptStatement {

PyObject *compile(const QString &text, const QString &fileName, int firstLine, int *futures, bool *incomplete)
{
    // The path becomes a str by Python's filesystem decoding, the same way runningLine() and
    // lineIn() decode it, so frames and errors compare equal to `fileName`.
    const QByteArray utf8 = text.toUtf8();
    const QByteArray name = QFile::encodeName(fileName);
    PyRef filename(PyUnicode_DecodeFSDefaultAndSize(name.constData(), name.size()));
    if (!filename)
        return nullptr;
    // The text is decoded already: a coding line in it must not decode it again.
    PyCompilerFlags flags = _PyCompilerFlags_INIT;
    // The future features of earlier parts (e.g. from __future__ import annotations) also apply to
    // this part.
    flags.cf_flags = *futures | PyCF_IGNORE_COOKIE;
    const int offset = firstLine - 1;
    // The parser then reports unfinished text, such as an open block or bracket, as "incomplete
    // input", and does not close open blocks at the end of the text.
    if (incomplete)
        flags.cf_flags |= PyCF_ALLOW_INCOMPLETE_INPUT | PyCF_DONT_IMPLY_DEDENT;
    // The key covers text, name, first line and flags, so the same text at another line or under
    // other futures is compiled again; a cached code still passes its futures on.
    const QByteArray cacheKey = ScriptCodeCache::key(utf8, name, firstLine, flags.cf_flags);
    if (PyObject *kept = ScriptCodeCache::find(cacheKey)) {
        *futures |= reinterpret_cast<PyCodeObject *>(kept)->co_flags & PyCF_MASK;
        return kept;
    }
    if (offset > 0)
        flags.cf_flags |= PyCF_ONLY_AST;
    PyRef compiled(Py_CompileStringObject(utf8.constData(), filename.get(), Py_file_input, &flags, -1));
    if (!compiled) {
        // Only an "incomplete input" SyntaxError becomes `*incomplete`; other errors stay pending
        // with their lines moved to the script's.
        if (incomplete && isIncompleteInput()) {
            PyErr_Clear();
            *incomplete = true;
        } else {
            moveSyntaxError(offset);
        }
        return nullptr;
    }
    // Code further down the script is parsed, moved to its lines by Python's
    // own ast.increment_lineno(), and compiled.
    if (offset > 0) {
        PyRef ast(PyImport_ImportModule("ast"));
        PyRef moved(ast ? PyObject_CallMethod(ast.get(), "increment_lineno", "Oi", compiled.get(), offset) : nullptr);
        PyObject *builtins = PyEval_GetBuiltins(); // borrowed
        PyObject *compileFunction = moved ? PyDict_GetItemString(builtins, "compile") : nullptr; // borrowed
        // dont_inherit set to 1 makes the flags come only from `*futures`, not from the calling
        // frame; "exec" matches Py_file_input above.
        compiled.reset(compileFunction
                ? PyObject_CallFunction(compileFunction, "OOsii", moved.get(), filename.get(), "exec", *futures, 1)
                : nullptr);
        if (!compiled)
            return nullptr;
    }
    *futures |= reinterpret_cast<PyCodeObject *>(compiled.get())->co_flags & PyCF_MASK;
    ScriptCodeCache::keep(cacheKey, compiled.get());
    return compiled.release();
}

int runningLine(const QString &fileName, PyObject *from)
{
    if (!Py_IsInitialized())
        return 0; // a statement the player runs without an interpreter
    const QByteArray name = QFile::encodeName(fileName);
    PyRef wanted(PyUnicode_DecodeFSDefaultAndSize(name.constData(), name.size()));
    // PyEval_GetFrame gives a borrowed frame; Py_XNewRef gives `frame` a reference of its own, so
    // that it can take PyFrame_GetBack's new references while walking outward.
    PyObject *innermost = from ? from : reinterpret_cast<PyObject *>(PyEval_GetFrame()); // borrowed
    PyRef frame(Py_XNewRef(innermost));
    // Stops at the first frame, from the innermost outward, whose code has `fileName`; 0 when the
    // walk runs out or the name cannot be decoded.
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

Failure takeFailure(const QString &fileName)
{
    Failure failure;
    PyObject *type = nullptr;
    PyObject *value = nullptr;
    PyObject *traceback = nullptr;
    // Takes the three references, handed to PyRefs below, and leaves no error pending.
    PyErr_Fetch(&type, &value, &traceback);
    if (!type) {
        failure.report = QStringLiteral("an error without an exception\n");
        return failure;
    }
    PyErr_NormalizeException(&type, &value, &traceback);
    // Stores the traceback on the exception so that its __traceback__ agrees with what
    // format_exception is given.
    if (value && traceback)
        PyException_SetTraceback(value, traceback);
    const PyRef typeRef(type);
    const PyRef valueRef(value);
    const PyRef tracebackRef(traceback);

    // SystemExit is tested first; any other exception that is not RunEnded stays Raised.
    if (PyErr_GivenExceptionMatches(type, PyExc_SystemExit)) {
        failure.kind = Failure::Exited;
        failure.exitedWithSuccess = asksForSuccess(value);
    } else if (PyObject *runEnded = runEndedType(); runEnded && PyErr_GivenExceptionMatches(type, runEnded)) {
        failure.kind = Failure::RunEnded;
    }
    // The end of a run is no news: its traceback is not made, which would
    // read the whole script into Python's line cache.
    if (failure.kind != Failure::RunEnded)
        failure.report = tracebackText(type, value, traceback);
    // The line is looked up for every kind, RunEnded included.
    failure.line = lineIn(fileName, type, value, traceback);
    PyErr_Clear();
    return failure;
}

void raiseRunEnded()
{
    if (!Py_IsInitialized())
        return; // no Python code to unwind
    // Only schedules the exception on this thread: the interpreter raises it when it next checks
    // between Python instructions here.
    if (PyObject *type = runEndedType())
        PyThreadState_SetAsyncExc(PyThread_get_thread_ident(), type);
}

void dropRunEnded()
{
    // async_exc holds an exception only while one is waiting to be raised on this thread.
    if (!Py_IsInitialized() || !PyThreadState_Get()->async_exc)
        return;
    // Taking the exception back would leave the interpreter's flag that one
    // is pending set for good: every later call would stop to look for it,
    // and under a trace function that stop repeated for ever. Raised in a
    // piece of code that does nothing, it clears the flag too.
    static PyObject *const nothing = Py_CompileString("None", "<kqt>", Py_eval_input);
    // Compiled once and kept for the life of the process; evaluating it lets the waiting RunEnded
    // be raised there, and PyErr_Clear drops it.
    PyRef globals(PyDict_New());
    PyRef result(nothing && globals ? PyEval_EvalCode(nothing, globals.get(), globals.get()) : nullptr);
    PyErr_Clear();
    // If that evaluation did not take it, for instance because no dictionary could be made, the
    // waiting exception is withdrawn directly.
    if (PyThreadState_Get()->async_exc)
        PyThreadState_SetAsyncExc(PyThread_get_thread_ident(), nullptr);
}

} // namespace ScriptStatement
