// SPDX-License-Identifier: BSD-3-Clause
#include "text/kqnaturalorder.h"

#include <QTest>

#include <algorithm>

class tst_KQNaturalOrder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void compare_data();
    void compare();
    void sortsDesignNames();
};

// Each row gives a pair and the sign kqNaturalCompare must give for it; compare() also checks the
// swapped pair, so each row tests both orders.
void tst_KQNaturalOrder::compare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");

    QTest::newRow("numbers by value") << "R2"
                                      << "R10" << -1;
    QTest::newRow("same number") << "R10"
                                 << "R10" << 0;
    // Both runs have the value 1, so the tie is broken by the leading zero: "R01" comes first.
    QTest::newRow("leading zero sorts first") << "R01"
                                              << "R1" << -1;
    QTest::newRow("more leading zeros first") << "C007"
                                              << "C07" << -1;
    QTest::newRow("zero runs differ in length") << "R0"
                                                << "R00" << -1;
    // Value decides before zeros: 2 is greater than 1, so "R02" sorts after "R1" despite its
    // leading zero.
    QTest::newRow("leading zeros do not outweigh value") << "R02"
                                                         << "R1" << 1;
    // Characters compare by code and case-sensitively: 'B' (66) precedes 'a' (97), whatever
    // follows.
    QTest::newRow("case-sensitive: upper before lower") << "B2"
                                                        << "a1" << -1;
    QTest::newRow("same letter other case") << "a"
                                            << "A" << 1;
    // At the same position, a digit run sorts before a non-digit character, so "1A" precedes "A"
    // and "A1" precedes "A-1".
    QTest::newRow("number before character") << "1A"
                                             << "A" << -1;
    QTest::newRow("number before dash") << "A1"
                                        << "A-1" << -1;
    QTest::newRow("end before number") << "R"
                                       << "R1" << -1;
    QTest::newRow("end before character") << "R"
                                          << "RA" << -1;
    QTest::newRow("suffix after number") << "R1"
                                         << "R1A" << -1;
    QTest::newRow("suffix letters") << "U10A"
                                    << "U10B" << -1;
    QTest::newRow("number then more text") << "U2B"
                                           << "U10A" << -1;
    QTest::newRow("several numbers") << "R1.5"
                                     << "R1.10" << -1;
    // 2147483648 does not fit a signed 32-bit int, yet it must still compare greater than 9.
    QTest::newRow("beyond 32 bits") << "N2147483648"
                                    << "N9" << 1;
    // Both values exceed the unsigned 64-bit range, and the 20-digit run must still come before
    // the 21-digit one.
    QTest::newRow("very long runs") << "N99999999999999999999"
                                    << "N100000000000000000000" << -1;
    QTest::newRow("empty names") << ""
                                 << "" << 0;
    QTest::newRow("empty before anything") << ""
                                           << "0" << -1;
    // Bytes above 127 count as negative codes (Latin-1 text).
    QTest::newRow("accented before ASCII") << QString::fromLatin1("\xe9") << "A" << -1;
    QTest::newRow("bus brackets") << "BUS[2]"
                                  << "BUS[10]" << -1;
}

void tst_KQNaturalOrder::compare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    // The comparison's result is reduced to -1, 0 or 1, so any negative or positive magnitude
    // passes.
    const auto sign = [](int value) { return (value > 0) - (value < 0); };
    QCOMPARE(sign(kqNaturalCompare(a, b)), expected);
    // Swapping the arguments must flip the sign.
    QCOMPARE(sign(kqNaturalCompare(b, a)), -expected);
    // kqNaturalLessThan must agree with the sign, so it can drive std::sort below.
    QCOMPARE(kqNaturalLessThan(a, b), expected < 0);
}

void tst_KQNaturalOrder::sortsDesignNames()
{
    QStringList names { "R10", "r2", "R9", "R1", "R01", "C2", "c1", "U1A", "U1", "10", "2", "U10", "U9B" };
    std::sort(names.begin(), names.end(), kqNaturalLessThan);
    // Digit-only names come first ("2" before "10" by value), then uppercase, then "c1" and "r2"
    // after all uppercase; "R01" precedes "R1" and "U1" precedes "U1A".
    QCOMPARE(names, QStringList({ "2", "10", "C2", "R01", "R1", "R9", "R10", "U1", "U1A", "U9B", "U10", "c1", "r2" }));
}

QTEST_APPLESS_MAIN(tst_KQNaturalOrder)
#include "tst_kqnaturalorder.moc"
