// SPDX-License-Identifier: BSD-3-Clause
#include <pybind11/embed.h>

#include "eventrecord/macroplayevent.h"
#include "macro/macroplaycontrol.h"
#include "macro/recordedtext_p.h"
#include "macro/scriptreader_p.h"
#include "macro/scriptsource_p.h"

#include "recordedblockoracle.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace py = pybind11;

// The embedded interpreter is started once for the case, because steps() asks Python to compile
// script code.
class tst_ScriptReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { py::initialize_interpreter(); }
    void cleanupTestCase() { py::finalize_interpreter(); }
    void writtenBlocksReadBack();
    void deviationsAreLeftToPython_data();
    void deviationsAreLeftToPython();
    void steps_data();
    void steps();
    void textAsPythonReadsIt_data();
    void textAsPythonReadsIt();

private:
    QString writeFile(const QByteArray &bytes);
    QTemporaryDir m_dir;
    // Counts the files written, so each gets its own name in the shared temporary directory.
    int m_files = 0;
};

namespace {

// Characters a recorded value may hold, each kind the writer escapes its own
// way among them.
QString randomText(QRandomGenerator &random)
{
    static const char16_t pool[] = { u'a', u'Z', u'0', u' ', u'\'', u'"', u'\\', u'#', u'{', u')', u':', u',', u'\n',
        u'\r', u'\t', 0x01, 0x7f, 0x85, 0xe9, 0xff, 0x100, 0x65e5, 0xfeff, 0xfffd };
    QString text;
    // Between 0 and 23 characters, since the upper bound is exclusive.
    const int length = random.bounded(0, 24);
    for (int i = 0; i < length; ++i) {
        // About one character in twelve is taken from outside the BMP, which QString stores as two
        // UTF-16 units.
        if (random.bounded(12) == 0)
            text += QString::fromUtf8("\xf0\x9f\x98\x80"); // outside the BMP
        else
            text += QChar(pool[random.bounded(int(std::size(pool)))]);
    }
    return text;
}

// The block the recorder writes for `event`.
QByteArray writtenBlock(macroplayEvent &event, int number)
{
    return KQtRecordedText::eventBlock(event, number);
}

QStringList linesOf(const QByteArray &block)
{
    // Trailing empty strings are removed, so "a\nb\n\n" gives the two lines "a" and "b" and the
    // count equals the block's real lines.
    QStringList lines = QString::fromLatin1(block).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A header with the number 7, matching the number deviationsAreLeftToPython() passes to the
// writer.
const char kHeader[] = "#------------------- EVENT 00000007 -------------------\n";

} // namespace

QString tst_ScriptReader::writeFile(const QByteArray &bytes)
{
    // The pre-increment gives script1.py, script2.py and so on. An empty path is returned if the
    // file cannot be opened or is written only in part, so the reader's open() then fails the
    // test.
    const QString path = m_dir.filePath(QStringLiteral("script%1.py").arg(++m_files));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// Whatever the recorder writes, in ASCII, the reader reads back as the
// event it was, and as Python reads it; read in a row from one file, where
// the strings that blocks repeat are shared, the blocks give the same events.
void tst_ScriptReader::writtenBlocksReadBack()
{
    // A fixed seed makes every run write the same 400 events.
    QRandomGenerator random(20261214);
    QByteArray script;
    QStringList written;
    for (int round = 0; round < 400; ++round) {
        // Four rounds in five use the type "QT"; every fifth, counting from round 0, gets a random
        // type string.
        macroplayEvent event(round % 5 ? QStringLiteral("QT") : randomText(random));
        const int count = random.bounded(0, 6);
        for (int i = 0; i < count; ++i)
            event.addParam(randomText(random), randomText(random));
        // Every seventh round adds a value ten times as long as one random text, up to 230 UTF-16
        // units.
        if (round % 7 == 0)
            event.addParam(QStringLiteral("long"), randomText(random).repeated(10));
        // Numbers grow by 1000003 per round, up to 399 * 1000003 = 399001197, which still fits an
        // int.
        const QByteArray block = writtenBlock(event, round * 1000003);
        // Each block is followed by a blank line, which the reader below must pass over.
        script += block + '\n';
        written << event.formatEvent();
        QVERIFY2(
            std::all_of(block.cbegin(), block.cend(), [](char c) { return c > 0 && c < 0x7f; }), block.constData());

        const QStringList lines = linesOf(block);
        const RecordedBlockOracle::Reading reading = RecordedBlockOracle::read(lines);
        // The oracle must see a complete block that uses every one of its lines.
        QVERIFY2(reading.complete && reading.lineCount == lines.size(), block.constData());
        QCOMPARE(reading.number, round * 1000003);
        QCOMPARE(reading.type, event.getType());
        macroplayEvent read(reading.type);
        read.addParams(reading.params);
        // Compared through formatEvent(), which includes the type and every parameter.
        QCOMPARE(read.formatEvent(), event.formatEvent());
        const QString mismatch = RecordedBlockOracle::mismatch(lines);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // The whole script is read in one pass; the loop stops at the first step that is not an event,
    // so any block the reader fails to recognise leaves the list short.
    KQtScriptReader reader;
    QVERIFY(reader.open(writeFile(script)));
    QStringList read;
    for (KQtScriptReader::Step step = reader.next(); step.kind == KQtScriptReader::Step::Event; step = reader.next()) {
        macroplayEvent event(step.type);
        event.addParams(step.params);
        read << event.formatEvent();
    }
    QCOMPARE(read, written);
}

void tst_ScriptReader::deviationsAreLeftToPython_data()
{
    QTest::addColumn<QByteArray>("body"); // after the header
    // Each row changes one detail of a block that otherwise has the recorder's exact form, such as
    // the pad spaces after the key, the quotes, an escape or the closing line.
    QTest::newRow("padding one short") << QByteArray("macroplay.event('QT', {\n'a'                :'1'\n})\n#ENDEVENT");
    QTest::newRow("padding one long") << QByteArray(
        "macroplay.event('QT', {\n'a'                  :'1'\n})\n#ENDEVENT");
    QTest::newRow("tab for padding") << QByteArray("macroplay.event('QT', {\n'a'\t                :'1'\n})\n#ENDEVENT");
    QTest::newRow("double quotes") << QByteArray("macroplay.event('QT', {\n\"a\"                 :'1'\n})\n#ENDEVENT");
    QTest::newRow("upper-case digits") << QByteArray(
        "macroplay.event('QT', {\n'a'                 :'\\xE9'\n})\n#ENDEVENT");
    QTest::newRow("an escape not written")
        << QByteArray("macroplay.event('QT', {\n'a'                 :'\\a'\n})\n#ENDEVENT");
    QTest::newRow("a lone surrogate") << QByteArray(
        "macroplay.event('QT', {\n'a'                 :'\\udc80'\n})\n#ENDEVENT");
    QTest::newRow("beyond Unicode") << QByteArray(
        "macroplay.event('QT', {\n'a'                 :'\\U00110000'\n})\n#ENDEVENT");
    QTest::newRow("a raw control character")
        << QByteArray("macroplay.event('QT', {\n'a'                 :'\x01'\n})\n#ENDEVENT");
    QTest::newRow("comment after the call")
        << QByteArray("macroplay.event('QT', {\n'a'                 :'1'\n}) # x\n#ENDEVENT");
    QTest::newRow("comment before #ENDEVENT") << QByteArray("macroplay.event('QT', {\n})\n# x\n#ENDEVENT");
    QTest::newRow("no #ENDEVENT") << QByteArray("macroplay.event('QT', {\n'a'                 :'1'\n})\nx = 1");
    QTest::newRow("blank after the value")
        << QByteArray("macroplay.event('QT', {\n'a'                 :'1' \n})\n#ENDEVENT");
    QTest::newRow("second parameter without its comma")
        << QByteArray("macroplay.event('QT', {\n'a'                 :'1'\n'b'                 :'2'\n})\n#ENDEVENT");
    QTest::newRow("first parameter with a comma")
        << QByteArray("macroplay.event('QT', {\n,'a'                :'1'\n})\n#ENDEVENT");
    QTest::newRow("string joined to the value")
        << QByteArray("macroplay.event('QT', {\n'a'                 :'1''2'\n})\n#ENDEVENT");
    QTest::newRow("a name for the type") << QByteArray("macroplay.event(QT, {\n})\n#ENDEVENT");
    QTest::newRow("unterminated value") << QByteArray(
        "macroplay.event('QT', {\n'a'                 :'1\n})\n#ENDEVENT");
}

// A block that differs from the recorder's in any way is no block: Python
// reads those lines.
void tst_ScriptReader::deviationsAreLeftToPython()
{
    QFETCH(QByteArray, body);
    // The header supplies the first line, so the body's lines follow it just as in a written
    // block.
    const QStringList lines = QString::fromLatin1(kHeader + body).split(QLatin1Char('\n'));
    QVERIFY(!RecordedBlockOracle::read(lines).complete);

    // Written the recorder's way, the same block is one.
    macroplayEvent event(QStringLiteral("QT"));
    event.addParam(QStringLiteral("a"), QStringLiteral("1"));
    // The control case: the same event written by the recorder with number 7 is read as a complete
    // block.
    QVERIFY(RecordedBlockOracle::read(linesOf(writtenBlock(event, 7))).complete);
}

void tst_ScriptReader::steps_data()
{
    // The block takes five lines (header, call, parameter, closing brackets, "#ENDEVENT"), and an
    // event step reports the line of its "#ENDEVENT".
    const QByteArray block = QByteArray(kHeader) + "macroplay.event('QT', {\n'a'                 :'1'\n})\n#ENDEVENT\n";
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("steps"); // kind and line of each step: E event, C code, X end
    QTest::newRow("blocks alone") << block + "\n" + block << "E5 E11 X11";
    QTest::newRow("code between blocks") << "import os\n" + block + "x = 1\ny = 2\n" + block + "macroplay.stop()\n"
                                         << "C1 E6 C7 E13 C14 X14";
    QTest::newRow("comments only are nothing") << "# a\n\n" + block + "   # b\n"
                                               << "E7 X8";
    QTest::newRow("a block inside a string is code") << "s = '''\n" + block + "'''\n" + block << "C1 C1 E12 X12";
    QTest::newRow("a block inside a call's brackets is code") << "f(\n" + block + ")\n" + block << "C1 C1 E12 X12";
    // The broken line raises a SyntaxError other than incomplete input, so the code step is not
    // extended and the following block is still read as an event.
    QTest::newRow("a block after a broken line ends the code there") << "x = = 1\n" + block << "C1 E6 X6";
    QTest::newRow("a header with nothing after it is a comment") << QByteArray(kHeader) << "X1";
    // Found by the fuzzer: the header's two ends overlap.
    QTest::newRow("a header without its number")
        << "#------------------- EVENT -------------------\n" + block << "E6 X6";
    QTest::newRow("lines ended by CR") << QByteArray("a = 1\rb = 2\r") + QByteArray(block).replace('\n', '\r')
                                       << "C1 E7 X7";
}

// The steps a script is read in, where the player asks Python whether code
// before a block is complete by itself.
void tst_ScriptReader::steps()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, steps);
    KQtScriptReader reader;
    QVERIFY(reader.open(writeFile(script)));
    QStringList seen;
    KQtScriptReader::Step step = reader.next();
    // The bound of 20 steps stops the test if the reader never reaches its end.
    for (int i = 0; i < 20 && step.kind != KQtScriptReader::Step::End; ++i) {
        QVERIFY2(step.kind != KQtScriptReader::Step::Unreadable, qPrintable(step.problem));
        seen << QStringLiteral("%1%2").arg(step.kind == KQtScriptReader::Step::Event ? 'E' : 'C').arg(step.line);
        bool incomplete = false;
        // Only code directly before a block is checked, just as the player asks Python.
        if (step.kind == KQtScriptReader::Step::Code && step.beforeEvent) {
            py::dict scope;
            scope["code"] = step.code.toStdString();
            // Only a SyntaxError with the message 'incomplete input' marks code that needs more
            // lines; success or any other error counts as complete.
            py::exec("try:\n"
                     "    compile(code, 'x.py', 'exec', 0x4000 | 0x200)\n"
                     "    incomplete = False\n"
                     "except SyntaxError as e:\n"
                     "    incomplete = e.msg == 'incomplete input'\n",
                scope);
            incomplete = scope["incomplete"].cast<bool>();
        }
        // Incomplete code asks the reader to extend the same step with more lines; otherwise it
        // moves on.
        step = incomplete ? reader.extend() : reader.next();
    }
    // The end step's line is recorded with X, closing the compared string.
    seen << QStringLiteral("X%1").arg(step.line);
    QCOMPARE(seen.join(QLatin1Char(' ')), steps);
}

void tst_ScriptReader::textAsPythonReadsIt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text"); // the lines read, joined by LF; or the problem
    QTest::addColumn<QString>("encoding");
    QTest::newRow("UTF-8 by default") << QByteArray("s = 'caf\xc3\xa9'\n") << QStringLiteral("s = 'caf\u00e9'")
                                      << "utf-8";
    QTest::newRow("a byte order mark") << QByteArray("\xef\xbb\xbfs = 'caf\xc3\xa9'\n")
                                       << QStringLiteral("s = 'caf\u00e9'") << "utf-8";
    QTest::newRow("a coding line") << QByteArray("# -*- coding: latin-1 -*-\ns = 'caf\xe9'\n")
                                   << QStringLiteral("# -*- coding: latin-1 -*-\ns = 'caf\u00e9'") << "iso-8859-1";
    QTest::newRow("a coding line on line 2") << QByteArray("#!/usr/bin/env python3\n# vim: set fileencoding=cp1252 :\n"
                                                           "s = '\x80'\n")
                                             << QStringLiteral("#!/usr/bin/env python3\n# vim: set fileencoding=cp1252 "
                                                               ":\ns = '\u20ac'")
                                             << "cp1252";
    // A coding comment after a line of code is ignored, so the UTF-8 default holds.
    QTest::newRow("no coding line after code")
        << QByteArray("x = 1\n# coding: latin-1\ns = 'caf\xc3\xa9'\n")
        << QStringLiteral("x = 1\n# coding: latin-1\ns = 'caf\u00e9'") << "utf-8";
    QTest::newRow("the first coding word names nothing")
        << QByteArray("# no coding: , but coding=latin-1\ns = 'caf\xe9'\n")
        << QStringLiteral("# no coding: , but coding=latin-1\ns = 'caf\u00e9'") << "iso-8859-1";
    QTest::newRow("UTF-8 declared") << QByteArray("# coding=utf_8\ns = '\xe6\x97\xa5'\n")
                                    << QStringLiteral("# coding=utf_8\ns = '\u65e5'") << "utf-8";
    // With no declaration, bytes that are not valid UTF-8 are read as iso-8859-1.
    QTest::newRow("an earlier version's 8-bit text")
        << QByteArray("s = 'caf\xe9'\n") << QStringLiteral("s = 'caf\u00e9'") << "iso-8859-1";
    // A byte order mark along with a declaration of another encoding is a problem; no encoding is
    // compared.
    QTest::newRow("a byte order mark with another encoding")
        << QByteArray("\xef\xbb\xbf# coding: latin-1\n") << "encoding problem: iso-8859-1 with BOM" << QString();
    QTest::newRow("an unknown encoding") << QByteArray("# coding: no-such-thing\n") << "unknown encoding: no-such-thing"
                                         << QString();
    QTest::newRow("not what it declares")
        << QByteArray("# coding: utf-8\ns = 'caf\xe9'\n") << "line 2 is not valid utf-8" << QString();
    // CRLF, CR and LF each end one line, and the final line is read without a terminator, giving
    // four lines.
    QTest::newRow("CRLF, CR and LF") << QByteArray("a\r\nb\rc\nd") << "a\nb\nc\nd"
                                     << "utf-8";
}

// Script text is what Python reads: its encoding, and its lines.
void tst_ScriptReader::textAsPythonReadsIt()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, encoding);
    KQtScriptSource source;
    QStringList lines;
    // If open() fails, no lines are read and the comparison below uses the problem text.
    if (source.open(writeFile(bytes))) {
        QString line;
        while (source.readLine(&line))
            lines << line;
        // After the last line, lineNumber() equals the count of lines read.
        QCOMPARE(source.lineNumber(), lines.size());
    }
    // A non-empty problem is compared instead of the text, so error rows give the expected message
    // in the text column.
    QCOMPARE(source.problem().isEmpty() ? lines.join(QLatin1Char('\n')) : source.problem(), text);
    // Rows that end in a problem give no encoding, so it is compared only when one is given.
    if (!encoding.isEmpty())
        QCOMPARE(source.encoding(), encoding);
}

QTEST_GUILESS_MAIN(tst_ScriptReader)
#include "tst_scriptreader.moc"
