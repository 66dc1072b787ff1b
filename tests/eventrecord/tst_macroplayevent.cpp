// SPDX-License-Identifier: BSD-3-Clause
#include <pybind11/embed.h>

#include "app/kq8bittext.h"
#include "eventrecord/macroplayevent.h"

#include <QTest>

#include <QTextCodec>
#include <algorithm>

namespace py = pybind11;

// Each test builds macroplayEvent objects and checks formatted text, escaping, parameter storage
// and copying; several also parse the written bytes with Python's ast.literal_eval to prove a
// script reads back to the same values.
class tst_macroplayEvent : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One embedded interpreter serves every test function; it starts before the first and is
    // finalized after the last, so all py:: objects must be locals that die within their test
    // function.
    void initTestCase() { py::initialize_interpreter(); }
    void cleanupTestCase() { py::finalize_interpreter(); }
    // Runs after each test function and data row; it clears the 8-bit codec that
    // writtenBytesAreAscii and eightBitParameters set, so no later test inherits Shift-JIS.
    void cleanup();

    void formatEvent_data();
    void formatEvent();
    void paddingAtLaterPositions_data();
    void paddingAtLaterPositions();
    void escapeValue_data();
    void escapeValue();
    void roundTripThroughPython_data();
    void roundTripThroughPython();
    void keyAndTypeRoundTripThroughPython_data();
    void keyAndTypeRoundTripThroughPython();
    void writtenBytesAreAscii_data();
    void writtenBytesAreAscii();
    void parameters();
    void addParamsAsAddParam_data();
    void addParamsAsAddParam();
    void integerParameters_data();
    void integerParameters();
    void copiesAreIndependent();
    void eightBitParameters();
};

void tst_macroplayEvent::formatEvent_data()
{
    // Alternating key, value entries; the expected text is the whole formatEvent() result, the
    // quoted type first and one parameter line per key between the braces.
    QTest::addColumn<QStringList>("keysAndValues");
    QTest::addColumn<QString>("formatted");
    QTest::newRow("no parameters") << QStringList() << "'QT', {\n}";
    // The quoted key is padded with spaces to 20 columns before the colon: "'object'" is 8
    // characters, so 12 spaces follow it.
    QTest::newRow("short key padded to 20")
        << QStringList { "object", "[1]a:QWidget" } << "'QT', {\n'object'            :'[1]a:QWidget'\n}";
    // 17 letters plus two quotes make 19, one space short of 20; at 18 letters the quoted key
    // fills 20 exactly, and longer keys are written unpadded.
    QTest::newRow("17 characters: one space")
        << QStringList { "abcdefghijklmnopq", "v" } << "'QT', {\n'abcdefghijklmnopq' :'v'\n}";
    QTest::newRow("18 characters: no padding")
        << QStringList { "abcdefghijklmnopqr", "v" } << "'QT', {\n'abcdefghijklmnopqr':'v'\n}";
    QTest::newRow("longer key: no padding")
        << QStringList { "abcdefghijklmnopqrstu", "v" } << "'QT', {\n'abcdefghijklmnopqrstu':'v'\n}";
    // Parameters come out sorted by key, and every line after the first starts with a comma, which
    // counts toward the 20 columns, so "'object'" then gets 11 spaces.
    QTest::newRow("keys sorted, later ones with comma")
        << QStringList { "object", "[1]a:QWidget", "eventName", "MouseButtonPress", "x", "12" }
        << "'QT', {\n'eventName'         :'MouseButtonPress'\n,'object'           :'[1]a:QWidget'\n"
           ",'x'                :'12'\n}";
    // Adding x again replaces its value rather than adding a line; only two lines remain.
    QTest::newRow("a key given again keeps its last value") << QStringList { "x", "1", "y", "2", "x",
        "3" } << "'QT', {\n'x'                 :'3'\n,'y'                :'2'\n}";
    // Ordering is by UTF-16 code unit, not locale: 'B' (0x42) precedes all lower case, "a"
    // precedes "aa" as its prefix, and '~' (0x7e) comes last.
    QTest::newRow("keys in UTF-16 order whatever the order given")
        << QStringList { "b", "2", "~", "6", "ab", "3", "a", "1", "B", "5", "aa", "4" }
        << "'QT', {\n'B'                 :'5'\n,'a'                :'1'\n,'aa'               :'4'\n,'ab'               "
           ":'3'\n,'b'                :'2'\n,'~'                :'6'\n}";
}

void tst_macroplayEvent::formatEvent()
{
    QFETCH(QStringList, keysAndValues);
    QFETCH(QString, formatted);
    macroplayEvent event(QStringLiteral("QT"));
    // The condition i + 1 < size pairs entries and ignores a trailing key without a value.
    for (int i = 0; i + 1 < keysAndValues.size(); i += 2)
        event.addParam(keysAndValues.at(i), keysAndValues.at(i + 1));
    QCOMPARE(event.formatEvent(), formatted);
}

void tst_macroplayEvent::paddingAtLaterPositions_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("line");
    // At later positions the comma takes one column, so the key lengths at which padding ends are
    // one shorter than on the first line.
    QTest::newRow("16 characters: one space") << "bcdefghijklmnopq"
                                              << ",'bcdefghijklmnopq' :'v'";
    QTest::newRow("17 characters: no padding") << "bcdefghijklmnopqr"
                                               << ",'bcdefghijklmnopqr':'v'";
}

void tst_macroplayEvent::paddingAtLaterPositions()
{
    QFETCH(QString, key);
    QFETCH(QString, line);
    macroplayEvent event(QStringLiteral("QT"));
    event.addParam(QStringLiteral("a"), QStringLiteral("first")); // sorts before every test key
    event.addParam(key, QStringLiteral("v"));
    QCOMPARE(event.formatEvent().split(QLatin1Char('\n')).at(2), line);
}

void tst_macroplayEvent::escapeValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("escaped");
    // Rows pair a raw value with the Python string-literal body escapeValue must produce; the same
    // rows feed the round-trip and ASCII tests.
    QTest::newRow("plain") << "OK"
                           << "OK";
    QTest::newRow("apostrophe") << "it's"
                                << "it\\'s";
    QTest::newRow("backslash then n stays two characters") << "a\\nb"
                                                           << "a\\\\nb";
    QTest::newRow("line feed") << "a\nb"
                               << "a\\nb";
    QTest::newRow("carriage return") << "a\rb"
                                     << "a\\rb";
    QTest::newRow("tab") << "a\tb"
                         << "a\\tb";
    QTest::newRow("windows path") << "C:\\new\\table.pcb"
                                  << "C:\\\\new\\\\table.pcb";
    // Control characters and DEL take the two-digit \x form, as do Latin-1 letters and C1 controls
    // up to U+00FF.
    QTest::newRow("Ctrl+A text") << QString(QChar(1)) << "\\x01";
    QTest::newRow("NUL") << QString(QChar(0)) << "\\x00";
    QTest::newRow("DEL") << QString(QChar(0x7f)) << "\\x7f";
    QTest::newRow("latin-1 letter") << QStringLiteral("caf\u00e9") << "caf\\xe9";
    QTest::newRow("C1 control") << QStringLiteral("\u0085") << "\\x85";
    QTest::newRow("not in latin-1") << QStringLiteral("\u65e5\u672c") << "\\u65e5\\u672c";
    QTest::newRow("outside the BMP") << QString::fromUtf8("\xf0\x9f\x98\x80") << "\\U0001f600";
    QTest::newRow("lone surrogate") << QString(QChar(0xdc80)) << "\\udc80";
}

void tst_macroplayEvent::cleanup()
{
    KQ8BitText::setCodec(nullptr);
}

void tst_macroplayEvent::escapeValue()
{
    QFETCH(QString, value);
    QFETCH(QString, escaped);
    QCOMPARE(macroplayEvent::escapeValue(value), escaped);
}

void tst_macroplayEvent::roundTripThroughPython_data()
{
    escapeValue_data();
}

// What is written must come back from Python exactly as it was recorded.
void tst_macroplayEvent::roundTripThroughPython()
{
    QFETCH(QString, value);
    // Casting a str that holds a surrogate to std::string needs UTF-8 encoding, which fails, so
    // that row is skipped.
    if (value.contains(QChar(0xdc80)))
        QSKIP("a str holds a lone surrogate, but no UTF-8 text can carry it back");
    macroplayEvent event(QStringLiteral("FILEBROWSER"));
    event.addParam(QStringLiteral("path"), value);
    event.addParam(QStringLiteral("object"), QStringLiteral("[1]:QWidget"));
    const QByteArray onDisk = event.formatEventAscii();

    // Wrapping the bytes in parentheses makes "'TYPE', {...}" a tuple literal; literal_eval
    // accepts only literals, so any unescaped character that breaks the syntax makes it throw and
    // fails the test.
    py::tuple parsed = py::module_::import("ast").attr("literal_eval")("(" + onDisk.toStdString() + ")");
    QCOMPARE(QString::fromStdString(parsed[0].cast<std::string>()), QStringLiteral("FILEBROWSER"));
    py::dict params = parsed[1];
    // cast<std::string> yields UTF-8 and fromStdString decodes UTF-8, so this compares the value
    // as Python read it.
    QCOMPARE(QString::fromStdString(params["path"].cast<std::string>()), value);
    // Exactly the two added keys; an escaping slip that split or merged entries would change the
    // count.
    QCOMPARE(py::len(params), size_t(2));
}

void tst_macroplayEvent::keyAndTypeRoundTripThroughPython_data()
{
    escapeValue_data();
}

// Keys and the type come back as they were too: a key that holds an
// apostrophe must not end its literal (and open code) in a regenerated script.
void tst_macroplayEvent::keyAndTypeRoundTripThroughPython()
{
    QFETCH(QString, value);
    if (value.contains(QChar(0xdc80)))
        QSKIP("a str holds a lone surrogate, but no UTF-8 text can carry it back");
    // The row's value serves as both type and key, so quotes, backslashes and control characters
    // are tested in those positions too.
    macroplayEvent event(value);
    event.addParam(value, QStringLiteral("v"));
    // This key holds apostrophes around a call; only when they are escaped does it stay one key,
    // since literal_eval throws on a call expression and the count below would otherwise not be 2.
    event.addParam(QStringLiteral("x': __import__('os').getpid(), 'y"), QStringLiteral("w"));
    const QByteArray onDisk = event.formatEventAscii();

    py::tuple parsed = py::module_::import("ast").attr("literal_eval")("(" + onDisk.toStdString() + ")");
    QCOMPARE(QString::fromStdString(parsed[0].cast<std::string>()), value);
    py::dict params = parsed[1];
    QCOMPARE(py::len(params), size_t(2));
    QCOMPARE(QString::fromStdString(params[py::str(value.toStdString())].cast<std::string>()), QStringLiteral("v"));
}

void tst_macroplayEvent::writtenBytesAreAscii_data()
{
    escapeValue_data();
}

// A script file holds ASCII whatever the 8-bit codec is, whether the bytes
// are made from the text or, for printable ASCII, directly.
void tst_macroplayEvent::writtenBytesAreAscii()
{
    QFETCH(QString, value);
    // A multibyte codec is set to show the ASCII output does not depend on it; cleanup() resets
    // it.
    KQ8BitText::setCodec(QTextCodec::codecForName("Shift-JIS"));
    // Both a plain type and the row's value as type are tried, the latter putting unusual
    // characters into the type literal.
    for (const QString &type : { QStringLiteral("QT"), value }) {
        macroplayEvent event(type);
        // An object path holding an apostrophe and a backslash, as a recorded widget path might.
        event.addParam(QStringLiteral("object"), QStringLiteral("[1]main:QWidget/[2]it's\\:QLabel"));
        event.addParam(value, QStringLiteral("key"));
        event.addParam(QStringLiteral("a"), value);
        event.addParam(QStringLiteral("z"), value);
        const QByteArray bytes = event.formatEventAscii();
        // Every byte must lie in 1..0x7e: no NUL, no DEL and, with signed or unsigned char alike,
        // nothing at or above 0x80.
        QVERIFY(std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return c > 0 && c < 0x7f; }));
        // The byte output must equal the text output converted to Latin-1, which holds only when
        // formatEvent() itself is pure ASCII.
        QCOMPARE(bytes, event.formatEvent().toLatin1());
        // Appended after what a buffer holds, which stays, also when the
        // block is not ASCII and is made from the text after all.
        QByteArray block("#head\n");
        // Appends rather than replaces: the existing "#head\n" must remain in front.
        event.appendFormattedAscii(block);
        QCOMPARE(block, "#head\n" + bytes);
    }
}

void tst_macroplayEvent::parameters()
{
    macroplayEvent event(QStringLiteral("QT"));
    // addParam returns 1 both when adding and when replacing a key.
    QCOMPARE(event.addParam(QStringLiteral("x"), 1), 1);
    QCOMPARE(event.addParam(QStringLiteral("x"), -12), 1);
    QCOMPARE(event.param(QStringLiteral("x")), QStringLiteral("-12"));
    QCOMPARE(event.params().size(), 1);

    int value = 99;
    // An absent key returns 0 and leaves the output untouched, so 99 survives.
    QCOMPARE(event.getParam(QStringLiteral("absent"), &value), 0);
    QCOMPARE(value, 99);
    QCOMPARE(event.getParam(QStringLiteral("x"), &value), 1);
    QCOMPARE(value, -12);
    event.addParam(QStringLiteral("word"), QStringLiteral("abc"));
    // Text that is not a number still counts as found (1) but yields 0.
    QCOMPARE(event.getParam(QStringLiteral("word"), &value), 1);
    QCOMPARE(value, 0);

    event.addParam(QStringLiteral("a"), QStringLiteral("first"));
    event.removeParam(QStringLiteral("x"));
    // Removing an absent key does nothing.
    event.removeParam(QStringLiteral("absent"));
    QVERIFY(!event.hasParam(QStringLiteral("x")));
    // Spelled in Latin-1, a key is the same key; one that only starts like
    // a present key, or is a longer one's start, is another.
    event.addParam(QStringLiteral("caf\u00e9"), 1);
    // A QLatin1String of the same characters finds the key stored from a QString; keys compare by
    // content, not by how they were spelled.
    QVERIFY(event.hasParam(QLatin1String("caf\xe9")));
    QCOMPARE(event.param(QLatin1String("caf\xe9")), QStringLiteral("1"));
    // Lookups match whole keys only: "caf" is a prefix of the stored key and "wordy" extends
    // "word", and neither is found nor removed.
    QVERIFY(!event.hasParam(QLatin1String("caf")));
    QCOMPARE(event.param(QLatin1String("wordy")), QString());
    event.removeParam(QLatin1String("caf"));
    event.removeParam(QLatin1String("wordy"));
    event.removeParam(QLatin1String("caf\xe9"));
    QVERIFY(!event.hasParam(QStringLiteral("caf\u00e9")));
    QCOMPARE(event.param(QStringLiteral("x")), QString());
    QStringList keys;
    // params() iterates in key order, which the expected "a" before "word" checks.
    for (auto it = event.params().cbegin(); it != event.params().cend(); ++it)
        keys << it.key() + QLatin1Char('=') + it.value();
    QCOMPARE(keys, (QStringList { "a=first", "word=abc" }));
}

// A list taken whole must give the event addParam() would give it.
void tst_macroplayEvent::addParamsAsAddParam_data()
{
    QTest::addColumn<QStringList>("present");
    // present is added one by one to both events first; added then goes by addParam to expected
    // and as a single addParams call to event.
    QTest::addColumn<QStringList>("added"); // key, value, key, value...

    QTest::newRow("in key order") << QStringList() << QStringList { "button", "Left", "delay", "0", "x", "3" };
    QTest::newRow("out of order") << QStringList() << QStringList { "y", "1", "delay", "0", "x", "3" };
    QTest::newRow("a key twice, last value kept") << QStringList() << QStringList { "a", "1", "b", "2", "a", "3" };
    QTest::newRow("the same key in a row") << QStringList() << QStringList { "a", "1", "a", "2" };
    // "B" sorts before "b", so a batch given out of UTF-16 order must end up ordered as single
    // adds would.
    QTest::newRow("upper case before lower") << QStringList() << QStringList { "b", "1", "B", "2" };
    QTest::newRow("onto present keys") << QStringList { "delay", "9", "z", "8" }
                                       << QStringList { "button", "Left", "delay", "0" };
    // An empty batch must leave the event unchanged.
    QTest::newRow("nothing") << QStringList { "x", "1" } << QStringList();
}

void tst_macroplayEvent::addParamsAsAddParam()
{
    QFETCH(QStringList, present);
    QFETCH(QStringList, added);
    macroplayEvent expected(QStringLiteral("QT"));
    macroplayEvent event(QStringLiteral("QT"));
    for (qsizetype i = 0; i + 1 < present.size(); i += 2) {
        expected.addParam(present.at(i), present.at(i + 1));
        event.addParam(present.at(i), present.at(i + 1));
    }
    QList<macroplayEvent::Param> params;
    for (qsizetype i = 0; i + 1 < added.size(); i += 2) {
        expected.addParam(added.at(i), added.at(i + 1));
        params.append({ added.at(i), added.at(i + 1) });
    }
    event.addParams(params);
    // Same text and same count mean the batch gave the same keys, values and order.
    QCOMPARE(event.formatEvent(), expected.formatEvent());
    QCOMPARE(event.params().size(), expected.params().size());
}

void tst_macroplayEvent::integerParameters_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << "0";
    QTest::newRow("one digit") << 7 << "7";
    // 1023 and 1024 straddle the range the test's own comment calls texts made once; both sides
    // must give the same decimal text.
    QTest::newRow("largest shared text") << 1023 << "1023";
    QTest::newRow("first made on the spot") << 1024 << "1024";
    QTest::newRow("negative") << -1 << "-1";
    // The extremes check that no digit or sign is lost; INT_MIN's text has 11 characters.
    QTest::newRow("largest int") << INT_MAX << "2147483647";
    QTest::newRow("smallest int") << INT_MIN << "-2147483648";
}

// Integers are stored as their decimal text, small ones from texts made once.
void tst_macroplayEvent::integerParameters()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    macroplayEvent event(QStringLiteral("QT"));
    event.addParam(QStringLiteral("n"), value);
    QCOMPARE(event.param(QStringLiteral("n")), text);
    int back = 0;
    // Reading back through getParam parses the stored text, including the sign of INT_MIN.
    QCOMPARE(event.getParam(QStringLiteral("n"), &back), 1);
    QCOMPARE(back, value);
}

void tst_macroplayEvent::copiesAreIndependent()
{
    macroplayEvent original(QStringLiteral("QT"));
    original.addParam(QStringLiteral("k"), QStringLiteral("v"));
    // Three ways to copy: the copy constructor, the constructor taking a pointer, and assignment
    // to a default-constructed event.
    macroplayEvent copy(original);
    macroplayEvent fromPointer(&original);
    macroplayEvent assigned;
    assigned = original;
    // Changes made after copying, to the original and to one copy, must not reach the others.
    original.addParam(QStringLiteral("k"), QStringLiteral("changed"));
    copy.addParam(QStringLiteral("extra"), 1);
    for (const macroplayEvent *e : { &fromPointer, &assigned }) {
        QCOMPARE(e->getType(), QStringLiteral("QT"));
        QCOMPARE(e->params().size(), 1);
        QCOMPARE(e->param(QStringLiteral("k")), QStringLiteral("v"));
    }
    // copy got "extra" yet keeps "v" for k, and original must not see "extra".
    QCOMPARE(copy.param(QStringLiteral("k")), QStringLiteral("v"));
    QVERIFY(!original.hasParam(QStringLiteral("extra")));
}

void tst_macroplayEvent::eightBitParameters()
{
    macroplayEvent event(QStringLiteral("QT"));
    event.addParam(QStringLiteral("text"), QStringLiteral("caf\u00e9"));
    const char *bytes = nullptr;
    // getParam with a const char ** gives the value encoded by the 8-bit codec; with none set the
    // result equals the Latin-1 bytes.
    QCOMPARE(event.getParam(QStringLiteral("text"), &bytes), 1);
    QCOMPARE(QByteArray(bytes), QByteArray("caf\xe9"));
    // A missing key returns 0.
    QCOMPARE(event.getParam(QStringLiteral("none"), &bytes), 0);

    // After setting Shift-JIS, the same key replaced with a non-Latin-1 value must come out as
    // that codec's bytes.
    KQ8BitText::setCodec(QTextCodec::codecForName("Shift-JIS"));
    event.addParam(QStringLiteral("text"), QStringLiteral("\u65e5\u672c"));
    QCOMPARE(event.getParam(QStringLiteral("text"), &bytes), 1);
    QCOMPARE(QByteArray(bytes), QByteArray("\x93\xfa\x96\x7b"));
}

// Runs with a QCoreApplication; no widget is created in these tests.
QTEST_GUILESS_MAIN(tst_macroplayEvent)
#include "tst_macroplayevent.moc"
