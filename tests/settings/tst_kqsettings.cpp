// SPDX-License-Identifier: BSD-3-Clause
#include "settings/kqsettings.h"

#include "scopedenv.h"
#include "stderrcapture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSettings>
#include <QTest>

// The store is process-wide and reads AUTOTEST once, at initialisation. The
// automated-run behaviour is therefore checked in a child process of this
// same binary ("--autotest-child").
class tst_KQSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void pathCarriesReleasePrefix();
    void typedRoundTrip();
    void readDefaultsWhenAbsent();
    void byteArrayOnlyFromByteArray();
    void answersAndMasks_data();
    void answersAndMasks();
    void zeroMaskKeepsEarlierMask();
    void questionListAndEntryList();
    void autotestIsolation();

private:
    static QSettings raw() { return QSettings(QStringLiteral("Kelta"), QStringLiteral("app")); }
};

// Use before initialisation can only be seen before initTestCase() initialises.
static void checkUseBeforeInitialisation()
{
    // Each read before initialisation writes the warning once and still returns the default, so
    // two reads give 7 twice and the captured text is the message twice, run together with nothing
    // between.
    StderrCapture capture;
    QCOMPARE(KQSettingsReadIntQ(QStringLiteral("X"), 7), 7);
    QCOMPARE(KQSettingsReadIntQ(QStringLiteral("X"), 7), 7);
    QCOMPARE(capture.text(),
        QByteArray("KQSettings used prior to initialisation"
                   "KQSettings used prior to initialisation"));
    // Written values land in the organisation-wide not-initialised group.
    StderrCapture quiet;
    // The write succeeds even though the store is not initialised; the second capture keeps its
    // warning out of the test output.
    QVERIFY(KQSettingsWriteIntQ(QStringLiteral("X"), 9));
    // The store is closed before a separate QSettings object reads the same data, as in every raw
    // check in these tests.
    closeAppSettings();
    // An empty application name gives the organisation-wide scope, where the value sits under the
    // KQSETTINGS_NOT_INIT group.
    QCOMPARE(QSettings(QStringLiteral("Kelta"), QString()).value(QStringLiteral("KQSETTINGS_NOT_INIT/X")).toInt(), 9);
}

void tst_KQSettings::initTestCase()
{
    // The parent must not be an automated run; with AUTOTEST set, initialisation would switch to
    // the isolated "Autotest" tree that autotestIsolation checks.
    QVERIFY(!qEnvironmentVariableIsSet("AUTOTEST"));
    // This must come before KQSettingsInit, because once the store is initialised it cannot be
    // seen in its uninitialised state again.
    checkUseBeforeInitialisation();
    // Version 7 and 2 make the key prefix "7.2/", which the raw checks below look for.
    KQSettingsInit("app", 7, 2);
}

void tst_KQSettings::pathCarriesReleasePrefix()
{
    QVERIFY(KQSettingsWriteIntQ(QStringLiteral("A/B"), 5));
    QCOMPARE(KQSettingsReadIntQ(QStringLiteral("A/B"), 1), 5);
    closeAppSettings();
    // Reading with raw() skips the store, so the full stored path "7.2/A/B" is visible.
    QCOMPARE(raw().value(QStringLiteral("7.2/A/B")).toInt(), 5);
}

void tst_KQSettings::typedRoundTrip()
{
    QVERIFY(KQSettingsWriteBoolQ(QStringLiteral("T/bool"), true));
    QVERIFY(KQSettingsWriteDoubleQ(QStringLiteral("T/double"), 2.5));
    QVERIFY(KQSettingsWriteStringQ(QStringLiteral("T/string"), QStringLiteral("caf\u00e9")));
    // "b,c" checks that a comma inside one element survives, so the two-element list does not come
    // back as three elements.
    const QStringList list { QStringLiteral("a"), QStringLiteral("b,c") };
    QVERIFY(KQSettingsWriteStringListQ(QStringLiteral("T/list"), list));
    // The explicit length of 3 keeps the leading NUL byte, which would otherwise end the literal
    // at zero length.
    QVERIFY(KQSettingsWriteByteArrayQ(QStringLiteral("T/bytes"), QByteArray("\x00\x01z", 3)));

    QCOMPARE(KQSettingsReadBoolQ(QStringLiteral("T/bool"), false), true);
    QCOMPARE(KQSettingsReadDoubleQ(QStringLiteral("T/double"), 0.0), 2.5);
    QCOMPARE(KQSettingsReadStringQ(QStringLiteral("T/string"), QString()), QStringLiteral("caf\u00e9"));
    QCOMPARE(KQSettingsReadStringListQ(QStringLiteral("T/list")), list);
    QCOMPARE(KQSettingsReadByteArrayQ(QStringLiteral("T/bytes")), QByteArray("\x00\x01z", 3));
}

void tst_KQSettings::readDefaultsWhenAbsent()
{
    QCOMPARE(KQSettingsReadIntQ(QStringLiteral("Absent/int"), -3), -3);
    QCOMPARE(KQSettingsReadBoolQ(QStringLiteral("Absent/bool"), true), true);
    QCOMPARE(KQSettingsReadDoubleQ(QStringLiteral("Absent/double"), 1.25), 1.25);
    QCOMPARE(KQSettingsReadStringQ(QStringLiteral("Absent/s"), QStringLiteral("d")), QStringLiteral("d"));
    QVERIFY(KQSettingsReadStringListQ(QStringLiteral("Absent/l")).isEmpty());
    // A missing byte array comes back null, not just empty.
    QVERIFY(KQSettingsReadByteArrayQ(QStringLiteral("Absent/b")).isNull());
    QVERIFY(KQSettingsReadEntryListQ(QStringLiteral("Absent")).isEmpty());
}

void tst_KQSettings::byteArrayOnlyFromByteArray()
{
    QVERIFY(KQSettingsWriteStringQ(QStringLiteral("S/text"), QStringLiteral("hello")));
    // A key written as a string or an int is not turned into bytes; the read gives a null array.
    QVERIFY(KQSettingsReadByteArrayQ(QStringLiteral("S/text")).isNull());
    QVERIFY(KQSettingsWriteIntQ(QStringLiteral("S/int"), 4));
    QVERIFY(KQSettingsReadByteArrayQ(QStringLiteral("S/int")).isNull());
}

void tst_KQSettings::answersAndMasks_data()
{
    QTest::addColumn<qulonglong>("answer");
    QTest::addColumn<qulonglong>("mask");
    QTest::newRow("small") << qulonglong(3) << qulonglong(4);
    // Bit 31 alone is 2147483648, which is negative if held as a signed 32-bit int; the row checks
    // that the value keeps its sign.
    QTest::newRow("bit 31 alone") << qulonglong(2147483648u) << qulonglong(2147483648u);
    QTest::newRow("all 32 bits") << qulonglong(0xffffffffu) << qulonglong(1);
}

void tst_KQSettings::answersAndMasks()
{
    QFETCH(qulonglong, answer);
    QFETCH(qulonglong, mask);
    const QString question
        = QStringLiteral("Q_%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    KQSettingsPutAnswer(question, answer, mask);
    QCOMPARE(qulonglong(KQSettingsGetAnswer(question)), answer);
    QCOMPARE(qulonglong(KQSettingsGetQuestionMask(question)), mask);
}

void tst_KQSettings::zeroMaskKeepsEarlierMask()
{
    KQSettingsPutAnswer(QStringLiteral("Keep"), 1, 4);
    // A zero mask changes only the answer: the answer becomes 3 and the earlier mask 4 stays.
    KQSettingsPutAnswer(QStringLiteral("Keep"), 3, 0);
    QCOMPARE(KQSettingsGetAnswer(QStringLiteral("Keep")), 3ul);
    QCOMPARE(KQSettingsGetQuestionMask(QStringLiteral("Keep")), 4ul);
}

void tst_KQSettings::questionListAndEntryList()
{
    KQSettingsPutAnswer(QStringLiteral("Listed"), 1, 2);
    const QStringList questions = KQSettingsGetQuestionList();
    // The answer and its mask are stored as "Listed" and "Listed_mask" under Questions, but the
    // question list gives each question once and hides every "_mask" entry.
    QCOMPARE(questions.count(QStringLiteral("Listed")), 1);
    QVERIFY(!questions.contains(QStringLiteral("Listed_mask")));
    for (const QString &q : questions)
        QVERIFY2(!q.endsWith(QLatin1String("_mask")), qPrintable(q));

    const QStringList entries = KQSettingsReadEntryListQ(QStringLiteral("Questions"));
    QVERIFY(entries.contains(QStringLiteral("Listed")));
    QVERIFY(entries.contains(QStringLiteral("Listed_mask")));
}

void tst_KQSettings::autotestIsolation()
{
    // Something a harness placed in the isolated tree, and a user value.
    {
        QSettings s = raw();
        // The first value is a harness preset in the isolated "7.2Autotest" tree; the second is a
        // user value that the child must not change.
        s.setValue(QStringLiteral("7.2Autotest/Preset"), 11);
        s.setValue(QStringLiteral("7.2/A/B"), 5);
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("AUTOTEST"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--autotest-child") });
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.readAllStandardError(), QByteArray());
    // Both writes report success and the child reads back its own 99, yet the preset 11 comes from
    // the isolated tree.
    QCOMPARE(child.readAllStandardOutput(), QByteArray("write=1 read=1 preset=11 bytes=1\n"));
    QCOMPARE(child.exitCode(), 0);

    QSettings s = raw();
    QCOMPARE(s.value(QStringLiteral("7.2/A/B")).toInt(), 5);
    // The child's 99 reached neither tree: the user value is still 5 and the isolated tree has no
    // A/B.
    QVERIFY(!s.contains(QStringLiteral("7.2Autotest/A/B")));
}

static int autotestChild()
{
    KQSettingsInit("app", 7, 2);
    const bool written = KQSettingsWriteIntQ(QStringLiteral("A/B"), 99);
    const bool bytes = KQSettingsWriteByteArrayQ(QStringLiteral("A/C"), "x");
    const int read = KQSettingsReadIntQ(QStringLiteral("A/B"), 1);
    const int preset = KQSettingsReadIntQ(QStringLiteral("Preset"), 0);
    closeAppSettings();
    std::printf("write=%d read=%d preset=%d bytes=%d\n", int(written), read, preset, int(bytes));
    return 0;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The child branch runs after QCoreApplication exists, so the store sees the same application
    // setup as in the parent.
    if (argc > 1 && qstrcmp(argv[1], "--autotest-child") == 0)
        return autotestChild();
    tst_KQSettings tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_kqsettings.moc"
