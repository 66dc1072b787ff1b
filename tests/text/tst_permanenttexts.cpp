// SPDX-License-Identifier: BSD-3-Clause
#include "text/permanenttexts_p.h"

#include <QTest>

// The shared texts are found by their contents, and the texts of the table
// itself by where they lie; both ways must give the first equal text.
class tst_PermanentTexts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void indexOf_data();
    void indexOf();
};

namespace {

const QList<QByteArrayView> &tableTexts()
{
    static const QList<QByteArrayView> texts { "delay", "state", "x", "", "delay", "tate", "viewX", "count" };
    return texts;
}

const PermanentTexts &table()
{
    static const PermanentTexts texts(tableTexts());
    return texts;
}

// How the looked-up text is given.
enum class Given {
    Latin1, // as Latin-1 bytes
    Copy, // as a QString of its own
    Stored, // as the table's own text at `storedAt`
    StoredSuffix, // as the table's text at `storedAt` without its first character
    StoredPrefix, // as the table's text at `storedAt` without its last character
};

} // namespace

Q_DECLARE_METATYPE(Given)

void tst_PermanentTexts::indexOf_data()
{
    QTest::addColumn<Given>("given");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("storedAt");
    QTest::addColumn<int>("expected");

    QTest::newRow("latin1, first of a length") << Given::Latin1 << "delay" << -1 << 0;
    QTest::newRow("latin1, same length, other text") << Given::Latin1 << "state" << -1 << 1;
    QTest::newRow("latin1, one character") << Given::Latin1 << "x" << -1 << 2;
    QTest::newRow("latin1, empty") << Given::Latin1 << "" << -1 << 3;
    QTest::newRow("latin1, absent of a stored length") << Given::Latin1 << "delta" << -1 << -1;
    QTest::newRow("latin1, same ends, other middle") << Given::Latin1 << "viewY" << -1 << -1;
    QTest::newRow("latin1, longer than every text") << Given::Latin1 << "isAutoRepeat" << -1 << -1;
    QTest::newRow("copy") << Given::Copy << "count" << -1 << 7;
    QTest::newRow("copy, not Latin-1") << Given::Copy << QString::fromUtf8("d\u00e9lay") << -1 << -1;
    QTest::newRow("copy, empty") << Given::Copy << "" << -1 << 3;
    QTest::newRow("stored") << Given::Stored << "" << 6 << 6;
    QTest::newRow("stored duplicate gives the first") << Given::Stored << "" << 4 << 0;
    QTest::newRow("stored suffix that is a text") << Given::StoredSuffix << "" << 1 << 5;
    QTest::newRow("stored suffix that is none") << Given::StoredSuffix << "" << 0 << -1;
    QTest::newRow("stored prefix") << Given::StoredPrefix << "" << 0 << -1;
}

void tst_PermanentTexts::indexOf()
{
    QFETCH(Given, given);
    QFETCH(QString, text);
    QFETCH(int, storedAt);
    QFETCH(int, expected);

    switch (given) {
    case Given::Latin1: {
        const QByteArray latin1 = text.toLatin1();
        QCOMPARE(table().indexOf(QLatin1String(latin1.constData(), latin1.size())), expected);
        break;
    }
    case Given::Copy:
        QCOMPARE(table().indexOf(QStringView(text)), expected);
        break;
    case Given::Stored:
        QCOMPARE(table().indexOf(QStringView(table().at(storedAt))), expected);
        break;
    case Given::StoredSuffix:
        QCOMPARE(table().indexOf(QStringView(table().at(storedAt)).sliced(1)), expected);
        break;
    case Given::StoredPrefix:
        QCOMPARE(table().indexOf(QStringView(table().at(storedAt)).chopped(1)), expected);
        break;
    }
    if (expected >= 0)
        QCOMPARE(table().at(expected), QString::fromLatin1(tableTexts().at(expected)));
}

QTEST_APPLESS_MAIN(tst_PermanentTexts)
#include "tst_permanenttexts.moc"
