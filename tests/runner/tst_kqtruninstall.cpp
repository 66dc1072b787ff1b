// SPDX-License-Identifier: BSD-3-Clause
// kqt-run and kqt-host where they are built and where they are installed:
// the runner finds the host in both places, installed programs find the
// library relative to themselves, both explain themselves on a machine
// without a display, and the installed pytest plugin finds the runner.
#include "junitcheck.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Installs the build tree once into a temporary prefix, then starts the built and the installed
// kqt-run and kqt-host as child processes and checks their exit codes, console text and JUnit
// reports. runProgram is the common way to start a program here: it applies bareEnvironment, works
// from the fixtures folder so relative script names like scripts/pass.py resolve there, and
// gathers both streams into a Result. initTestCase must succeed first, because every "@" row and
// the copied host need the install under m_prefix. The pytest test builds its own QProcess on the
// same bare environment, adding only the plugin's folder to PYTHONPATH.
struct Result
{
    int exitCode = -1;
    QString out;
    QString err;
};

// No display, no platform chosen, no library search path, no kqt-host on PATH.
QProcessEnvironment bareEnvironment(const QString &tempDir)
{
    // Starting from the system environment keeps variables like HOME. Only the variables that
    // could let a program find a display, a platform or the library by accident are removed.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LD_LIBRARY_PATH" })
        env.remove(QLatin1String(name));
    // PATH is replaced rather than trimmed, so no kqt-host from the build or the prefix can be
    // found through it. The runner has to locate the host by itself.
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    // Anything a program makes in its temp folder lands inside the test's temporary folder and is
    // deleted with it.
    env.insert(QStringLiteral("TMPDIR"), tempDir);
    return env;
}

Result runProgram(const QString &program, const QStringList &arguments, const QString &tempDir)
{
    QProcess process;
    process.setProcessEnvironment(bareEnvironment(tempDir));
    process.setWorkingDirectory(QStringLiteral(KQT_RUNNER_FIXTURES));
    process.start(program, arguments);
    Result result;
    // A program that hangs gets two minutes. It is then killed, and the Result keeps exitCode -1
    // and empty streams, which makes every later check fail.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A crash is folded into -1 as well, so a comparison with 0 or 1 cannot mistake a signal for
    // an exit status.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace

class tst_KqtRunInstall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void helpWithoutDisplay_data();
    void helpWithoutDisplay();
    void runnerFindsTheHost_data();
    void runnerFindsTheHost();
    void hostWithoutLibraryIsAnError();
    void installedPytestPluginFindsTheRunner();

private:
    // Holds the install prefix and every report and copy the tests make. All of it is deleted when
    // the test object goes.
    QTemporaryDir m_dir;
    QString m_prefix;
};

void tst_KqtRunInstall::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_prefix = m_dir.filePath(QStringLiteral("prefix"));
    QProcess install;
    install.start(QStringLiteral(CMAKE_COMMAND),
        { QStringLiteral("--install"), QStringLiteral(KQT_BUILD_DIR), QStringLiteral("--prefix"), m_prefix });
    // cmake --install copies what KQT_BUILD_DIR built into the prefix. If this fails or times out,
    // the whole test case stops.
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
}

void tst_KqtRunInstall::helpWithoutDisplay_data()
{
    QTest::addColumn<QString>("program"); // @ stands for the install prefix
    QTest::newRow("installed kqt-host") << "@/bin/kqt-host";
    QTest::newRow("installed kqt-run") << "@/bin/kqt-run";
    QTest::newRow("built kqt-host") << KQT_HOST;
    QTest::newRow("built kqt-run") << KQT_RUN;
}

void tst_KqtRunInstall::helpWithoutDisplay()
{
    QFETCH(QString, program);
    // "@" becomes the prefix. For example, "@/bin/kqt-host" turns into "<temporary
    // folder>/prefix/bin/kqt-host".
    program.replace(QLatin1Char('@'), m_prefix);
    const Result result = runProgram(program, { QStringLiteral("--help") }, m_dir.path());
    // --help must succeed without any display, so printing the usage cannot depend on a platform
    // plugin.
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // The usage text must carry the offscreen hint for machines that have no display.
    QVERIFY2(result.out.contains(QLatin1String("-platform offscreen")), qPrintable(result.out));
    // Either option satisfies this check, so the same check serves both the host rows and the
    // runner rows.
    QVERIFY(result.out.contains(QLatin1String("--play")) || result.out.contains(QLatin1String("--junit")));
}

void tst_KqtRunInstall::runnerFindsTheHost_data()
{
    QTest::addColumn<QString>("runner");
    QTest::newRow("installed, kqt-host beside it") << "@/bin/kqt-run";
    QTest::newRow("build tree, kqt-host in host/") << KQT_RUN;
}

void tst_KqtRunInstall::runnerFindsTheHost()
{
    QFETCH(QString, runner);
    runner.replace(QLatin1Char('@'), m_prefix);
    const QString junit = m_dir.filePath(QStringLiteral("found.xml"));
    const Result result
        = runProgram(runner, { QStringLiteral("--junit"), junit, QStringLiteral("scripts/pass.py") }, m_dir.path());
    const JUnitCheck::Report report = JUnitCheck::read(junit);
    // An empty error means the report file exists and could be parsed.
    QCOMPARE(report.error, QString());
    const JUnitCheck::TestCase testCase = report.cases.value(QStringLiteral("scripts/pass.py"));
    // The host started and played the script to its end (exit status 0).
    QCOMPARE(testCase.systemOut, QStringLiteral("total 45\n"));
    // This is checked last, so a failure prints both streams after the report checks have shown
    // what went wrong.
    QVERIFY2(result.exitCode == 0, qPrintable(result.out + result.err));
}

void tst_KqtRunInstall::hostWithoutLibraryIsAnError()
{
    // An installed host copied where the library is not beside it.
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere/bin"));
    QVERIFY(QDir().mkpath(elsewhere));
    const QString host = elsewhere + QStringLiteral("/kqt-host");
    // Only the executable is copied, so the library it needs is not beside it.
    QVERIFY(QFile::copy(m_prefix + QStringLiteral("/bin/kqt-host"), host));
    const QString junit = m_dir.filePath(QStringLiteral("nolib.xml"));
    const Result result = runProgram(QStringLiteral(KQT_RUN),
        { QStringLiteral("--host"), host, QStringLiteral("--junit"), junit, QStringLiteral("scripts/pass.py") },
        m_dir.path());
    QCOMPARE(result.exitCode, 1);
    const JUnitCheck::Report report = JUnitCheck::read(junit);
    QCOMPARE(report.error, QString());
    const JUnitCheck::TestCase testCase = report.cases.value(QStringLiteral("scripts/pass.py"));
    QCOMPARE(testCase.problems, QStringList { QStringLiteral("error") });
    // The host could not start, which gives exit status 127. The dynamic loader's complaint naming
    // libKQt must reach the case's system-err.
    QCOMPARE(testCase.message, QStringLiteral("the host ended without a verdict (exit status 127)"));
    QVERIFY(testCase.systemErr.contains(QLatin1String("libKQt")));
}

void tst_KqtRunInstall::installedPytestPluginFindsTheRunner()
{
    // The plugin as installed, on PYTHONPATH as the README says; kqt-run is
    // not on PATH: the plugin finds it in the bin folder of its prefix.
    QProcess pytest;
    QProcessEnvironment env = bareEnvironment(m_dir.path());
    // Only the installed plugin folder is on PYTHONPATH, so the plugin must be found exactly where
    // the install put it.
    env.insert(QStringLiteral("PYTHONPATH"), m_prefix + QStringLiteral("/share/kqt/pytest"));
    // This stops Python from writing bytecode caches into the install prefix.
    env.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1"));
    pytest.setProcessEnvironment(env);
    pytest.setWorkingDirectory(QStringLiteral(KQT_RUNNER_FIXTURES));
    // -p pytest_kqt loads the plugin explicitly, and no:cacheprovider stops pytest from writing a
    // cache into the fixtures folder. The kqt_files ini value limits collection to pass.py, and
    // evidence goes to the temporary folder.
    pytest.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-m"), QStringLiteral("pytest"), QStringLiteral("-p"), QStringLiteral("pytest_kqt"),
            QStringLiteral("-p"), QStringLiteral("no:cacheprovider"), QStringLiteral("-o"),
            QStringLiteral("kqt_files=pass.py"), QStringLiteral("--kqt-artifacts"),
            m_dir.filePath(QStringLiteral("pytest-artifacts")), QStringLiteral("scripts/pass.py") });
    QVERIFY(pytest.waitForFinished(120000));
    const QString out = QString::fromUtf8(pytest.readAllStandardOutput() + pytest.readAllStandardError());
    // Requiring "1 passed" in pytest's summary proves the script was collected and played. An exit
    // status of 0 alone could also mean nothing was collected.
    QVERIFY2(pytest.exitCode() == 0 && out.contains(QLatin1String("1 passed")), qPrintable(out));
}

QTEST_GUILESS_MAIN(tst_KqtRunInstall)
#include "tst_kqtruninstall.moc"
