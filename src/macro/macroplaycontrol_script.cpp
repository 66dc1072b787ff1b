// The Python side of the controller: classifying and running script lines.
#include <Python.h>

#include "macroplaycontrol.h"

#include "app/kq8bittext.h"
#include "kqtlogging.h"
#include "macro/playerpython_p.h"
#include "macro/pythonbracketscanner_p.h"
#include "macro/scriptinterpreter.h"
#include "macro/scriptstatement_p.h"

#include <cstdio>

namespace {

const char kEventHeader[] = "#------------------- EVENT ";
const char kEventCall[] = "macroplay.event(";

enum Classification { Complete = 0, Incomplete = 1, NotClassified = 2, SyntaxError = 3, NoInterpreter = 4 };

// Most statements are complete. Compiled the way the classifier's first try
// compiles them, they are known complete in one compile, where the
// classifier compiles them twice and sets up warning filters around one of
// those. The classifier's names are left as it would leave them.
bool compilesWhole(PyObject *mainModule, const QString &text)
{
    PyCompilerFlags flags {};
    flags.cf_flags = PyCF_DONT_IMPLY_DEDENT | PyCF_ALLOW_INCOMPLETE_INPUT;
    flags.cf_feature_version = PY_MINOR_VERSION;
    PyObject *code = Py_CompileStringExFlags(text.toUtf8().constData(), "<input>", Py_single_input, &flags, -1);
    if (!code) {
        PyErr_Clear(); // incomplete, or wrong: the classifier tells which
        return false;
    }
    const bool kept = PyObject_SetAttrString(mainModule, "macroplaytemp", code) == 0
        && PyObject_SetAttrString(mainModule, "macroplaystat", Py_False) == 0;
    Py_DECREF(code);
    if (!kept)
        PyErr_Clear();
    return kept;
}

} // namespace

using PlayerPython::mainGlobals;
using PlayerPython::StatementScope;
using PlayerPython::toPythonString;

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
    if (compilesWhole(mainModule, text))
        return Complete;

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

void macroplayControl::reportScriptError(int number, const QString &rawCode)
{
    // The script's own text is shown, but its control characters (an escape
    // sequence in a broken line) must not reach the terminal.
    QString code;
    for (const QChar c : rawCode) {
        if ((c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t')) || c.unicode() == 0x7f)
            code += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            code += c;
    }
    const QString text = QStringLiteral("at line #%1 of %2\n%3").arg(m_playLineNum).arg(m_fileName, code);
    const QString title = QStringLiteral("MACROPLAY: Error %1").arg(number);
    reportFailure(title, text, QStringLiteral("%1 [%2]\n").arg(text, code));
    endPlayback();
}

bool macroplayControl::nextStepIsRecordedEvent() const
{
    if (m_retryEvent)
        return true;
    if (statementPending() || !m_rereadLines.isEmpty())
        return false;
    // Past blank and comment lines (a block's header among them), the next
    // line that runs anything.
    for (qsizetype at = m_scriptPos; at < m_scriptText.size();) {
        const qsizetype feed = m_scriptText.indexOf('\n', at);
        const qsizetype end = feed < 0 ? m_scriptText.size() : feed + 1;
        const QByteArrayView line(m_scriptText.constData() + at, end - at);
        if (!PythonBracketScanner::isBlankOrComment(line.trimmed()))
            return line.startsWith(kEventCall);
        at = end;
    }
    return false;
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
