// SPDX-License-Identifier: BSD-3-Clause
#include "macro/failureevidence.h"
#include "macro/macroplaycontrol.h"

#include "kqtestmain.h"
#include "scopedenv.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <csignal>
#include <memory>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A marker instead of empty content makes a failed comparison show that the file could not be
    // opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The element names and <Path> texts of an XML snapshot, or the parse error.
QString xmlSummary(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<unreadable>");
    QXmlStreamReader xml(&file);
    QStringList paths;
    // Collects the text of every <Path> element in document order.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Path"))
            paths.append(xml.readElementText());
    }
    // On a parse error the error text replaces the list, so the comparison fails with the reason.
    return xml.hasError() ? xml.errorString() : paths.join(QLatin1Char(' '));
}

} // namespace

class tst_FailureEvidence : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void captureWritesEveryVisibleWindow();
    void capturesAreNumberedAndPicturesStop();
    void reportedTargetIsOutlined_data();
    void reportedTargetIsOutlined();
    void installFromEnvironment();

private:
    // init() makes a new folder for each test function, and replacing the pointer removes the
    // previous one.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_FailureEvidence::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_FailureEvidence::cleanup()
{
    // Deletes every top-level widget a test left behind, shown or not, so its windows cannot
    // appear in the next test's captures.
    const QWidgetList leftovers = QApplication::topLevelWidgets();
    for (QWidget *widget : leftovers)
        delete widget;
}

void tst_FailureEvidence::captureWritesEveryVisibleWindow()
{
    auto *named = new QDialog;
    named->setObjectName(QStringLiteral("boardDialog"));
    named->resize(210, 130);
    auto *button = new QPushButton(QStringLiteral("OK"), named);
    button->setObjectName(QStringLiteral("buttonOk"));
    named->show();
    // Two windows without names share their class name: the second is numbered.
    auto *first = new QLabel(QStringLiteral("first"));
    auto *second = new QLabel(QStringLiteral("second"));
    // This label is never shown, and the expected list has no hiddenLabel files, so only visible
    // windows are captured.
    auto *hidden = new QLabel(QStringLiteral("hidden"));
    hidden->setObjectName(QStringLiteral("hiddenLabel"));
    // A name that is no file name is made into one.
    auto *odd = new QLabel(QStringLiteral("odd"));
    odd->setObjectName(QStringLiteral("a/b c"));
    first->show();
    second->show();
    odd->show();
    QVERIFY(QTest::qWaitForWindowExposed(named));

    KQFailureEvidence evidence(m_dir->path());
    const QStringList written = evidence.capture(QStringLiteral("QT MACRO: OBJECT NOT FOUND\nLine 3 Event 1"));
    // Capture number 1 prefixes every name. Each window gives a .png and an .xml, and the report
    // text comes last as failure.txt. written must list them in exactly this order.
    const QStringList expected { QStringLiteral("1-QLabel.png"), QStringLiteral("1-QLabel.xml"),
        QStringLiteral("1-QLabel-2.png"), QStringLiteral("1-QLabel-2.xml"), QStringLiteral("1-a_b_c.png"),
        QStringLiteral("1-a_b_c.xml"), QStringLiteral("1-boardDialog.png"), QStringLiteral("1-boardDialog.xml"),
        QStringLiteral("1-failure.txt") };
    QCOMPARE(written, expected);
    // The folder must hold exactly these files and nothing else. Both lists are sorted because
    // entryList's order differs from capture order.
    QStringList onDisk = QDir(m_dir->path()).entryList(QDir::Files);
    onDisk.sort();
    QStringList sortedExpected = expected;
    sortedExpected.sort();
    QCOMPARE(onDisk, sortedExpected);

    const QImage picture(m_dir->filePath(QStringLiteral("1-boardDialog.png")));
    // The picture is in device pixels: 210x130 times the ratio, so 420x260 at ratio 2.
    QCOMPARE(picture.size(), named->size() * named->devicePixelRatio());
    // One <Path> for the window and one for its child button, each a chain of [index]name:class
    // steps joined by '/'.
    QCOMPARE(xmlSummary(m_dir->filePath(QStringLiteral("1-boardDialog.xml"))),
        QStringLiteral("[1]boardDialog:QDialog [1]boardDialog:QDialog/[1]buttonOk:QPushButton"));
    // The report is written with a newline appended.
    QCOMPARE(readAll(m_dir->filePath(QStringLiteral("1-failure.txt"))),
        QByteArray("QT MACRO: OBJECT NOT FOUND\nLine 3 Event 1\n"));
}

void tst_FailureEvidence::reportedTargetIsOutlined_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("outlined");

    // The button as a report names it: window step, '/', child step.
    const QString path = QStringLiteral("[1]boardDialog:QDialog/[1]buttonOk:QPushButton");
    // The path line follows the "Line ... Event ..." position line, so it is outlined; the FACT
    // line after it changes nothing.
    QTest::newRow("the path after the position") << "QT MACRO: TARGET NOT IDENTIFIED\nLine 3 Event 1 File a.py\n" + path
            + "\nFACT buttonText RECORDED 'Apply' LIVE 'OK'\n"
                                                 << true;
    // A blocked report puts the modal window's lines before the position, and the path after the
    // position is still found.
    QTest::newRow("blocked: the window's facts come first")
        << "QT MACRO: BLOCKED BY A MODAL WINDOW\nBLOCKED BY [1]x:QDialog\nTITLE X\nLine 3 Event 1 File a.py\n" + path
            + "\n"
        << true;
    // The path names a child that does not exist, so nothing is outlined.
    QTest::newRow("a path that finds nothing") << QStringLiteral(
        "QT MACRO: OBJECT NOT FOUND\nLine 3 Event 1 File a.py\n[1]boardDialog:QDialog/[1]gone:QPushButton\n")
                                               << false;
    // Without a position line the path is not taken as a target, even though it names the button.
    QTest::newRow("no position") << QStringLiteral("AssertionError: the grid shows the wrong value\n") + path << false;
}

// The widget a report names is outlined in its window's picture, nowhere else.
void tst_FailureEvidence::reportedTargetIsOutlined()
{
    QFETCH(QString, report);
    QFETCH(bool, outlined);
    auto *dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("boardDialog"));
    // A white background keeps the outline colour apart from anything else in the picture.
    dialog->setStyleSheet(QStringLiteral("background: white"));
    dialog->resize(210, 130);
    auto *button = new QPushButton(QStringLiteral("OK"), dialog);
    button->setObjectName(QStringLiteral("buttonOk"));
    // The left edge is at x=60 and the middle row at y=65, so (62, 65) lies two pixels inside the
    // edge.
    button->setGeometry(60, 50, 80, 30);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    KQFailureEvidence evidence(m_dir->path());
    QVERIFY(evidence.capture(report).contains(QStringLiteral("1-boardDialog.png")));
    const QImage picture
        = QImage(m_dir->filePath(QStringLiteral("1-boardDialog.png"))).convertToFormat(QImage::Format_RGB32);
    const qreal ratio = dialog->devicePixelRatio();
    // Points are logical and are scaled by the ratio; at ratio 2, (62, 65) reads pixel (124, 130).
    const auto isOutline = [&](QPoint at) { return picture.pixelColor(at * ratio) == QColor(0xe5, 0x39, 0x35); };
    // The button's left edge, two pixels in, and a point outside it.
    QCOMPARE(isOutline(QPoint(62, 65)), outlined);
    // (20, 20) is white background far from the button, so an outline drawn over the whole window
    // would fail here.
    QVERIFY(!isOutline(QPoint(20, 20)));
}

void tst_FailureEvidence::capturesAreNumberedAndPicturesStop()
{
    auto *window = new QLabel(QStringLiteral("state"));
    window->setObjectName(QStringLiteral("state"));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    KQFailureEvidence evidence(m_dir->path());
    // A Request capture writes snapshot.txt instead of failure.txt, still with the window's
    // picture and snapshot.
    QCOMPARE(evidence.capture(QStringLiteral("asked"), KQFailureEvidence::Request),
        QStringList(
            { QStringLiteral("1-state.png"), QStringLiteral("1-state.xml"), QStringLiteral("1-snapshot.txt") }));
    // Captures 2 through kMaxPictureCaptures still give three files each: png, xml and report.
    for (int n = 2; n <= KQFailureEvidence::kMaxPictureCaptures; ++n)
        QCOMPARE(evidence.capture(QStringLiteral("again")).size(), 3);
    // A script failing in a loop keeps its reports but no more pictures.
    const int next = KQFailureEvidence::kMaxPictureCaptures + 1;
    // After the limit the numbering goes on, but capture kMaxPictureCaptures + 1 writes only its
    // report text.
    QCOMPARE(evidence.capture(QStringLiteral("once more")), QStringList { QStringLiteral("%1-failure.txt").arg(next) });
    QCOMPARE(readAll(m_dir->filePath(QStringLiteral("%1-failure.txt").arg(next))), QByteArray("once more\n"));
}

void tst_FailureEvidence::installFromEnvironment()
{
    {
        // An empty QByteArray unsets the variable for this block only. Without it,
        // installFromEnvironment gives nullptr.
        ScopedEnv unset("KQT_ARTIFACTS_DIR", QByteArray());
        QCOMPARE(KQFailureEvidence::installFromEnvironment(), nullptr);
    }
    auto *window = new QLabel(QStringLiteral("state"));
    window->setObjectName(QStringLiteral("state"));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // The folder is made when it does not exist yet.
    const QString folder = m_dir->filePath(QStringLiteral("evidence/run1"));
    // The folder is two levels below the temporary folder and does not exist yet.
    ScopedEnv set("KQT_ARTIFACTS_DIR", folder.toLocal8Bit());
    KQFailureEvidence *evidence = KQFailureEvidence::installFromEnvironment();
    QVERIFY(evidence);
    QCOMPARE(evidence->directory(), folder);

    // Every failure the controller notes is captured at once, while the
    // window still shows the failing state.
    macroplayControl::getInstance()->noteFailure(QStringLiteral("macroplay: FILE ERROR / END OF FILE\n"));
    QCOMPARE(readAll(QDir(folder).filePath(QStringLiteral("1-failure.txt"))),
        QByteArray("macroplay: FILE ERROR / END OF FILE\n"));
    QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("1-state.png"))));

    // A runner asks for evidence of a hung run with SIGUSR1.
    std::raise(SIGUSR1);
    // The signal is handled later, so QTRY_VERIFY polls until the snapshot appears. Its number 2
    // follows the failure capture.
    QTRY_VERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("2-snapshot.txt"))));
    QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("2-state.png"))));
    // The test deletes the installed object itself.
    delete evidence;
}

KQT_TEST_MAIN(tst_FailureEvidence)
#include "tst_failureevidence.moc"
