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
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Path"))
            paths.append(xml.readElementText());
    }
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
    void installFromEnvironment();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_FailureEvidence::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_FailureEvidence::cleanup()
{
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
    const QStringList expected { QStringLiteral("1-QLabel.png"), QStringLiteral("1-QLabel.xml"),
        QStringLiteral("1-QLabel-2.png"), QStringLiteral("1-QLabel-2.xml"), QStringLiteral("1-a_b_c.png"),
        QStringLiteral("1-a_b_c.xml"), QStringLiteral("1-boardDialog.png"), QStringLiteral("1-boardDialog.xml"),
        QStringLiteral("1-failure.txt") };
    QCOMPARE(written, expected);
    QStringList onDisk = QDir(m_dir->path()).entryList(QDir::Files);
    onDisk.sort();
    QStringList sortedExpected = expected;
    sortedExpected.sort();
    QCOMPARE(onDisk, sortedExpected);

    const QImage picture(m_dir->filePath(QStringLiteral("1-boardDialog.png")));
    QCOMPARE(picture.size(), named->size() * named->devicePixelRatio());
    QCOMPARE(xmlSummary(m_dir->filePath(QStringLiteral("1-boardDialog.xml"))),
        QStringLiteral("[1]boardDialog:QDialog [1]boardDialog:QDialog/[1]buttonOk:QPushButton"));
    QCOMPARE(readAll(m_dir->filePath(QStringLiteral("1-failure.txt"))),
        QByteArray("QT MACRO: OBJECT NOT FOUND\nLine 3 Event 1\n"));
}

void tst_FailureEvidence::capturesAreNumberedAndPicturesStop()
{
    auto *window = new QLabel(QStringLiteral("state"));
    window->setObjectName(QStringLiteral("state"));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    KQFailureEvidence evidence(m_dir->path());
    QCOMPARE(evidence.capture(QStringLiteral("asked"), KQFailureEvidence::Request),
        QStringList(
            { QStringLiteral("1-state.png"), QStringLiteral("1-state.xml"), QStringLiteral("1-snapshot.txt") }));
    for (int n = 2; n <= KQFailureEvidence::kMaxPictureCaptures; ++n)
        QCOMPARE(evidence.capture(QStringLiteral("again")).size(), 3);
    // A script failing in a loop keeps its reports but no more pictures.
    const int next = KQFailureEvidence::kMaxPictureCaptures + 1;
    QCOMPARE(evidence.capture(QStringLiteral("once more")), QStringList { QStringLiteral("%1-failure.txt").arg(next) });
    QCOMPARE(readAll(m_dir->filePath(QStringLiteral("%1-failure.txt").arg(next))), QByteArray("once more\n"));
}

void tst_FailureEvidence::installFromEnvironment()
{
    {
        ScopedEnv unset("KQT_ARTIFACTS_DIR", QByteArray());
        QCOMPARE(KQFailureEvidence::installFromEnvironment(), nullptr);
    }
    auto *window = new QLabel(QStringLiteral("state"));
    window->setObjectName(QStringLiteral("state"));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // The folder is made when it does not exist yet.
    const QString folder = m_dir->filePath(QStringLiteral("evidence/run1"));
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
    QTRY_VERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("2-snapshot.txt"))));
    QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("2-state.png"))));
    delete evidence;
}

KQT_TEST_MAIN(tst_FailureEvidence)
#include "tst_failureevidence.moc"
