// The player's event calls: the event statements it reads itself, and the
// calls it makes of macroplay.event, with Python or without.
#include <Python.h>

#include "macroplaycontrol.h"

#include "app/kq8bittext.h"
#include "kqtlogging.h"
#include "macro/macroplayevent.h"
#include "macro/playerpython_p.h"
#include "macro/recordedeventcall_p.h"
#include "macro/scriptinterpreter.h"
#include "macro/scriptstatement_p.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

using PlayerPython::fromPythonString;
using PlayerPython::mainGlobals;
using PlayerPython::StatementScope;
using PlayerPython::toPythonString;

namespace {

// The line feeds of a statement, found by memchr: a statement is mostly
// long lines, which a byte loop would walk one byte at a time.
int lineFeeds(QByteArrayView text)
{
    int count = 0;
    const char *end = text.data() + text.size();
    for (const char *at = text.data();
         (at = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at)))) != nullptr; ++at)
        ++count;
    return count;
}

// The names looked up for every event statement, made once for the
// interpreter that installed the library's modules (an earlier
// interpreter's are neither released nor used again).
struct StatementNames
{
    PyObject *main = nullptr;
    PyObject *macroplay = nullptr;
    PyObject *event = nullptr;
    // The expressions of event calls compiled for the script that ran them
    // last, by their source: scripts repeat the same few event after event.
    QString fileName;
    QHash<std::pair<int, QByteArray>, PyObject *> expressions; // by column and source
    // The names statements look up, with the str each was bound to when
    // last read and its text: scripts use a few names event after event.
    struct BoundName
    {
        PyObject *key = nullptr;
        PyObject *str = nullptr; // kept alive, so that its address names it alone
        QString text;
    };
    QHash<QString, BoundName> boundNames;
};

StatementNames &statementNames()
{
    static StatementNames names;
    return names;
}

void releaseExpressions(StatementNames &names)
{
    for (PyObject *code : std::as_const(names.expressions))
        Py_DECREF(code);
    names.expressions.clear();
}

void releaseBoundNames(StatementNames &names)
{
    for (const StatementNames::BoundName &bound : std::as_const(names.boundNames)) {
        Py_XDECREF(bound.key);
        Py_XDECREF(bound.str);
    }
    names.boundNames.clear();
}

// Forgets the names when their interpreter ends (and with it what they name).
void forgetStatementNames()
{
    statementNames() = {};
}

// An expression of an event call compiled for `fileName`; null with the
// Python error set when it does not compile.
ScriptStatement::PyRef compiledExpression(const RecordedEventCall::Expression &expression, const QString &fileName)
{
    constexpr qsizetype kKept = 512;
    StatementNames &names = statementNames();
    if (names.fileName != fileName || names.expressions.size() >= kKept) {
        releaseExpressions(names);
        names.fileName = fileName;
    }
    const std::pair<int, QByteArray> key(expression.column, expression.source);
    if (PyObject *known = names.expressions.value(key))
        return ScriptStatement::PyRef(Py_NewRef(known));
    PyObject *code = ScriptStatement::compileExpression(RecordedEventCall::compilableSource(expression), fileName);
    if (code && names.main) // kept only while the interpreter is known to live
        names.expressions.insert(key, Py_NewRef(code));
    return ScriptStatement::PyRef(code);
}

// What a name in a script statement means, if that is a str: the module's
// own names first, then the builtins, as Python looks them up.
std::optional<QString> stringBoundInMain(const QString &name)
{
    constexpr qsizetype kKept = 256;
    StatementNames &names = statementNames();
    // Kept only while the interpreter is known to live.
    StatementNames::BoundName *kept = nullptr;
    if (names.main) {
        if (names.boundNames.size() >= kKept && !names.boundNames.contains(name))
            releaseBoundNames(names);
        kept = &names.boundNames[name];
        if (!kept->key)
            kept->key = toPythonString(name);
    }
    PyObject *globals = mainGlobals();
    PyObject *key = kept ? Py_XNewRef(kept->key) : toPythonString(name);
    PyObject *value = key ? PyDict_GetItemWithError(globals, key) : nullptr; // borrowed
    if (!value && !PyErr_Occurred())
        value = PyDict_GetItemWithError(PyEval_GetBuiltins(), key);
    Py_XDECREF(key);
    std::optional<QString> text;
    if (value && PyUnicode_CheckExact(value)) {
        if (kept && value == kept->str)
            return kept->text;
        bool ok = false;
        text = fromPythonString(value, &ok);
        if (!ok)
            text.reset();
        else if (kept) {
            Py_XSETREF(kept->str, Py_NewRef(value));
            kept->text = *text;
        }
    }
    PyErr_Clear();
    return text;
}

// The text as it comes back from the 8-bit text as a C string (cut at a NUL,
// characters the codec lacks replaced); the same string when nothing changes.
QString throughCString(const QString &text)
{
    const bool unchanged = KQ8BitText::isLatin1()
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 1 && c.unicode() <= 0xff; });
    if (unchanged)
        return text;
    const QByteArray bytes = KQ8BitText::fromUnicode(text);
    return KQ8BitText::toUnicode(QByteArray(bytes.constData()));
}

// Names are looked up only where statements may have bound them.
RecordedEventCall::NameResolver nameResolver()
{
    return KQScriptInterpreter::isRunning() ? stringBoundInMain : RecordedEventCall::NameResolver();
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

PyObject *PlayerPython::mainGlobals()
{
    const StatementNames &names = statementNames();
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
PyObject *macroplayControl::eventFunction()
{
    const StatementNames &names = statementNames();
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

void macroplayControl::setLibraryEventFunction(PyObject *function)
{
    // An earlier interpreter's function is neither released nor used again.
    Py_XINCREF(function);
    m_libraryEventFunction = function;
    StatementNames &names = statementNames();
    const bool forgetting = names.main != nullptr; // registered for this interpreter already
    names.main = PyUnicode_InternFromString("__main__");
    names.macroplay = PyUnicode_InternFromString("macroplay");
    names.event = PyUnicode_InternFromString("event");
    if (!names.main || !names.macroplay || !names.event || (!forgetting && Py_AtExit(forgetStatementNames) != 0)) {
        PyErr_Clear();
        releaseExpressions(names);
        releaseBoundNames(names);
        names = {};
    }
}

// The call a recorded event statement makes, made directly; takes `function`.
macroplayControl::StatementOutcome macroplayControl::callEventFunction(
    PyObject *function, RecordedEventCall call, QAnyStringView statement)
{
    if (function == m_libraryEventFunction) {
        Py_DECREF(function);
        return playLiteralEvent(std::move(call), statement);
    }
    PyObject *type = toPythonString(call.type);
    PyObject *params = PyDict_New();
    bool built = type && params;
    for (const auto &[key, value] : call.params) {
        if (!built)
            break;
        PyObject *k = toPythonString(key);
        PyObject *v = toPythonString(value);
        built = k && v && PyDict_SetItem(params, k, v) == 0;
        Py_XDECREF(k);
        Py_XDECREF(v);
    }
    PyObject *result = nullptr;
    if (built) {
        StatementScope scope(&m_statementDepth);
        result = PyObject_CallFunctionObjArgs(function, type, params, nullptr);
    }
    Py_XDECREF(type);
    Py_XDECREF(params);
    Py_DECREF(function);
    if (!result)
        return takeStatementFailure();
    Py_DECREF(result);
    return Ran;
}

// What the library's macroplay.event does, without the dictionary it would
// be given: the type passes through the 8-bit text as a C string, the
// parameters as they are.
macroplayControl::StatementOutcome macroplayControl::playLiteralEvent(RecordedEventCall call, QAnyStringView statement)
{
    qCDebug(lcMacroScript).noquote() << "line" << m_playLineNum << "running:" << statement.toString();
    macroplayEvent event(throughCString(call.type));
    event.addParams(std::move(call.params));
    StatementScope scope(&m_statementDepth);
    playEvent(&event);
    return Ran;
}

// An event statement of literals only, called without compiling it: the
// outcome, or nullopt when the statement is not such a call (or
// macroplay.event means nothing in the script) and is left to Python.
std::optional<macroplayControl::StatementOutcome> macroplayControl::callLiteralEvent(const QString &statement)
{
    return callParsedEvent(RecordedEventCall::parse(statement, nameResolver()), statement);
}

std::optional<macroplayControl::StatementOutcome> macroplayControl::callParsedEvent(
    std::optional<RecordedEventCall> call, QAnyStringView statement)
{
    if (!call)
        return std::nullopt;
    if (!KQScriptInterpreter::isRunning()) {
        // No statement has run, so macroplay.event is the library's.
        endStatement();
        return playLiteralEvent(std::move(*call), statement);
    }
    PyObject *function = eventFunction();
    if (!function)
        return std::nullopt;
    endStatement();
    return callEventFunction(function, std::move(*call), statement);
}

// An event call some of whose strings are expressions. All of them are
// compiled first, so that one that does not compile leaves the statement to
// Python before anything of it has run; then, as Python would, the function
// is looked up and the expressions are evaluated in the order written, and
// the call is made with what they give.
std::optional<macroplayControl::StatementOutcome> macroplayControl::callEventWithCode(
    RecordedEventCall call, QAnyStringView statement, int firstLine)
{
    using ScriptStatement::PyRef;
    if (!needInterpreter())
        return Ended;
    std::vector<PyRef> codes;
    codes.reserve(size_t(call.expressions.size()));
    for (const RecordedEventCall::Expression &expression : std::as_const(call.expressions)) {
        const PyRef code = compiledExpression(expression, m_fileName);
        // The source starts on its second line.
        PyRef moved(code ? ScriptStatement::relocated(code.get(), firstLine + expression.line - 2) : nullptr);
        if (!moved) {
            PyErr_Clear();
            return std::nullopt;
        }
        codes.push_back(std::move(moved));
    }
    PyObject *function = eventFunction();
    if (!function)
        return std::nullopt;
    PyRef functionRef(function);
    endStatement();
    qCDebug(lcMacroScript).noquote() << "line" << m_playLineNum << "running:" << statement.toString();

    // The expressions, in the order Python evaluates them.
    std::vector<PyRef> values;
    values.reserve(codes.size());
    {
        StatementScope scope(&m_statementDepth);
        PyObject *globals = mainGlobals();
        for (const PyRef &code : codes) {
            PyObject *value = PyEval_EvalCode(code.get(), globals, globals);
            if (!value)
                return takeStatementFailure();
            values.emplace_back(value);
        }
    }
    const auto textAt = [&call](qsizetype slot) -> QString & {
        return slot == 0 ? call.type : (slot % 2 ? call.params[(slot - 1) / 2].key : call.params[(slot - 1) / 2].value);
    };
    // What the library's function would do with strings only, done directly.
    if (function == m_libraryEventFunction
        && std::all_of(values.cbegin(), values.cend(), [](const PyRef &v) { return PyUnicode_CheckExact(v.get()); })) {
        bool ok = true;
        for (size_t i = 0; i < values.size() && ok; ++i)
            textAt(call.expressions.at(qsizetype(i)).slot) = fromPythonString(values[i].get(), &ok);
        if (ok)
            return playLiteralEvent(std::move(call), statement);
    }
    // Anything else is the call Python would make.
    const qsizetype slots = 1 + 2 * call.params.size();
    std::vector<PyRef> strings;
    strings.resize(size_t(slots));
    for (size_t i = 0; i < values.size(); ++i)
        strings[size_t(call.expressions.at(qsizetype(i)).slot)] = std::move(values[i]);
    for (qsizetype slot = 0; slot < slots; ++slot) {
        PyRef &string = strings[size_t(slot)];
        if (!string) {
            string.reset(toPythonString(textAt(slot)));
            if (!string)
                return takeStatementFailure(); // the expressions have run: the statement is not run again
        }
    }
    PyRef params(PyDict_New());
    bool built = bool(params);
    for (qsizetype slot = 1; built && slot < slots; slot += 2)
        built = PyDict_SetItem(params.get(), strings[size_t(slot)].get(), strings[size_t(slot + 1)].get()) == 0;
    PyRef result;
    if (built) {
        StatementScope scope(&m_statementDepth);
        result.reset(PyObject_CallFunctionObjArgs(function, strings[0].get(), params.get(), nullptr));
    }
    if (!result)
        return takeStatementFailure();
    return Ran;
}

// An event statement that starts a statement of its own, read straight from
// the script: the call, and the "#ENDEVENT" line after it when there is one.
// It takes scripts in Latin-1, where a byte is a character, and calls that
// end their logical line; false leaves the line to be read as any other.
bool macroplayControl::playEventBlock(QByteArrayView firstLine)
{
    if (!KQ8BitText::isLatin1())
        return false;
    const QByteArrayView rest(firstLine.data(), m_scriptText.constData() + m_scriptText.size() - firstLine.data());
    qsizetype length = 0;
    auto call = RecordedEventCall::parseLatin1(rest, &length, nameResolver());
    if (!call)
        call = RecordedEventCall::parseLatin1WithCode(rest, &length);
    if (!call)
        return false;
    const QByteArrayView statement = rest.first(length);
    const int extraLines = lineFeeds(statement) - 1;
    QByteArrayView after = rest.sliced(length);
    // A recording cut off inside its last event is not played: a multi-line
    // call is complete only once a line follows it.
    if (after.isEmpty() && extraLines > 0)
        return false;
    const QByteArrayView endLine = after.first(after.indexOf('\n') + 1);
    const bool endEvent = endLine == "#ENDEVENT\n" || endLine == "#ENDEVENT\r\n" || after == "#ENDEVENT";
    // The event plays at the line where reading line by line would find it
    // complete: its own line for a call on one line, else the line after.
    const int firstLineNum = m_playLineNum;
    const int lastLineNum = firstLineNum + extraLines;
    m_playLineNum = lastLineNum + (extraLines > 0 ? 1 : 0);
    const QLatin1String text(statement.data(), statement.size());
    const auto outcome = call->expressions.isEmpty() ? callParsedEvent(std::move(call), text)
                                                     : callEventWithCode(std::move(*call), text, firstLineNum);
    if (!outcome) {
        m_playLineNum = firstLineNum;
        return false;
    }
    m_scriptPos = (endEvent ? after.data() + (endLine.isEmpty() ? after.size() : endLine.size()) : after.data())
        - m_scriptText.constData();
    // A call on one line that raised is reported like any other statement of
    // one line: the run goes on unless under AUTOTEST.
    if (*outcome == Raised && extraLines > 0)
        reportScriptError(1, QString::fromLatin1(statement.data(), statement.size()));
    m_playLineNum = lastLineNum + (endEvent ? 1 : 0); // the next line read is numbered after it
    return true;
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
