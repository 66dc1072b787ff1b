// SPDX-License-Identifier: BSD-3-Clause
// Dialog geometry from a damaged settings file: coordinates at the ends of
// the int range must still bring the dialog back onto the screen.
#include "dialogs/kqdialog.h"

#include "kqtestmain.h"
#include "settings/kqsettings.h"

#include <QScreen>

class tst_KQDialogDamagedGeometry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void extremeStoredPlace_data();
    void extremeStoredPlace();
};

void tst_KQDialogDamagedGeometry::initTestCase()
{
    QVERIFY(!qEnvironmentVariableIsSet("AUTOTEST")); // the geometry is stored for real
}

void tst_KQDialogDamagedGeometry::extremeStoredPlace_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("smallest int") << "-2147483648,-2147483648,0,0";
    QTest::newRow("largest int") << "2147483647,2147483647,2147483647,2147483647";
    QTest::newRow("smallest x, largest y") << "-2147483648,2147483647,300,200";
    QTest::newRow("far beyond the desktop") << "-100000000,100000000,300,200";
}

void tst_KQDialogDamagedGeometry::extremeStoredPlace()
{
    QFETCH(QString, stored);
    const QString title = QStringLiteral("Damaged place");
    KQSettingsWriteStringQ(QStringLiteral("DialogPositions/") + title, stored);
    KQDialog dialog;
    dialog.setWindowTitle(title);
    dialog.setDeleteOnClose(false);
    dialog.show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(
        screen.contains(dialog.pos()), qPrintable(QStringLiteral("dialog at %1,%2").arg(dialog.x()).arg(dialog.y())));
    dialog.hide();
    // What goes back into the settings is the place the dialog really had.
    QCOMPARE(KQSettingsReadStringQ(QStringLiteral("DialogPositions/") + title, QString()),
        QStringLiteral("%1,%2,%3,%4").arg(dialog.x()).arg(dialog.y()).arg(dialog.width()).arg(dialog.height()));
}

KQT_TEST_MAIN(tst_KQDialogDamagedGeometry)
#include "tst_kqdialogdamagedgeometry.moc"
