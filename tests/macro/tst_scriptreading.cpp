// The shortcuts the player takes while reading a script, held against what
// Python itself makes of the same text.
#include "scriptreadingoracle.h"

#include <QTest>

namespace py = pybind11;

namespace {

using namespace ScriptReadingOracle;

// One character per line: '1' where the scanner vouches for the statement
// being open (the player then skips the interpreter), '0' elsewhere.
QString scan(PythonBracketScanner &scanner, const QStringList &lines)
{
    // Clears whatever an earlier scan left open, so the marks depend only on these lines.
    scanner.reset();
    QString marks;
    for (const QString &line : lines)
        marks += scanner.addLine(line) ? QLatin1Char('1') : QLatin1Char('0');
    // One mark per line in order; for example "f(\n1)" split on line feeds gives two lines and, as
    // the first data row shows, "11".
    return marks;
}

// The player reads a Latin-1 script's event calls from its bytes: that
// reading must take exactly what the reading of decoded text takes.
void compareLatin1Reading(const QString &statement, const RecordedEventCall::NameResolver &names = {})
{
    // toLatin1() is lossy for characters above U+00FF, so the round trip on the next line tells
    // Latin-1 text from the rest.
    const QByteArray latin1 = statement.toLatin1();
    // A character such as U+30C6 does not survive the round trip, so that statement is skipped
    // here while parse() is still checked by the caller.
    if (QString::fromLatin1(latin1) != statement)
        return; // not Latin-1 text
    // Parsed once from the decoded text; both byte forms below must match this reading.
    const auto fromText = RecordedEventCall::parse(statement, names);
    // Saved with CRLF line ends, which the player reads line by line as line
    // feeds, the script means the same.
    for (const QByteArray &bytes : { latin1, QByteArray(latin1).replace("\n", "\r\n") }) {
        // Starts at -1 so that, when the call is taken, a length never written fails the
        // comparison with the byte count.
        qsizetype length = -1;
        const auto fromBytes = RecordedEventCall::parseLatin1(bytes, &length, names);
        // Both readings must agree on whether the statement is taken at all.
        QCOMPARE(fromBytes.has_value(), fromText.has_value());
        // Nothing to compare when the text reading refuses it, and the CRLF form then needs no
        // separate check.
        if (!fromText)
            return;
        QCOMPARE(fromBytes->type, fromText->type);
        // The parameters are compared as a whole list, so order and repeated keys must match too.
        QCOMPARE(fromBytes->params, fromText->params);
        // The byte reading must consume the whole statement with its final line end: each "\n"
        // that becomes "\r\n" adds one byte, and length must grow by the same amount.
        QCOMPARE(length, bytes.size());
    }
}

} // namespace

// Each slot holds a QTest case; the _data slots feed rows to the slot of the same name.
class tst_ScriptReading : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // pybind11's embedded interpreter is started once before any case, since py::dict and py::exec
    // below need it.
    void initTestCase() { py::initialize_interpreter(); }
    // Finalized once after the last case.
    void cleanupTestCase() { py::finalize_interpreter(); }
    void scannerFollowsBrackets_data();
    void scannerFollowsBrackets();
    void vouchedLinesNeverHideAnError_data();
    void vouchedLinesNeverHideAnError();
    void blankAndCommentLines_data();
    void blankAndCommentLines();
    void recordedEventForm_data();
    void recordedEventForm();
    void namesBoundToStrings_data();
    void namesBoundToStrings();
    void latin1CallEndsItsLine_data();
    void latin1CallEndsItsLine();
    void expressionsInEventCalls_data();
    void expressionsInEventCalls();
};

// text is split on line feeds only; marks holds one '1' or '0' per resulting line, and
// oneLogicalLine is what the scanner reports after the last line.
void tst_ScriptReading::scannerFollowsBrackets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<bool>("oneLogicalLine");
    // Every line of a bracketed statement is marked, the closing "})" line too, and the four lines
    // make one logical line.
    QTest::newRow("recorded event") << "macroplay.event('QT', {\n'a'   :'b'\n,'c'   :'d'\n})"
                                    << "1111" << true;
    // Brackets inside quotes do not count, so only the real "(" and ")" open and close the call.
    QTest::newRow("brackets inside strings") << "f('(', \"[\",\n'}'\n)"
                                             << "111" << true;
    // After "#" the ")" is part of the comment; the call closes only on the second line.
    QTest::newRow("bracket in a comment") << "f(1, # )\n2)"
                                          << "11" << true;
    // The escaped quote does not end the string, so the "(" after it stays inside it.
    QTest::newRow("escaped quote") << "f('it\\'s (',\n1)"
                                   << "11" << true;
    QTest::newRow("comment after the close") << "f(\n1)  # done"
                                             << "11" << true;
    QTest::newRow("code after the close") << "f(\n1) + 2"
                                          << "11" << true;
    // "f(1)(" closes and then reopens on one line; the line is still marked.
    QTest::newRow("reopened") << "f(1)(\n2)"
                              << "11" << true;
    // No bracket is left open, so the line is not marked, yet it is a whole logical line.
    QTest::newRow("nothing open") << "x = f(1)"
                                  << "0" << true;
    // Lines are marked while the bracket stays open, but the text ends before it closes.
    QTest::newRow("still open") << "f(\n1,"
                                << "11" << false;
    // Each line is marked, but the text holds two statements, so it is not one logical line.
    QTest::newRow("two logical lines") << "f(\n1)\n(2,\n3)"
                                       << "1111" << false;
    // A triple-quoted string spanning lines is not vouched for on either line.
    QTest::newRow("long string") << "f('''a\nb''')"
                                 << "00" << false;
    // A backslash continuation is not vouched for either.
    QTest::newRow("line continuation") << "x = 1 + \\\n2"
                                       << "00" << false;
    // Splitting on "\n" leaves "f(", "1)\rg(" and "2)"; only the first line is marked, and nothing
    // from the line holding "\r" onward.
    QTest::newRow("carriage return inside a line") << "f(\n1)\rg(\n2)"
                                                   << "100" << false;
    // The "\r" sits inside a comment, and neither line is vouched for.
    QTest::newRow("carriage return in a comment") << "f(1, # c\r2)\n3)"
                                                  << "00" << false;
    QTest::newRow("unterminated string") << "f('abc,\n1)"
                                         << "00" << false;
    // The "]" cannot close "(", so marking stops at the line holding it.
    QTest::newRow("mismatched bracket") << "f(1,\n2]\n3)"
                                        << "100" << false;
    // A closer with nothing open is neither marked nor one logical line.
    QTest::newRow("stray closer") << ")"
                                  << "0" << false;
}

void tst_ScriptReading::scannerFollowsBrackets()
{
    QFETCH(QString, text);
    QFETCH(QString, marks);
    QFETCH(bool, oneLogicalLine);
    PythonBracketScanner scanner;
    // "\r" is not a split point here, so it stays inside the lines the scanner sees.
    QCOMPARE(scan(scanner, text.split(QLatin1Char('\n'))), marks);
    // Asked only after every line has been added.
    QCOMPARE(scanner.endsOneLogicalLine(), oneLogicalLine);
}

// Broken and sound statements, the promises of brokenPromise() checked on each.
void tst_ScriptReading::vouchedLinesNeverHideAnError_data()
{
    // Every text but the last ends with a "#ENDEVENT" comment line; each either is a broken
    // statement or is sound, with vouched lines in it.
    QTest::addColumn<QString>("text");
    QTest::newRow("recorded event") << "macroplay.event('QT', {\n'a'   :'b'\n,'c'   :'d'\n})\n#ENDEVENT";
    // "'a' 'b'" is two literals joined, while "1 2" puts two numbers side by side.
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
    QTest::newRow("carriage return in a comment") << "f(1, # c\r2)\n#ENDEVENT";
    // Ends with two empty lines instead of a comment line, after the indented body of the if.
    QTest::newRow("compound statement") << "if f(\n1):\n    g(2,\n3)\n\n";
}

void tst_ScriptReading::vouchedLinesNeverHideAnError()
{
    QFETCH(QString, text);
    // brokenPromise() returns an empty string when no promise is broken; otherwise its text
    // becomes the failure message.
    const QString broken = brokenPromise(text.split(QLatin1Char('\n')));
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
}

void tst_ScriptReading::blankAndCommentLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("blankOrComment");
    // A line counts when it is empty, holds only spaces and tabs, or holds a comment after them.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("blanks") << " \t " << true;
    // The recorder's event header line is a plain comment.
    QTest::newRow("event header") << "#------------------- EVENT 00000001 -------------------" << true;
    QTest::newRow("indented comment") << "    # note" << true;
    // A trailing comment does not make a line of code a comment line.
    QTest::newRow("code") << "x = 1  # note" << false;
    // A no-break space is not taken as blank, even though Unicode counts it as white space.
    QTest::newRow("other white space") << "\u00a0" << false;
    // Python ends a line at this carriage return, so "x = 1" after it would be code.
    QTest::newRow("carriage return in the comment") << "# note\rx = 1" << false;
    // The explicit length keeps the embedded NUL, at which the literal would otherwise end.
    QTest::newRow("NUL in the comment") << QString::fromLatin1("# no\0te", 8) << false;
}

void tst_ScriptReading::blankAndCommentLines()
{
    QFETCH(QString, line);
    QFETCH(bool, blankOrComment);
    // The scanner's answer must match the expected column for each row.
    QCOMPARE(PythonBracketScanner::isBlankOrComment(line), blankOrComment);
    // Where the player skips the interpreter, Python agrees: a complete no-op.
    if (blankOrComment)
        QCOMPARE(classify(line), Complete);
}

// taken says whether RecordedEventCall::parse() accepts the statement without a name resolver.
void tst_ScriptReading::recordedEventForm_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("taken");
    // The recorder's layout: the type and "{" on the first line, one pair per line with the comma
    // leading from the second pair on, "})" alone, and a final line feed.
    const QString recorded = QStringLiteral("macroplay.event('QT', {\n"
                                            "'button'            :'LeftButton'\n"
                                            ",'delay'            :'7'\n"
                                            ",'object'           :'[1]kqtHostWindow:HostWindow/[1]:QMenuBar'\n"
                                            "})\n");
    QTest::newRow("as recorded") << recorded << true;
    QTest::newRow("no parameters") << "macroplay.event('QT', {\n})\n" << true;
    QTest::newRow("spaces and tabs") << "macroplay.event( 'QT' ,{ \n\t'a' : 'b' \n , 'c':''\n}) \n" << true;
    // A repeated key is still taken.
    QTest::newRow("key given twice") << "macroplay.event('QT', {\n'a':'1'\n,'b':'2'\n,'a':'3'\n})\n" << true;
    QTest::newRow("brackets and hash in values") << "macroplay.event('QT', {\n'text':'a (b] #c'\n})\n" << true;
    QTest::newRow("non-ASCII") << QStringLiteral("macroplay.event('QT', {\n'text':'caf\u00e9 \u30c6'\n})\n") << true;
    // The C++ escapes leave "\\" in the script, a Python escaped backslash.
    QTest::newRow("escape in a value") << "macroplay.event('QT', {\n'path':'C:\\\\new\\\\table.pcb'\n})\n" << true;
    QTest::newRow("escape in the type") << "macroplay.event('Q\\x54', {\n})\n" << true;
    QTest::newRow("every shared escape")
        << "macroplay.event('QT', {\n'e':'\\a\\b\\f\\n\\r\\t\\v\\'\\\"\\0\\101\\x41\\u00e9\\U0001F600'\n})\n"
        << true;
    // Long literals and paddings, with what stops a plain literal at every
    // distance from its start.
    QTest::newRow("long padding") << "macroplay.event('QT', {\n'a'                              :'b'\n})\n" << true;
    // Near the recorder's own layout of a pair, which is read in one pass:
    // anything after a value other than the comma or brace must be read too.
    QTest::newRow("pair, empty key and value") << "macroplay.event('QT', {\n'':''\n,'b':'c'\n})\n" << true;
    QTest::newRow("pair, value joined to a literal") << "macroplay.event('QT', {\n'a'  :'b''c'\n})\n" << true;
    QTest::newRow("pair, value on the next line joined") << "macroplay.event('QT', {\n'a'  :'b'\n'c'\n,'d':'e'\n})\n"
                                                         << true;
    QTest::newRow("pair, value added to") << "macroplay.event('QT', {\n'a'  :'b'+'c'\n})\n" << true;
    QTest::newRow("pair, comment after the value") << "macroplay.event('QT', {\n'a'  :'b' # c\n,'d':'e'\n})\n" << true;
    QTest::newRow("pair, key joined to a literal") << "macroplay.event('QT', {\n'a' 'b' :'c'\n})\n" << true;
    QTest::newRow("pair, triple quotes after the colon") << "macroplay.event('QT', {\n'a':'''b'''\n})\n" << false;
    // at x's are put before the inserted text, so it falls at that offset in the value, including
    // neighbouring offsets such as 8 and 9 or 15 to 17.
    for (int at : { 1, 8, 9, 15, 16, 17, 30 }) {
        const QString before(at, QLatin1Char('x'));
        // Each row pads the value, puts the text under test there and adds a long tail after it.
        const auto row = [&](const char *what, const QString &inside, bool taken) {
            const QString statement
                = QStringLiteral("macroplay.event('QT', {\n'a':'%1%2[1]kqtHostWindow:HostWindow'\n})\n")
                      .arg(before, inside);
            // The row name gives the case and offset, for example "tab at 16 of a long literal".
            QTest::addRow("%s at %d of a long literal", what, at) << statement << taken;
        };
        // Escapes, tabs and Latin-1 letters are taken at every offset.
        row("escape", QStringLiteral("\\t"), true);
        row("tab", QStringLiteral("\t"), true);
        row("Latin-1 letter", QStringLiteral("\u00e9"), true);
        // Raw control characters and DEL are refused at every offset.
        row("control character", QStringLiteral("\x01"), false);
        row("DEL", QStringLiteral("\x7f"), false);
    }
    QTest::newRow("double quotes") << "macroplay.event('QT', {\n\"a\":\"b'c\"\n})\n" << true;
    // u and U prefixes are taken, unlike the r, f and b prefixes further down.
    QTest::newRow("u prefix") << "macroplay.event(u'QT', {\nU'a':u\"b\"\n})\n" << true;
    // One trailing comma inside the braces and one after them are taken; two in a row are not.
    QTest::newRow("trailing commas") << "macroplay.event('QT', {\n'a':'b',\n},)\n" << true;
    QTest::newRow("two literals") << "macroplay.event('QT', {\n'a':'b' \"c\"\n'd'\n})\n" << true;
    // The whole call on one line, followed by a comment, is taken too.
    QTest::newRow("one line with a comment") << "macroplay.event(\"QT\", {\"a\": \"b\", \"c\": \"\"})  # x\n" << true;
    QTest::newRow("comments inside") << "macroplay.event('QT', { # open\n'a':'b' # 'c':'d'\n})\n" << true;
    QTest::newRow("unknown escape") << "macroplay.event('QT', {\n'a':'\\d'\n})\n" << false;
    QTest::newRow("named character") << "macroplay.event('QT', {\n'a':'\\N{DASH}'\n})\n" << false;
    QTest::newRow("short hex escape") << "macroplay.event('QT', {\n'a':'\\x4'\n})\n" << false;
    QTest::newRow("lone surrogate") << "macroplay.event('QT', {\n'a':'\\ud800'\n})\n" << false;
    QTest::newRow("octal beyond a byte") << "macroplay.event('QT', {\n'a':'\\777'\n})\n" << false;
    QTest::newRow("line joined in a literal") << "macroplay.event('QT', {\n'a':'b\\\nc'\n})\n" << false;
    QTest::newRow("raw literal") << "macroplay.event('QT', {\n'a':r'b'\n})\n" << false;
    QTest::newRow("formatted literal") << "macroplay.event('QT', {\n'a':f'b'\n})\n" << false;
    QTest::newRow("byte literal") << "macroplay.event('QT', {\n'a':b'b'\n})\n" << false;
    // Triple quotes are refused as the value, as in the row after the colon above.
    QTest::newRow("triple quotes") << "macroplay.event('QT', {\n'a':\'\'\'b\'\'\'\n})\n" << false;
    QTest::newRow("a name") << "macroplay.event('QT', {\n'a':b\n})\n" << false;
    QTest::newRow("two trailing commas") << "macroplay.event('QT', {\n'a':'b',,\n})\n" << false;
    // A backslash continuation between the arguments is refused, as is one inside a literal.
    QTest::newRow("line joined outside") << "macroplay.event('QT', \\\n{\n})\n" << false;
    QTest::newRow("comma missing") << "macroplay.event('QT', {\n'a':'b'\n'c':'d'\n})\n" << false;
    QTest::newRow("more after the call") << "macroplay.event('QT', {\n'a':'b'\n}) or 1\n" << false;
    QTest::newRow("other function") << "macroplay.events('QT', {\n'a':'b'\n})\n" << false;
    // A leading space is refused.
    QTest::newRow("indented") << " macroplay.event('QT', {\n})\n" << false;
    // The explicit length of 33 keeps the NUL inside the comment.
    QTest::newRow("NUL in a comment") << QString::fromLatin1("macroplay.event('QT', { # a\0b\n})\n", 33) << false;
    // Without the final line feed the statement is not taken.
    QTest::newRow("no final line feed") << "macroplay.event('QT', {\n})" << false;
}

void tst_ScriptReading::recordedEventForm()
{
    QFETCH(QString, statement);
    QFETCH(bool, taken);
    // Acceptance must match the taken column.
    QCOMPARE(RecordedEventCall::parse(statement).has_value(), taken);
    // The Latin-1 byte reading must agree with the text reading.
    compareLatin1Reading(statement);
    // An empty result means no mismatch was found; otherwise its text is reported as the failure.
    const QString mismatch = eventFormMismatch(statement);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void tst_ScriptReading::namesBoundToStrings_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("taken");
    // type and params are put in as written, so quoting is up to each row; "QT" unquoted is a
    // name.
    const auto event = [](const char *type, const char *params) {
        return QStringLiteral("macroplay.event(%1, {\n%2\n})\n").arg(QLatin1String(type), QLatin1String(params));
    };
    // The type is given as the name QT, which the test binds to the str "QT".
    QTest::newRow("type") << event("QT", "'a':'b'") << true;
    QTest::newRow("value") << event("'QT'", "'object':MAIN") << true;
    QTest::newRow("key") << event("'QT'", "MAIN:'v'") << true;
    QTest::newRow("joined with +") << event("'QT'", "'object':MAIN + '/[1]b:QPushButton'") << true;
    // Literals side by side are joined first, and the + chain then adds a name and another
    // literal.
    QTest::newRow("literals side by side, then +") << event("'Q' 'T'", "'a':'x' \"y\" + MAIN +'z'") << true;
    QTest::newRow("names only") << event("QT + QT", "'a':MAIN+MAIN") << true;
    // A name inside a comment is never looked up.
    QTest::newRow("in a comment") << event("'QT'", "'a':MAIN # + UNBOUND") << true;
    QTest::newRow("unbound") << event("'QT'", "'a':UNBOUND") << false;
    // COUNT is bound to the int 3, not a str.
    QTest::newRow("bound to an int") << event("'QT'", "'a':COUNT") << false;
    // SPECIAL is an instance of a str subclass, and it is refused even with no + applied to it.
    QTest::newRow("bound to a str subclass") << event("'QT'", "'a':SPECIAL") << false;
    // None is a keyword, not a name.
    QTest::newRow("keyword") << event("'QT'", "'a':None") << false;
    QTest::newRow("attribute") << event("'QT'", "'a':MAIN.upper()") << false;
    QTest::newRow("subscript") << event("'QT'", "'a':MAIN[1:]") << false;
    QTest::newRow("call") << event("'QT'", "'a':str(MAIN)") << false;
    QTest::newRow("unary plus") << event("'QT'", "'a':+MAIN") << false;
    // A trailing + with nothing after it is refused.
    QTest::newRow("+ with nothing after") << event("'QT'", "'a':MAIN +") << false;
    QTest::newRow("a literal after a name") << event("'QT'", "'a':MAIN 'x'") << false;
    QTest::newRow("other operator") << event("'QT'", "'a':MAIN * 2") << false;
    QTest::newRow("prefix of a raw literal") << event("'QT'", "'a':r'x'") << false;
    // "2MAIN" does not begin like a name.
    QTest::newRow("digit first") << event("'QT'", "'a':2MAIN") << false;
}

// A name counts for the str it is bound to, as Python would read it;
// anything else bound, or nothing, leaves the statement to Python.
void tst_ScriptReading::namesBoundToStrings()
{
    QFETCH(QString, statement);
    QFETCH(bool, taken);
    py::dict names;
    // names serves as the globals, so the class defined here can be fetched from it by name.
    py::exec("class Special(str):\n    def __add__(self, other): return 'special'\n", names);
    names["QT"] = "QT";
    names["MAIN"] = "[1]w:QWidget";
    names["COUNT"] = 3;
    // Calling the class object makes the instance bound to SPECIAL.
    names["SPECIAL"] = names["Special"]("x");
    // stringsIn() turns the dict into the resolver through which parse() looks up names.
    QCOMPARE(RecordedEventCall::parse(statement, stringsIn(names)).has_value(), taken);
    // Every row either uses a name or is refused anyway, so without a resolver none is taken.
    QVERIFY(!RecordedEventCall::parse(statement)); // nothing is bound without a resolver
    // The byte reading gets the same resolver and must take the same statements.
    compareLatin1Reading(statement, stringsIn(names));
    // The dict itself goes to the Python comparison.
    const QString mismatch = eventFormMismatch(statement, names);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void tst_ScriptReading::latin1CallEndsItsLine_data()
{
    QTest::addColumn<QByteArray>("text");
    // length is the number of bytes the call must consume, and value is its first parameter's
    // value.
    QTest::addColumn<int>("length"); // -1: not taken
    QTest::addColumn<QString>("value");
    const QByteArray call = "macroplay.event('QT', {\n'a':'b'\n})\n";
    // Exactly the call is consumed; the "#ENDEVENT\n" line after it is left unread.
    QTest::newRow("the next line is not read") << call + "#ENDEVENT\n" << int(call.size()) << "b";
    // 38 = the 32-byte call, "  # c" and the line feed, leaving "x = 1\n" unread.
    QTest::newRow("comment after the close")
        << QByteArray("macroplay.event('QT', {'a':'b'})  # c\nx = 1\n") << 38 << "b";
    // Byte 0xE9 is read as U+00E9; 36 = the 35 bytes through ")" plus the line feed.
    QTest::newRow("a Latin-1 byte") << QByteArray("macroplay.event('QT', {'a':'caf\xe9'})\n") << 36
                                    << QStringLiteral("caf\u00e9");
    // A CRLF line end is a line end, as it is to the player reading line by
    // line; Python ends a line at any other carriage return, even in a comment.
    QTest::newRow("CRLF after a comment") << QByteArray("macroplay.event('QT', {'a':'b'})  # c\r\n") << 39 << "b";
    // 42 = 25 bytes for the first line with its "\r\n", 13 for the pair line and 4 for "})\r\n".
    QTest::newRow("CRLF line ends") << QByteArray("macroplay.event('QT', {\r\n'a'    :'b'\r\n})\r\n#ENDEVENT\r\n") << 42
                                    << "b";
    // A lone carriage return in the comment ends Python's line there, so the call is not taken.
    QTest::newRow("carriage return in a comment")
        << QByteArray("macroplay.event('QT', {'a':'b'})  # c\rd\n") << -1 << "";
    // A lone carriage return between tokens is refused as well.
    QTest::newRow("carriage return between strings") << QByteArray("macroplay.event('QT', {\r'a':'b'})\n") << -1 << "";
    QTest::newRow("no line feed") << QByteArray("macroplay.event('QT', {})") << -1 << "";
    // A backslash joins the next line onto the call, so the call no longer ends its logical line.
    QTest::newRow("joined to the next line") << QByteArray("macroplay.event('QT', {}) \\\n+ 1\n") << -1 << "";
}

// The player reads an event call straight from the script when it ends its
// logical line, and leaves every other line to be read as it comes.
void tst_ScriptReading::latin1CallEndsItsLine()
{
    QFETCH(QByteArray, text);
    QFETCH(int, length);
    QFETCH(QString, value);
    // Starts at -1; it is compared only when the call is taken.
    qsizetype read = -1;
    const auto call = RecordedEventCall::parseLatin1(text, &read);
    // A call is taken exactly in the rows that give a length of 0 or more.
    QCOMPARE(call.has_value(), length >= 0);
    if (!call)
        return;
    QCOMPARE(read, qsizetype(length));
    // value(0) yields a default item for an empty list instead of failing, so only the first
    // parameter's value is compared.
    QCOMPARE(call->params.value(0).value, value);
}

void tst_ScriptReading::expressionsInEventCalls_data()
{
    QTest::addColumn<QString>("statement");
    // expressions counts the parts kept as code, and -1 means the statement is refused.
    QTest::addColumn<int>("expressions"); // -1: not taken
    const auto event = [](const char *type, const char *params) {
        return QStringLiteral("macroplay.event(%1, {\n%2\n})\n").arg(QLatin1String(type), QLatin1String(params));
    };
    QTest::newRow("literals only") << event("'QT'", "'a':'b'") << 0;
    // The call in the type is one expression.
    QTest::newRow("a call in the type") << event("str('QT')", "'a':'b'") << 1;
    // The type name, the key name and the whole value "MAIN + '/x'" make three expressions.
    QTest::newRow("names") << event("QT", "K:MAIN + '/x'") << 3;
    QTest::newRow("subscript and attribute") << event("'QT'", "'a':d['k'].upper(), 'b':x[1:2]") << 2;
    // Brackets, commas and a triple-quoted string inside quotes do not end the value early.
    QTest::newRow("brackets in strings") << event("'QT'", "'a':f(')}', \"{\", '''],'''), 'b':'c'") << 1;
    // A raw byte literal and an f-string with "}}" are read through to the end of the value.
    QTest::newRow("prefixed strings") << event("'QT'", "'a':rb'\\\\d'.decode() + f\"{x}}}\"") << 1;
    QTest::newRow("conditional") << event("'QT'", "'a':'x' if y else 'z'") << 1;
    QTest::newRow("lambda") << event("'QT'", "'a':lambda: 1") << 1;
    QTest::newRow("dictionary inside") << event("'QT'", "'a':{'k': 'v'}['k']") << 1;
    // An expression can run over several lines inside the braces.
    QTest::newRow("expression on its own lines") << event("'QT'", "'a':f(\n  1,\n  2)") << 1;
    // Characters in a trailing comment do not split the value.
    QTest::newRow("comment after an expression") << event("'QT'", "'a':f()  # : , }") << 1;
    QTest::newRow("comprehension") << QStringLiteral("macroplay.event('QT', {k: 'v' for k in x})\n") << -1;
    QTest::newRow("walrus") << event("'QT'", "'a':y := 'v'") << -1;
    QTest::newRow("unpacking") << event("'QT'", "**d") << -1;
    QTest::newRow("keyword argument") << QStringLiteral("macroplay.event(type='QT', params={})\n") << -1;
    QTest::newRow("dictionary by name") << QStringLiteral("macroplay.event('QT', d)\n") << -1;
    // A key with no value before the comma is refused.
    QTest::newRow("empty value") << event("'QT'", "'a': ,") << -1;
    QTest::newRow("unclosed string") << event("'QT'", "'a':f('x)") << -1;
    QTest::newRow("stray bracket") << event("'QT'", "'a':f())") << -1;
    // Latin-1 and control bytes are allowed inside an expression, unlike in a plain literal.
    QTest::newRow("Latin-1 and a control character in an expression") << event("'QT'", "'\xe9':f('caf\xe9\x07')") << 1;
    // The second line's comma comes before 'a' has a value.
    QTest::newRow("comma in a key") << event("'QT'", "'a'\n,'b':'7'") << -1;
    // A backslash continuation inside an expression is taken, unlike the literal-only rows in
    // recordedEventForm.
    QTest::newRow("lines joined in an expression") << event("'QT'", "'a':f(1) + \\\n  g(2)") << 1;
    // A backslash that does not end its line is refused.
    QTest::newRow("backslash not ending a line") << event("'QT'", "'a':'7'\\, 'b':'c'") << -1;
}

// Strings given by code are kept as expressions, which must mean what the
// same text means within the whole statement; what cannot be read so is
// left to Python.
void tst_ScriptReading::expressionsInEventCalls()
{
    QFETCH(QString, statement);
    QFETCH(int, expressions);
    qsizetype length = 0;
    // The statement is read from its Latin-1 bytes; the consumed length is not checked here.
    const auto call = RecordedEventCall::parseLatin1WithCode(statement.toLatin1(), &length);
    QCOMPARE(call.has_value(), expressions >= 0);
    // The count is compared only when the call is taken.
    if (call)
        QCOMPARE(call->expressions.size(), qsizetype(expressions));
    // An empty result means each kept expression matched Python's reading of the same text.
    const QString mismatch = codeFormMismatch(statement);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

// Runs the cases without creating a QApplication, which no case here uses.
QTEST_APPLESS_MAIN(tst_ScriptReading)
#include "tst_scriptreading.moc"
