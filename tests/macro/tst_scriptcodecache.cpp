// SPDX-License-Identifier: BSD-3-Clause
// Scripts' compiled code kept between runs: a script run again runs what its
// text says, with its real lines, whatever its folder of kept code holds.
#include <pybind11/embed.h>

#include "macro/macroplaycontrol.h"

#include "kqtestmain.h"
#include "scriptinginterpreter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

namespace py = pybind11;

class tst_ScriptCodeCache : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void runAgainRunsTheSameLines();
    void whatIsRunIsTheScriptsText_data();
    void whatIsRunIsTheScriptsText();
    void nothingIsKept_data();
    void nothingIsKept();

private:
    // Plays `body` from the file `name` and returns what the run left in
    // `marks` and its failure reports.
    QStringList play(const QString &name, const QByteArray &body);
    QStringList entries() const;
    QString cacheFolder() const { return m_cache->filePath(QStringLiteral("kqt-scripts")); }

    QTemporaryDir m_dir;
    std::unique_ptr<QTemporaryDir> m_cache;
    std::unique_ptr<ScriptingInterpreter> m_python;
};

namespace {

// Code long enough to be kept, which notes `mark`; line 1 is the script's first.
QByteArray script(const char *mark)
{
    QByteArray text = "marks.append('" + QByteArray(mark) + "')\n";
    for (int i = 0; i < 120; ++i)
        text += "# a comment that makes the script long enough for its compiled code to be kept\n";
    return text + "macroplay.stop()\n";
}

} // namespace

void tst_ScriptCodeCache::initTestCase()
{
    m_python = std::make_unique<ScriptingInterpreter>();
    QVERIFY2(m_python->isReady(), qPrintable(m_python->error()));
}

void tst_ScriptCodeCache::cleanupTestCase()
{
    m_python.reset();
}

void tst_ScriptCodeCache::init()
{
    m_cache = std::make_unique<QTemporaryDir>();
    py::module_ sys = py::module_::import("sys");
    sys.attr("pycache_prefix") = m_cache->path().toStdString();
    sys.attr("dont_write_bytecode") = false;
    py::exec("import macroplay\nmarks = []"); // a script may have rebound macroplay
}

QStringList tst_ScriptCodeCache::play(const QString &name, const QByteArray &body)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(body) != body.size())
        return { QStringLiteral("cannot write %1").arg(path) };
    file.close();
    py::exec("marks.clear()");
    macroplayControl *control = macroplayControl::getInstance();
    QTimer::singleShot(15000, control, [control] { control->stop(); });
    control->startPlayback(QFile::encodeName(path).constData());
    QStringList seen;
    for (const auto &mark : py::module_::import("__main__").attr("marks"))
        seen << QString::fromStdString(mark.cast<std::string>());
    return seen + control->failureReports();
}

QStringList tst_ScriptCodeCache::entries() const
{
    return QDir(cacheFolder()).entryList({ QStringLiteral("*.code") }, QDir::Files, QDir::Name);
}

// Code kept from a part further down the script (after a recorded block)
// and the function it defines keep their lines when run again.
void tst_ScriptCodeCache::runAgainRunsTheSameLines()
{
    QByteArray body = "macroplay = __import__('types').SimpleNamespace(event=lambda t, d: None)\n"
                      "#------------------- EVENT 00000001 -------------------\n"
                      "macroplay.event('QT', {\n"
                      "'a'                 :'1'\n"
                      "})\n"
                      "#ENDEVENT\n"
                      "def fails():\n" // 7
                      "    raise ValueError('on line 8')\n"
                      "marks.append('ran')\n";
    for (int i = 0; i < 120; ++i)
        body += "# a comment that makes the script long enough for its compiled code to be kept\n";
    body += "fails()\n"; // 130
    const QStringList first = play(QStringLiteral("lines.py"), body);
    QCOMPARE(entries().size(), 1);
    const QString report = first.join(QLatin1Char('\n'));
    QVERIFY2(report.contains(QStringLiteral("\", line 130, in <module>")), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("\", line 8, in fails")), qPrintable(report));
    QCOMPARE(play(QStringLiteral("lines.py"), body), first);
    QCOMPARE(entries().size(), 1);
}

void tst_ScriptCodeCache::whatIsRunIsTheScriptsText_data()
{
    QTest::addColumn<QString>("kept"); // what the folder of kept code holds for script "A"
    QTest::addColumn<QString>("runs");
    QTest::newRow("an edited script runs its new text") << "edited"
                                                        << "A";
    QTest::newRow("a damaged entry is compiled again") << "damaged"
                                                       << "A";
    QTest::newRow("an entry in a folder others may write to is not read") << "shared folder"
                                                                          << "A";
    // The control: what makes the row above pass is the folder's check.
    QTest::newRow("an entry in a private folder is read") << "private folder"
                                                          << "B";
}

// Entries are found by the text they were compiled from; the folder is
// trusted only when it is the user's own.
void tst_ScriptCodeCache::whatIsRunIsTheScriptsText()
{
    QFETCH(QString, kept);
    QFETCH(QString, runs);
    const QString name = QStringLiteral("script.py");
    if (kept == QLatin1String("edited")) {
        QCOMPARE(play(name, script("B")), QStringList { QStringLiteral("B") });
    } else {
        // B's code planted under A's key: run A once, keep its entry's name,
        // and put B's code there.
        QCOMPARE(play(name, script("A")), QStringList { QStringLiteral("A") });
        const QString entryA = cacheFolder() + QLatin1Char('/') + entries().value(0);
        QFile::remove(entryA);
        QCOMPARE(play(name, script("B")), QStringList { QStringLiteral("B") });
        QVERIFY(QFile::rename(cacheFolder() + QLatin1Char('/') + entries().value(0), entryA));
        if (kept == QLatin1String("damaged")) {
            QFile entry(entryA);
            QVERIFY(entry.open(QIODevice::ReadWrite));
            entry.seek(entry.size() - 20);
            entry.write(QByteArray(20, 'x'));
        } else if (kept == QLatin1String("shared folder")) {
            QVERIFY(::chmod(QFile::encodeName(cacheFolder()).constData(), 0777) == 0);
        }
    }
    QCOMPARE(play(name, script("A")), QStringList { runs });
}

void tst_ScriptCodeCache::nothingIsKept_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("dontWriteBytecode");
    QTest::newRow("PYTHONDONTWRITEBYTECODE") << script("A") << true;
    QTest::newRow("a short script") << QByteArray("marks.append('A')\nmacroplay.stop()\n") << false;
    QTest::newRow("a script that does not compile") << script("A").replace("marks.append", "marks.append(") << false;
}

void tst_ScriptCodeCache::nothingIsKept()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, dontWriteBytecode);
    py::module_::import("sys").attr("dont_write_bytecode") = dontWriteBytecode;
    play(QStringLiteral("unkept.py"), body);
    QCOMPARE(entries(), QStringList());
}

KQT_TEST_MAIN(tst_ScriptCodeCache)
#include "tst_scriptcodecache.moc"
