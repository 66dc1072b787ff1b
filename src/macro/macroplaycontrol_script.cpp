// The Python side of the controller: classifying and running script lines.
#include <Python.h>

#include "macroplaycontrol.h"

#include "app/kq8bittext.h"
#include "kqtlogging.h"
#include "macro/macroplayevent.h"
#include "macro/pythonbracketscanner_p.h"
#include "macro/recordedeventcall_p.h"
#include "macro/scriptinterpreter.h"
#include "macro/scriptstatement_p.h"

#include <QFile>

#include <algorithm>

namespace {

const char kEventHeader[] = "#------------------- EVENT ";
const char kEventCall[] = "macroplay.event(";

enum Classification { Complete = 0, Incomplete = 1, NotClassified = 2, SyntaxError = 3, NoInterpreter = 4 };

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

PyObject *toPythonString(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return PyUnicode_FromStringAndSize(utf8.constData(), utf8.size());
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
    QHash<QByteArray, PyObject *> expressions;
};

StatementNames &statementNames()
{
    static StatementNames names;
    return names;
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
        for (PyObject *code : std::as_const(names.expressions))
            Py_DECREF(code);
        names.expressions.clear();
        names.fileName = fileName;
    }
    const QByteArray key = QByteArray::number(expression.column) + ':' + expression.source;
    if (PyObject *known = names.expressions.value(key))
        return ScriptStatement::PyRef(Py_NewRef(known));
    PyObject *code = ScriptStatement::compileExpression(RecordedEventCall::compilableSource(expression), fileName);
    if (code && names.main) // kept only while the interpreter is known to live
        names.expressions.insert(key, Py_NewRef(code));
    return ScriptStatement::PyRef(code);
}

// The namespace script statements run in.
PyObject *mainGlobals()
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

// What a name in a script statement means, if that is a str: the module's
// own names first, then the builtins, as Python looks them up.
std::optional<QString> stringBoundInMain(const QString &name)
{
    PyObject *globals = mainGlobals();
    PyObject *key = toPythonString(name);
    PyObject *value = key ? PyDict_GetItemWithError(globals, key) : nullptr; // borrowed
    if (!value && !PyErr_Occurred())
        value = PyDict_GetItemWithError(PyEval_GetBuiltins(), key);
    Py_XDECREF(key);
    bool ok = false;
    const QString text = value && PyUnicode_CheckExact(value) ? fromPythonString(value, &ok) : QString();
    PyErr_Clear();
    return ok ? std::optional<QString>(text) : std::nullopt;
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

// Counts the script statements running; when the outermost one has returned,
// an end of the run that it did not live to see is forgotten.
class StatementScope
{
public:
    explicit StatementScope(int *depth)
        : m_depth(depth)
    {
        ++*m_depth;
    }
    ~StatementScope()
    {
        if (--*m_depth == 0)
            ScriptStatement::dropRunEnded();
    }
    StatementScope(const StatementScope &) = delete;
    StatementScope &operator=(const StatementScope &) = delete;

private:
    int *m_depth;
};

} // namespace

int macroplayControl::checkPython(const QString &text)
{
    if (!Py_IsInitialized())
        return SyntaxError;
    PyObject *mainModule = PyImport_AddModule("__main__"); // borrowed
    if (!mainModule)
        return SyntaxError;
    PyObject *str = toPythonString(text);
    if (!str) {
        PyErr_Clear();
        return SyntaxError;
    }
    PyObject_SetAttrString(mainModule, "macroplaystr", str);
    Py_DECREF(str);

    // The classifier runs for every script line: compile it once. codeop
    // has code.compile_command without code's imports (traceback, tokenize,
    // re, enum), which cost a third of a host's start.
    static const char classifier[] = "import __main__\n"
                                     "__main__.macroplaystat = 2\n"
                                     "import codeop\n"
                                     "try:\n"
                                     "\tmacroplaytemp = codeop.compile_command(__main__.macroplaystr)\n"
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

macroplayControl::StatementOutcome macroplayControl::runStatement(const QString &statement, int firstLine)
{
    if (!needInterpreter())
        return Ended;
    PyObject *code = compileStatement(statement, firstLine);
    if (!code)
        return takeStatementFailure();
    return runCompiled(code, statement);
}

// What PyRun_SimpleString does, in two steps, so that a caller can learn that
// a statement does not compile before anything of it has run.
PyObject *macroplayControl::compileStatement(const QString &statement, int firstLine)
{
    return ScriptStatement::compile(statement, m_fileName, firstLine);
}

// Tells what a statement raised. Once the run has ended otherwise (a failed
// event, a host that stopped it), what the statement raises on its way out
// is a consequence, not news.
macroplayControl::StatementOutcome macroplayControl::takeStatementFailure()
{
    const ScriptStatement::Failure failure = ScriptStatement::takeFailure();
    if (failure.kind == ScriptStatement::Failure::RunEnded || (m_state != Playing && !m_reachedStop))
        return Ended;
    if (failure.kind == ScriptStatement::Failure::Exited && m_reachedStop && failure.exitedWithSuccess)
        return Ended;
    const QByteArray text = KQ8BitText::fromUnicode(failure.report);
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
    noteFailure(failure.report);
    if (failure.kind == ScriptStatement::Failure::Exited) {
        endPlayback(); // the interpreter never ends the host
        return Ended;
    }
    return Raised;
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
    if (module)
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
        for (PyObject *code : std::as_const(names.expressions))
            Py_DECREF(code);
        names = {};
    }
}

// The call a recorded event statement makes, made directly; takes `function`.
macroplayControl::StatementOutcome macroplayControl::callEventFunction(
    PyObject *function, const RecordedEventCall &call, QAnyStringView statement)
{
    if (function == m_libraryEventFunction) {
        Py_DECREF(function);
        return playLiteralEvent(call, statement);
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
macroplayControl::StatementOutcome macroplayControl::playLiteralEvent(
    const RecordedEventCall &call, QAnyStringView statement)
{
    qCDebug(lcMacroScript).noquote() << "line" << m_playLineNum << "running:" << statement.toString();
    macroplayEvent event(throughCString(call.type));
    for (const auto &[key, value] : call.params)
        event.addParam(key, value);
    StatementScope scope(&m_statementDepth);
    playEvent(&event);
    return Ran;
}

// The recorder's last line, run while no interpreter runs: then no statement
// has run, so macroplay can only be the library's module.
bool macroplayControl::stopWithoutInterpreter(const QString &line)
{
    if (KQScriptInterpreter::isRunning())
        return false;
    // Only the blanks Python itself ignores may follow.
    QStringView code(line);
    while (code.endsWith(QLatin1Char(' ')) || code.endsWith(QLatin1Char('\t')) || code.endsWith(QLatin1Char('\f')))
        code.chop(1);
    if (code != QLatin1String("macroplay.stop()"))
        return false;
    qCDebug(lcMacroScript).noquote() << "line" << m_playLineNum << "running:" << line;
    StatementScope scope(&m_statementDepth);
    stop();
    return true;
}

macroplayControl::StatementOutcome macroplayControl::runCompiled(PyObject *code, const QString &statement)
{
    qCDebug(lcMacroScript).noquote() << "line" << m_playLineNum << "running:" << statement;
    PyObject *globals = mainGlobals();
    PyObject *result = nullptr;
    {
        StatementScope scope(&m_statementDepth);
        result = PyEval_EvalCode(code, globals, globals);
    }
    Py_DECREF(code);
    if (!result)
        return takeStatementFailure();
    Py_DECREF(result);
    return Ran;
}

void macroplayControl::reportScriptError(int number, const QString &code)
{
    const QString text = QStringLiteral("at line #%1 of %2\n%3").arg(m_playLineNum).arg(m_fileName, code);
    const QString title = QStringLiteral("MACROPLAY: Error %1").arg(number);
    reportFailure(title, text, QStringLiteral("%1 [%2]\n").arg(text, code));
    endPlayback();
}

QByteArray macroplayControl::readScriptLine(bool *reread)
{
    *reread = !m_rereadLines.isEmpty();
    if (*reread)
        return m_rereadLines.takeFirst();
    // Lines are read whole, however long: a cut line would break its statement.
    if (m_scriptPos >= m_scriptText.size())
        return QByteArray();
    const qsizetype feed = m_scriptText.indexOf('\n', m_scriptPos);
    const qsizetype end = feed < 0 ? m_scriptText.size() : feed + 1;
    // A view of the script, which stays as it is while the run lasts: the
    // lines a statement keeps for reading again are views too.
    const QByteArray line = QByteArray::fromRawData(m_scriptText.constData() + m_scriptPos, end - m_scriptPos);
    m_scriptPos = end;
    return line;
}

// The interpreter starts for the first line that needs it; a run that
// cannot have one ends, saying why.
bool macroplayControl::needInterpreter()
{
    QString why;
    if (KQScriptInterpreter::instance()->ensureRunning(&why))
        return true;
    if (m_state == Playing) {
        const QString text
            = QStringLiteral("macroplay: cannot run line #%1 of %2: %3").arg(m_playLineNum).arg(m_fileName, why);
        reportFailure(QString(), text, text + QLatin1Char('\n'));
        endPlayback();
    }
    return false;
}

// Guessed lines are only ever taken as "not wrong yet" (incomplete): the
// interpreter has the last word at the next line that is not guessed.
int macroplayControl::classifyLine(const QString &line, bool mayGuess)
{
    if (m_scanner->addLine(line) && mayGuess) {
        m_statementGuessed = true;
        return Incomplete;
    }
    if (!needInterpreter())
        return NoInterpreter;
    return checkPython(statementPending() ? m_statementText + line : line);
}

void macroplayControl::startStatement(const QString &line, const QByteArray &raw, int lineNum, int eventNum)
{
    m_statementText = line + QLatin1Char('\n');
    m_statementLines = { raw };
    m_statementLineNum = lineNum;
    m_statementEventNum = eventNum;
}

void macroplayControl::endStatement()
{
    m_statementText.clear();
    m_statementLines.clear();
    m_statementGuessed = false;
}

void macroplayControl::rereadStatement(const QByteArray &currentLine)
{
    // Nothing is queued while lines are guessed: they come from the file.
    m_rereadLines = m_statementLines;
    if (!currentLine.isNull())
        m_rereadLines.append(currentLine);
    m_playLineNum = m_statementLineNum;
    m_playEventNum = m_statementEventNum;
    endStatement();
}

// An event statement of literals only, called without compiling it: the
// outcome, or nullopt when the statement is not such a call (or
// macroplay.event means nothing in the script) and is left to Python.
std::optional<macroplayControl::StatementOutcome> macroplayControl::callLiteralEvent(const QString &statement)
{
    return callParsedEvent(RecordedEventCall::parse(statement, nameResolver()), statement);
}

std::optional<macroplayControl::StatementOutcome> macroplayControl::callParsedEvent(
    const std::optional<RecordedEventCall> &call, QAnyStringView statement)
{
    if (!call)
        return std::nullopt;
    if (!KQScriptInterpreter::isRunning()) {
        // No statement has run, so macroplay.event is the library's.
        endStatement();
        return playLiteralEvent(*call, statement);
    }
    PyObject *function = eventFunction();
    if (!function)
        return std::nullopt;
    endStatement();
    return callEventFunction(function, *call, statement);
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
        return slot == 0 ? call.type
                         : (slot % 2 ? call.params[(slot - 1) / 2].first : call.params[(slot - 1) / 2].second);
    };
    // What the library's function would do with strings only, done directly.
    if (function == m_libraryEventFunction
        && std::all_of(values.cbegin(), values.cend(), [](const PyRef &v) { return PyUnicode_CheckExact(v.get()); })) {
        bool ok = true;
        for (size_t i = 0; i < values.size() && ok; ++i)
            textAt(call.expressions.at(qsizetype(i)).slot) = fromPythonString(values[i].get(), &ok);
        if (ok)
            return playLiteralEvent(call, statement);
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
    const int extraLines = int(std::count(statement.begin(), statement.end(), '\n')) - 1;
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
    const auto outcome = call->expressions.isEmpty() ? callParsedEvent(call, text)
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

// A recorded event at its "#ENDEVENT" line: one logical line, starting with
// the call, that closed its brackets on the line before. Python finds that
// complete exactly when it compiles, so the compilation that runs it
// classifies it too; and when it is made of literals only, it needs no
// compilation at all.
void macroplayControl::runEventCall(const QByteArray &endLine)
{
    const QString statement = m_statementText;
    const int firstLine = m_statementLineNum + 1;
    if (const auto outcome = callLiteralEvent(statement)) {
        if (*outcome == Raised)
            reportScriptError(1, statement);
        return;
    }
    if (!needInterpreter())
        return;
    PyObject *code = compileStatement(statement, firstLine);
    if (!code) {
        PyErr_Clear();
        rereadStatement(endLine); // let the interpreter find the wrong line
        return;
    }
    endStatement();
    if (runCompiled(code, statement) == Raised)
        reportScriptError(1, statement);
}

// The file ended while a statement was pending: a block that only the end of
// the file closes (a try/finally calling macroplay.stop(), an if, a while)
// runs now; a statement the end of the file cuts off, a recorded event
// without its "#ENDEVENT" line included, is left to the end-of-file report.
void macroplayControl::runPendingAtEndOfFile()
{
    const QString statement = m_statementText;
    const int firstLine = m_statementLineNum + 1;
    endStatement();
    if (statement.startsWith(QLatin1String(kEventCall)) || !needInterpreter())
        return;
    PyObject *code = compileStatement(statement, firstLine);
    if (!code) {
        PyErr_Clear();
        return;
    }
    if (runCompiled(code, statement) == Raised)
        reportScriptError(2, statement);
}

macroplayControl::LineOutcome macroplayControl::parseSomeMorePythonScript()
{
    if (!m_playFile)
        return Executed;
    const int lineNumBefore = m_playLineNum;
    const int eventNumBefore = m_playEventNum;
    bool reread = false;
    const QByteArray original = readScriptLine(&reread);
    if (original.isEmpty()) {
        if (statementPending() && m_statementGuessed) {
            rereadStatement(QByteArray());
            return Gathered;
        }
        if (statementPending()) {
            runPendingAtEndOfFile();
            if (endRunAfterAutotestFailure() || m_state != Playing)
                return Executed;
        }
        const QString text = QStringLiteral("macroplay: FILE ERROR / END OF FILE");
        reportFailure(QString(), text, text + QLatin1Char('\n'));
        endPlayback();
        return Executed;
    }
    if (original.startsWith(kEventHeader)) {
        const QByteArrayView rest = QByteArrayView(original).sliced(qsizetype(sizeof(kEventHeader)) - 1);
        const qsizetype space = rest.indexOf(' ');
        m_playEventNum = rest.first(space < 0 ? rest.size() : space).toInt();
    }
    ++m_playLineNum;
    if (!reread && !statementPending() && original.startsWith(kEventCall) && playEventBlock(original))
        return Executed; // a failure is reported; the run goes on unless under AUTOTEST
    QByteArrayView raw(original);
    if (static_cast<unsigned char>(raw.back()) < 0x20)
        raw.chop(1);
    if (raw.endsWith('\r'))
        raw.chop(1); // a script saved with CRLF line ends
    if (!statementPending() && PythonBracketScanner::isBlankOrComment(raw))
        return Gathered; // a complete statement that does nothing
    const QString line = KQ8BitText::toUnicode(raw);
    const bool mayGuess = !reread;
    LineOutcome ran = Gathered; // a statement this line ends has run

    if (statementPending() && mayGuess && line == QLatin1String("#ENDEVENT") && m_scanner->endsOneLogicalLine()
        && m_statementText.startsWith(QLatin1String(kEventCall))) {
        runEventCall(original);
        return Executed;
    }

    // The same call with this line not its "#ENDEVENT" (a script written by
    // hand): no line can continue a call whose brackets have closed, so it
    // is complete, and this line is read as the start of what follows.
    if (statementPending() && mayGuess && m_scanner->endsOneLogicalLine()
        && m_statementText.startsWith(QLatin1String(kEventCall))) {
        const QString statement = m_statementText;
        if (const auto outcome = callLiteralEvent(statement)) {
            if (*outcome == Raised) {
                reportScriptError(1, statement);
                return Executed;
            }
            if (endRunAfterAutotestFailure() || m_state != Playing)
                return Executed;
            ran = Executed;
        }
    }

    if (statementPending()) {
        const int status = classifyLine(line, mayGuess);
        if (status == NoInterpreter)
            return Executed;
        if (status == Complete && line == QLatin1String("#ENDEVENT")) {
            const QString statement = m_statementText;
            const int firstLine = m_statementLineNum + 1;
            endStatement();
            if (runStatement(statement, firstLine) == Raised)
                reportScriptError(1, statement);
            return Executed;
        }
        if (status == Complete || status == Incomplete) {
            m_statementText += line;
            m_statementText += QLatin1Char('\n');
            m_statementLines.append(original);
            return Gathered;
        }
        if (m_statementGuessed) {
            // Find the line where it first went wrong, as if none had been guessed.
            rereadStatement(original);
            return Gathered;
        }
        const QString statement = m_statementText;
        const int firstLine = m_statementLineNum + 1;
        endStatement();
        if (runStatement(statement, firstLine) == Raised) {
            reportScriptError(2, statement);
            return Executed; // the run has stopped: the line that ended it is not run
        }
        if (endRunAfterAutotestFailure() || m_state != Playing)
            return Executed;
        ran = Executed;
    }

    if (PythonBracketScanner::isBlankOrComment(line))
        return ran; // a complete statement that does nothing
    m_scanner->reset(); // the line starts a statement of its own
    // An event call of literals on one line is complete: it runs as one.
    if (mayGuess && line.startsWith(QLatin1String(kEventCall)) && callLiteralEvent(line + QLatin1Char('\n')))
        return Executed; // a failure is reported; the run goes on unless under AUTOTEST
    if (stopWithoutInterpreter(line))
        return Executed;
    switch (classifyLine(line, mayGuess)) {
    case NoInterpreter:
        return Executed;
    case Complete:
        runStatement(line, m_playLineNum); // a failure is reported; the run goes on unless under AUTOTEST
        return Executed;
    case Incomplete:
        startStatement(line, original, lineNumBefore, eventNumBefore);
        return ran;
    default:
        reportScriptError(3, line);
        return Executed;
    }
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
