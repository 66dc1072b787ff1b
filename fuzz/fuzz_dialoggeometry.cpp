// SPDX-License-Identifier: BSD-3-Clause
// The remembered geometry of dialogs ("x,y,w,h" under "DialogPositions"):
// arbitrary stored text, then the dialog is shown (which restores position
// and size) and hidden again (which stores its geometry).
//
// Checks: after show() the dialog's title strip is reachable on a screen,
// whatever the stored text said, and what the dialog stores is its own
// geometry in the "x,y,w,h" form.
#include "fuzzapp.h"

#include "dialogs/kqdialog.h"
#include "settings/kqsettings.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

namespace {

const QString title = QStringLiteral("Fuzzed Dialog");
const QString key = QStringLiteral("DialogPositions/") + title;

bool onSomeScreen(const QWidget &dialog)
{
    const QRect frame = dialog.frameGeometry();
    const QRect strip(frame.left(), frame.top(), frame.width(), 10);
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(strip))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Settings are written here, so not an automated run.
    KQtFuzz::startApplication({ false, false });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString stored = KQtFuzz::latin1(data, size);
    KQSettingsWriteStringQ(key, stored);
    {
        KQDialog dialog;
        dialog.setWindowTitle(title);
        dialog.setDeleteOnClose(false);
        dialog.show();
        if (!onSomeScreen(dialog))
            KQtFuzz::fail("the restored dialog is off every screen",
                stored
                    + QStringLiteral("\n-> %1,%2 %3x%4")
                          .arg(dialog.x())
                          .arg(dialog.y())
                          .arg(dialog.width())
                          .arg(dialog.height()));
        dialog.hide();
        static const QRegularExpression geometry(QStringLiteral("^-?\\d+,-?\\d+,\\d+,\\d+$"));
        const QString written = KQSettingsReadStringQ(key, QString());
        if (!geometry.match(written).hasMatch())
            KQtFuzz::fail("the stored geometry is not x,y,w,h", stored + QStringLiteral("\n-> ") + written);
    }
    KQtFuzz::settle();
    return 0;
}
