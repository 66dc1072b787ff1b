// SPDX-License-Identifier: BSD-3-Clause
#include <pybind11/embed.h>

#include "dialogs/kq3filedialog.h"
#include "dialogs/kqfiledialog.h"
#include "macro/keltaqtmacro.h"
#include "macro/macroplaycontrol.h"

#include "kqtestmain.h"
#include "modalanswerer.h"
#include "scopedenv.h"
#include "scriptinginterpreter.h"

#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>

namespace py = pybind11;

// Called from test scripts: two file choices in a row, as a host would make.
PYBIND11_EMBEDDED_MODULE(kqtfiles, m)
{
    // openTwo makes two file choices in one Python call, through two different dialog classes.
    // During playback it must therefore take two FILEBROWSER events in turn. The pair reaches
    // Python as a tuple of two str, which playbackTakesSuccessivePaths casts back to a std::pair.
    m.def("openTwo", [] {
        const QString first = KQFileDialog::getOpenFileName(nullptr, QStringLiteral("First"));
        const QString second = KQ3FileDialog::getSaveFileName();
        return std::make_pair(first.toStdString(), second.toStdString());
    });
    // openOne asks for a single path. playbackThatEndsFirstGivesAnEmptyPath calls it from a script
    // that holds no event for it.
    m.def("openOne", [] { return KQFileDialog::getOpenFileName().toStdString(); });
}

class tst_KQFileDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void recordingPromptsAndRecordsUnexpanded_data();
    void recordingPromptsAndRecordsUnexpanded();
    void openFileNamesIsRefusedDuringMacroWork();
    void playbackTakesSuccessivePaths();
    void playbackThatEndsFirstGivesAnEmptyPath();
    void outsideMacroWorkTheRealDialogAnswers();

private:
    // writeScript returns the path of a new script in m_dir. The static counter gives each call
    // its own name (s1.py, s2.py, ...), so a later test never overwrites an earlier script.
    QString writeScript(const QByteArray &body);
    QTemporaryDir m_dir;
    // One interpreter serves every test function. It is created in initTestCase before any py::
    // call, so the scripts of all tests share its state.
    std::unique_ptr<ScriptingInterpreter> m_python;
};

void tst_KQFileDialog::initTestCase()
{
    m_python = std::make_unique<ScriptingInterpreter>();
    QVERIFY2(m_python->isReady(), qPrintable(m_python->error()));
    // The import runs in the __main__ namespace, where the played scripts also run and where the
    // tests read back paths, between and lonely. Because of this import, the scripts can call
    // kqtfiles.openTwo() without importing it themselves.
    py::exec("import kqtfiles");
    // With native dialogs off, Qt shows its own QFileDialog widget. Only then can
    // outsideMacroWorkTheRealDialogAnswers catch it through qobject_cast and choose a file.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
}

QString tst_KQFileDialog::writeScript(const QByteArray &body)
{
    static int count = 0;
    const QString path = m_dir.filePath(QStringLiteral("s%1.py").arg(++count));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(body);
    return path;
}

void tst_KQFileDialog::recordingPromptsAndRecordsUnexpanded_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("returned");
    QTest::addColumn<QByteArray>("recorded");
    // The caller gets the path expanded against KQT_BOARDS, which is set by the ScopedEnv in the
    // test. The script records the text exactly as it was typed, with $KQT_BOARDS still in it.
    QTest::newRow("dollar reference") << "$KQT_BOARDS/a.pcb" << true << "/home/t/a.pcb"
                                      << QByteArray("'path'              :'$KQT_BOARDS/a.pcb'");
    // Each backslash of the path is doubled in the recorded Python literal. The C++ literal then
    // doubles it again, so C:\new becomes C:\\\\new here.
    QTest::newRow("windows path") << "C:\\new\\table.pcb" << true << "C:\\new\\table.pcb"
                                  << QByteArray("'path'              :'C:\\\\new\\\\table.pcb'");
    // On cancel the typed text is dropped: an empty path is both returned and recorded.
    QTest::newRow("cancel gives an empty path") << "ignored" << false << "" << QByteArray("'path'              :''");
}

void tst_KQFileDialog::recordingPromptsAndRecordsUnexpanded()
{
    QFETCH(QString, typed);
    QFETCH(bool, accept);
    QFETCH(QString, returned);
    QFETCH(QByteArray, recorded);
    // KQT_BOARDS is set only while this function runs, so its value cannot reach other tests.
    ScopedEnv boards("KQT_BOARDS", "/home/t");
    // Each row records into its own file, named after its data tag, so no row reads another row's
    // recording.
    const QString script = m_dir.filePath(QStringLiteral("recorded-%1.py").arg(QTest::currentDataTag()));
    macroplayControl *control = macroplayControl::getInstance();
    // While recording, getOpenFileName asks for the path with a QInputDialog instead of showing a
    // file dialog.
    QCOMPARE(control->recordEventsToFile(QFile::encodeName(script).constData()), 1);

    ModalAnswerer answerer;
    QString title;
    QString label;
    answerer.enqueue([&](QWidget *modal) {
        auto *prompt = qobject_cast<QInputDialog *>(modal);
        QVERIFY(prompt);
        title = prompt->windowTitle();
        label = prompt->labelText();
        // Recording is off while the prompt is open and back on after it (checked further down).
        // That keeps the prompt's own clicks and keys out of the script.
        QVERIFY(!KeltaQtMacro::getInstance()->isRecording()); // the prompt itself is not recorded
        prompt->setTextValue(typed);
        accept ? prompt->accept() : prompt->reject();
    });
    QCOMPARE(KQFileDialog::getOpenFileName(), returned);
    QCOMPARE(title, QStringLiteral("Recording Autotest"));
    QCOMPARE(label, QStringLiteral("Enter Path (can use envrionment vars)"));
    QVERIFY(KeltaQtMacro::getInstance()->isRecording());
    // Recording is stopped before the file is read, so the FILEBROWSER event is already in it.
    control->stop();

    QFile file(script);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY2(text.contains("macroplay.event('FILEBROWSER', {"), text.constData());
    QVERIFY2(text.contains(recorded), text.constData());
}

void tst_KQFileDialog::openFileNamesIsRefusedDuringMacroWork()
{
    macroplayControl *control = macroplayControl::getInstance();
    QCOMPARE(control->recordEventsToFile(QFile::encodeName(m_dir.filePath(QStringLiteral("names.py"))).constData()), 1);
    ModalAnswerer answerer;
    QString text;
    answerer.enqueue([&](QWidget *modal) {
        text = modal->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text();
        ModalAnswerer::click(QStringLiteral("OK"))(modal);
    });
    // While recording, getOpenFileNames shows a box titled WARNING and returns an empty list. The
    // queued action reads the box text and closes it with OK.
    QVERIFY(KQFileDialog::getOpenFileNames().isEmpty());
    QCOMPARE(answerer.seen(), QStringList { QStringLiteral("WARNING") });
    QCOMPARE(text, QStringLiteral("getOpenFileNames not yet supported for AUTOTEST"));
    // Stops the recording so that the next test starts with none.
    control->stop();
}

void tst_KQFileDialog::playbackTakesSuccessivePaths()
{
    ScopedEnv dir("KQT_DIR", "/boards");
    const QString script = writeScript("paths = kqtfiles.openTwo()\n"
                                       "#------------------- EVENT 00000001 -------------------\n"
                                       "macroplay.event('FILEBROWSER', {\n"
                                       "'path'              :'%KQT_DIR%/first.pcb'\n"
                                       "})\n"
                                       "#ENDEVENT\n"
                                       "between = 1\n"
                                       "#------------------- EVENT 00000002 -------------------\n"
                                       "macroplay.event('FILEBROWSER', {\n"
                                       "'path'              :'C:\\\\new\\\\second.pcb'\n"
                                       "})\n"
                                       "#ENDEVENT\n"
                                       "macroplay.stop()\n");
    // The openTwo call on the script's first line is answered by the FILEBROWSER events written
    // below it, in file order. The first path has %KQT_DIR% expanded to /boards; the second, from
    // the KQ3FileDialog call, comes back unchanged. The line between the two events still runs.
    QCOMPARE(macroplayControl::getInstance()->startPlayback(QFile::encodeName(script).constData()), 1);
    const auto paths = py::module_::import("__main__").attr("paths").cast<std::pair<std::string, std::string>>();
    QCOMPARE(QString::fromStdString(paths.first), QStringLiteral("/boards/first.pcb"));
    QCOMPARE(QString::fromStdString(paths.second), QStringLiteral("C:\\new\\second.pcb"));
    QCOMPARE(py::module_::import("__main__").attr("between").cast<int>(), 1);
    QVERIFY(!macroplayControl::getInstance()->runFailed());
}

void tst_KQFileDialog::playbackThatEndsFirstGivesAnEmptyPath()
{
    // AUTOTEST is set only for this test, through ScopedEnv.
    ScopedEnv autotest("AUTOTEST", "1");
    const QString script = writeScript("lonely = kqtfiles.openOne()\n");
    QCOMPARE(macroplayControl::getInstance()->startPlayback(QFile::encodeName(script).constData()), 1);
    // No event follows the call, so openOne gets an empty path.
    QCOMPARE(py::module_::import("__main__").attr("lonely").cast<std::string>(), std::string());
    QVERIFY(macroplayControl::getInstance()->runFailed()); // end of file without stop()
}

void tst_KQFileDialog::outsideMacroWorkTheRealDialogAnswers()
{
    const QString chosen = m_dir.filePath(QStringLiteral("real.pcb"));
    // Creates an empty file, so there is an existing file for the open dialog to select.
    QFile(chosen).open(QIODevice::WriteOnly);
    ModalAnswerer answerer;
    answerer.enqueue([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        dialog->selectFile(chosen);
        // accept is called through the meta-object system, so it goes through the dialog's own
        // slot, which takes the selected file as the result.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    // Neither recording nor playback is active here, so the real dialog appears and the chosen
    // path comes back unchanged.
    QCOMPARE(KQFileDialog::getOpenFileName(nullptr, QStringLiteral("Open"), m_dir.path()), chosen);
}

KQT_TEST_MAIN(tst_KQFileDialog)
#include "tst_kqfiledialog.moc"
