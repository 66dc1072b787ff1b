// SPDX-License-Identifier: BSD-3-Clause
#include "dialogs/expandenvironmentvariables.h"

#include <QTest>

class tst_ExpandEnvironmentVariables : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void expand_data();
    void expand();
    void selfReferenceTerminates_data();
    void selfReferenceTerminates();
};

void tst_ExpandEnvironmentVariables::initTestCase()
{
    // Gives the expansion fixed values for the rows in `expand_data`.
    qputenv("KQT_HOME", "/home/t");
    qputenv("KQT_TMP", "C:\\T");
    // A variable name that contains a backslash. It lets one row check that, after `$`, a slash
    // ends the name before a backslash does.
    qputenv("KQT_A\\b", "name-with-backslash");
    // These values themselves hold references in both forms. They check that a looked-up value is
    // expanded again.
    qputenv("KQT_INNER", "%KQT_HOME%/inner");
    qputenv("KQT_DOLLAR_INNER", "$KQT_HOME/d");
    // Makes sure this name has no value, so the "unset percent variable" row sees an empty
    // expansion.
    qunsetenv("KQT_UNSET");
}

void tst_ExpandEnvironmentVariables::expand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expanded");
    // After `$`, the name runs up to the first `/`, backslash, blank or tab, or to the end of the
    // text. The `%NAME%` form needs a closing percent sign.
    QTest::newRow("dollar up to slash") << "$KQT_HOME/a.pcb"
                                        << "/home/t/a.pcb";
    QTest::newRow("percent form") << "%KQT_TMP%\\x.txt"
                                  << "C:\\T\\x.txt";
    // A lone percent sign with no closing one is kept as literal text.
    QTest::newRow("single percent stays") << "50% done"
                                          << "50% done";
    QTest::newRow("plain text") << "C:\\boards\\a.pcb"
                                << "C:\\boards\\a.pcb";
    // Both an unset variable and an empty name between two percent signs expand to nothing, and
    // the percent signs are dropped.
    QTest::newRow("unset percent variable") << "a%KQT_UNSET%b"
                                            << "ab";
    QTest::newRow("empty percent name") << "a%%b"
                                        << "ab";
    // A `$` with an empty name before the slash disappears, leaving only "/x".
    QTest::newRow("dollar then slash") << "$/x"
                                       << "/x";
    // The text holds a slash, so the name becomes "KQT_A\b", backslash included, and expands to
    // that variable's value.
    QTest::newRow("slash is tried before backslash") << "$KQT_A\\b/c"
                                                     << "name-with-backslash/c";
    // With no slash in the text, the backslash ends the name "KQT_TMP", and the backslash is kept
    // after the value "C:\T".
    QTest::newRow("backslash ends the name without slash") << "$KQT_TMP\\x"
                                                           << "C:\\T\\x";
    QTest::newRow("blank ends the name") << "$KQT_HOME and more"
                                         << "/home/t and more";
    QTest::newRow("tab ends the name") << "$KQT_HOME\tx"
                                       << "/home/t\tx";
    QTest::newRow("name runs to the end") << "at $KQT_HOME"
                                          << "at /home/t";
    QTest::newRow("value expanded again, percent") << "%KQT_INNER%"
                                                   << "/home/t/inner";
    QTest::newRow("value expanded again, dollar") << "$KQT_DOLLAR_INNER"
                                                  << "/home/t/d";
    // Both forms in one string. The `%`-expanded value "/home/t" is followed by the literal "/"
    // and then by the `$`-expanded "C:\T".
    QTest::newRow("both forms") << "%KQT_HOME%/$KQT_TMP"
                                << "/home/t/C:\\T";
}

void tst_ExpandEnvironmentVariables::expand()
{
    QFETCH(QString, text);
    QFETCH(QString, expanded);
    QCOMPARE(expandEnvironmentVariables(text), expanded);
}

void tst_ExpandEnvironmentVariables::selfReferenceTerminates_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("text");
    // Each row sets `KQT_LOOP` to a value that names itself. The "doubles" row would grow
    // exponentially if every expansion were followed without a stop.
    QTest::newRow("percent refers to itself") << QByteArray("x%KQT_LOOP%") << "%KQT_LOOP%";
    QTest::newRow("percent doubles itself") << QByteArray("%KQT_LOOP%%KQT_LOOP%") << "%KQT_LOOP%";
    QTest::newRow("dollar refers to itself") << QByteArray("$KQT_LOOP") << "$KQT_LOOP";
}

void tst_ExpandEnvironmentVariables::selfReferenceTerminates()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, text);
    qputenv("KQT_LOOP", value);
    // The expansion is expected to log a warning that matches this pattern when it meets a
    // self-reference.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refer to themselves")));
    const QString result = expandEnvironmentVariables(text);
    // The exact result is not fixed. The check only proves that expansion stopped with a bounded
    // size.
    QVERIFY(result.size() < 10000);
    // Removes the variable so it does not reach later rows or tests.
    qunsetenv("KQT_LOOP");
}

QTEST_GUILESS_MAIN(tst_ExpandEnvironmentVariables)
#include "tst_expandenvironmentvariables.moc"
