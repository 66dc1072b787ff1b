// The shortcuts the player takes while reading a script, held against what
// Python itself makes of the same text.
#include <pybind11/embed.h>

#include "macro/pythonbracketscanner_p.h"
#include "macro/recordedeventcall_p.h"

#include <QTest>

namespace py = pybind11;

namespace {

enum Exact { Complete, Incomplete, Wrong };

// The player's own classification: code.compile_command on the text so far.
Exact classify(const QString &text)
{
    try {
        const py::object code = py::module_::import("code").attr("compile_command")(text.toStdString());
        return code.is_none() ? Incomplete : Complete;
    } catch (const py::error_already_set &) {
        return Wrong;
    }
}

bool compiles(const QString &text)
{
    try {
        py::module_::import("builtins").attr("compile")(text.toStdString(), "<string>", "exec");
        return true;
    } catch (const py::error_already_set &) {
        return false;
    }
}

// One character per line: '1' where the scanner vouches for the statement
// being open (the player then skips the interpreter), '0' elsewhere.
QString scan(PythonBracketScanner &scanner, const QStringList &lines)
{
    scanner.reset();
    QString marks;
    for (const QString &line : lines)
        marks += scanner.addLine(line) ? QLatin1Char('1') : QLatin1Char('0');
    return marks;
}

// What Python passes to macroplay.event for `statement`: the type and the
// dictionary's items in order.
py::tuple pythonCall(const QString &statement)
{
    py::list calls;
    py::dict scope;
    scope["calls"] = calls;
    py::exec("class Recorder:\n"
             "    def event(self, type, params):\n"
             "        calls.append((type, list(params.items())))\n"
             "macroplay = Recorder()\n",
        scope);
    py::exec(statement.toStdString(), scope);
    return calls[0].cast<py::tuple>();
}

} // namespace

class tst_ScriptReading : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_python = std::make_unique<py::scoped_interpreter>(); }
    void cleanupTestCase() { m_python.reset(); }
    void scannerFollowsBrackets_data();
    void scannerFollowsBrackets();
    void vouchedLinesNeverHideAnError_data();
    void vouchedLinesNeverHideAnError();
    void blankAndCommentLines_data();
    void blankAndCommentLines();
    void recordedEventForm_data();
    void recordedEventForm();

private:
    std::unique_ptr<py::scoped_interpreter> m_python;
};

void tst_ScriptReading::scannerFollowsBrackets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<bool>("oneLogicalLine");
    QTest::newRow("recorded event") << "macroplay.event('QT', {\n'a'   :'b'\n,'c'   :'d'\n})"
                                    << "1111" << true;
    QTest::newRow("brackets inside strings") << "f('(', \"[\",\n'}'\n)"
                                             << "111" << true;
    QTest::newRow("bracket in a comment") << "f(1, # )\n2)"
                                          << "11" << true;
    QTest::newRow("escaped quote") << "f('it\\'s (',\n1)"
                                   << "11" << true;
    QTest::newRow("comment after the close") << "f(\n1)  # done"
                                             << "11" << true;
    QTest::newRow("code after the close") << "f(\n1) + 2"
                                          << "11" << true;
    QTest::newRow("reopened") << "f(1)(\n2)"
                              << "11" << true;
    QTest::newRow("nothing open") << "x = f(1)"
                                  << "0" << true;
    QTest::newRow("still open") << "f(\n1,"
                                << "11" << false;
    QTest::newRow("two logical lines") << "f(\n1)\n(2,\n3)"
                                       << "1111" << false;
    QTest::newRow("long string") << "f('''a\nb''')"
                                 << "00" << false;
    QTest::newRow("line continuation") << "x = 1 + \\\n2"
                                       << "00" << false;
    QTest::newRow("carriage return inside a line") << "f(\n1)\rg(\n2)" << "100" << false;
    QTest::newRow("unterminated string") << "f('abc,\n1)"
                                         << "00" << false;
    QTest::newRow("mismatched bracket") << "f(1,\n2]\n3)"
                                        << "100" << false;
    QTest::newRow("stray closer") << ")"
                                  << "0" << false;
}

void tst_ScriptReading::scannerFollowsBrackets()
{
    QFETCH(QString, text);
    QFETCH(QString, marks);
    QFETCH(bool, oneLogicalLine);
    PythonBracketScanner scanner;
    QCOMPARE(scan(scanner, text.split(QLatin1Char('\n'))), marks);
    QCOMPARE(scanner.endsOneLogicalLine(), oneLogicalLine);
}

// The player takes a vouched line as "not wrong yet" and lets the interpreter
// judge the statement at the next line it does not vouch for (or at the end
// of the file). That is sound only if a vouched line that Python finds wrong
// leaves the statement wrong at that next line, and if no line that leaves a
// bracket open is ever complete.
void tst_ScriptReading::vouchedLinesNeverHideAnError_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("recorded event") << "macroplay.event('QT', {\n'a'   :'b'\n,'c'   :'d'\n})\n#ENDEVENT";
    QTest::newRow("two literals and two numbers") << "macroplay.event('QT', {\n'a' 'b' : 1 2,\n'c':'d'\n})\n#ENDEVENT";
    QTest::newRow("key without value") << "macroplay.event('QT', {\n'a':'b' 'c'\n,'d'\n})\n#ENDEVENT";
    QTest::newRow("wrong first line") << "f(1 2,\n3)\n#ENDEVENT";
    QTest::newRow("code after the close") << "x = [1,\n2] y\n#ENDEVENT";
    QTest::newRow("wrong after reopening") << "macroplay.event('QT', {\n'a':'b'\n}) + (\n1 2)\n#ENDEVENT";
    QTest::newRow("invalid character") << "f(a $ b,\n1)\n#ENDEVENT";
    QTest::newRow("statement inside a call") << "f(\n  if x\n)\n#ENDEVENT";
    QTest::newRow("colon twice") << "d = {1:\n2:\n3}\n#ENDEVENT";
    QTest::newRow("indented after the close") << "f(\n1)\n  g()\n#ENDEVENT";
    QTest::newRow("return in a lambda") << "f(lambda: (\nreturn 1))\n#ENDEVENT";
    QTest::newRow("two logical lines") << "macroplay.event('QT', {\n})\n(2,\n3)\n#ENDEVENT";
    QTest::newRow("carriage return inside a line") << "macroplay.event('QT', {\n})\rf(\n2)\n#ENDEVENT";
    QTest::newRow("compound statement") << "if f(\n1):\n    g(2,\n3)\n\n";
}

void tst_ScriptReading::vouchedLinesNeverHideAnError()
{
    QFETCH(QString, text);
    const QStringList lines = text.split(QLatin1Char('\n'));
    PythonBracketScanner scanner;
    QString statement;
    QList<Exact> exact;
    QList<bool> vouched;
    QList<bool> openAfter;
    for (const QString &line : lines) {
        vouched << scanner.addLine(line);
        statement += line;
        exact << classify(statement);
        statement += QLatin1Char('\n');
        PythonBracketScanner probe = scanner; // an empty line tells whether a bracket is still open
        openAfter << probe.addLine(QString());
    }
    for (int i = 0; i < lines.size(); ++i) {
        if (!vouched.at(i))
            continue;
        if (openAfter.at(i))
            QVERIFY2(exact.at(i) != Complete, qPrintable(QStringLiteral("complete at line %1").arg(i + 1)));
        if (exact.at(i) != Wrong)
            continue;
        int judged = i + 1;
        while (judged < lines.size() && vouched.at(judged))
            ++judged;
        if (judged < lines.size())
            QVERIFY2(exact.at(judged) == Wrong,
                qPrintable(QStringLiteral("wrong at line %1, not at line %2").arg(i + 1).arg(judged + 1)));
    }

    // At its "#ENDEVENT" line the player runs an event call that is one
    // logical line by compiling it: Python must find it complete exactly
    // when it compiles.
    if (lines.size() < 3 || lines.last() != QLatin1String("#ENDEVENT"))
        return;
    PythonBracketScanner event;
    for (const QString &line : lines.mid(0, lines.size() - 1))
        event.addLine(line);
    const QString gathered = statement.left(statement.size() - int(sizeof("#ENDEVENT")));
    if (event.endsOneLogicalLine() && gathered.startsWith(QLatin1String("macroplay.event("))) {
        QVERIFY(exact.last() != Incomplete);
        QCOMPARE(exact.last() == Complete, compiles(gathered));
    }
}

void tst_ScriptReading::blankAndCommentLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("blankOrComment");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("blanks") << " \t " << true;
    QTest::newRow("event header") << "#------------------- EVENT 00000001 -------------------" << true;
    QTest::newRow("indented comment") << "    # note" << true;
    QTest::newRow("code") << "x = 1  # note" << false;
    QTest::newRow("other white space") << "\u00a0" << false;
}

void tst_ScriptReading::blankAndCommentLines()
{
    QFETCH(QString, line);
    QFETCH(bool, blankOrComment);
    QCOMPARE(PythonBracketScanner::isBlankOrComment(line), blankOrComment);
    // Where the player skips the interpreter, Python agrees: a complete no-op.
    if (blankOrComment)
        QCOMPARE(classify(line), Complete);
}

void tst_ScriptReading::recordedEventForm_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("taken");
    const QString recorded = QStringLiteral("macroplay.event('QT', {\n"
                                            "'button'            :'LeftButton'\n"
                                            ",'delay'            :'7'\n"
                                            ",'object'           :'[1]kqtHostWindow:HostWindow/[1]:QMenuBar'\n"
                                            "})\n");
    QTest::newRow("as recorded") << recorded << true;
    QTest::newRow("no parameters") << "macroplay.event('QT', {\n})\n" << true;
    QTest::newRow("spaces and tabs") << "macroplay.event( 'QT' ,{ \n\t'a' : 'b' \n , 'c':''\n}) \n" << true;
    QTest::newRow("key given twice") << "macroplay.event('QT', {\n'a':'1'\n,'b':'2'\n,'a':'3'\n})\n" << true;
    QTest::newRow("brackets and hash in values") << "macroplay.event('QT', {\n'text':'a (b] #c'\n})\n" << true;
    QTest::newRow("non-ASCII") << QStringLiteral("macroplay.event('QT', {\n'text':'caf\u00e9 \u30c6'\n})\n") << true;
    QTest::newRow("escape in a value") << "macroplay.event('QT', {\n'path':'C:\\\\new\\\\table.pcb'\n})\n" << false;
    QTest::newRow("escape in the type") << "macroplay.event('Q\\x54', {\n})\n" << false;
    QTest::newRow("double quotes") << "macroplay.event('QT', {\n\"a\":\"b\"\n})\n" << false;
    QTest::newRow("trailing comma") << "macroplay.event('QT', {\n'a':'b',\n})\n" << false;
    QTest::newRow("two literals") << "macroplay.event('QT', {\n'a':'b' 'c'\n})\n" << false;
    QTest::newRow("comma missing") << "macroplay.event('QT', {\n'a':'b'\n'c':'d'\n})\n" << false;
    QTest::newRow("more after the call") << "macroplay.event('QT', {\n'a':'b'\n}) or 1\n" << false;
    QTest::newRow("other function") << "macroplay.events('QT', {\n'a':'b'\n})\n" << false;
    QTest::newRow("indented") << " macroplay.event('QT', {\n})\n" << false;
    QTest::newRow("no final line feed") << "macroplay.event('QT', {\n})" << false;
}

void tst_ScriptReading::recordedEventForm()
{
    QFETCH(QString, statement);
    QFETCH(bool, taken);
    const std::optional<RecordedEventCall> call = RecordedEventCall::parse(statement);
    QCOMPARE(call.has_value(), taken);
    if (!taken)
        return;
    // Read directly, it means what it means to Python: the player builds a
    // dictionary from the pairs in order, as the literal does.
    py::dict params;
    for (const auto &[key, value] : call->params)
        params[py::str(key.toStdString())] = py::str(value.toStdString());
    const py::tuple expected = pythonCall(statement);
    QCOMPARE(QString::fromStdString(expected[0].cast<std::string>()), call->type);
    QVERIFY(py::list(params.attr("items")()).equal(expected[1]));
}

QTEST_APPLESS_MAIN(tst_ScriptReading)
#include "tst_scriptreading.moc"
