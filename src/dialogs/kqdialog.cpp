// SPDX-License-Identifier: BSD-3-Clause
#include "kqdialog.h"

#include "app/kqapplication.h"
#include "settings/kqsettings.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>

namespace {

// The registry is process-wide by design: shutdown dismisses every dialog.
struct DialogRegistry
{
    QList<KQDialog *> all;
    QList<KQDialog *> active;
    bool dismissAllInProgress = false;
};

DialogRegistry &registry()
{
    static DialogRegistry r;
    return r;
}

// Before the window system has placed a frame there is no title bar to test;
// a strip this high stands in for it.
constexpr int defaultStripHeight = 10;
// A screen must show this much more than the bare edge of the title strip
// for the user to be able to grab it.
constexpr int reachableInset = 10;

QRect shrunk(const QRect &r)
{
    return r.adjusted(reachableInset, reachableInset, -reachableInset, -reachableInset);
}

bool parseInt(const QString &text, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok, 10);
    return ok;
}

// A stored place far beyond any desktop (a damaged settings file) is put
// back on screen like any other off-screen place; bounding it first keeps
// the geometry arithmetic within int.
int boundedCoordinate(int value)
{
    return qBound(-QWIDGETSIZE_MAX, value, QWIDGETSIZE_MAX);
}

// The application dismisses every dialog when it shuts down.
void registerDismisser()
{
    KQApplication::setDialogDismisser(&KQDialog::dismissAllDialogs);
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerDismisser)

KQDialog::KQDialog(QWidget *parent, Qt::WindowFlags f)
    : QDialog(parent, f)
{
    if (theQApp) {
        const bool hostMainWindow = parent && parent == theQApp->getParentByNameId("mveditor");
        const QPixmap *icon = hostMainWindow ? theQApp->plainDialogIcon() : theQApp->dialogIcon();
        if (icon && !icon->isNull())
            setWindowIcon(QIcon(*icon));
    }
    registry().all.append(this);
}

KQDialog::~KQDialog()
{
    epilog1();
    registry().all.removeOne(this);
}

bool KQDialog::setDeleteOnClose(bool on)
{
    const bool previous = m_deleteOnClose;
    m_deleteOnClose = on;
    return previous;
}

bool KQDialog::setPersistentPosition(bool on)
{
    const bool previous = m_persistentPosition;
    m_persistentPosition = on;
    return previous;
}

QList<KQDialog *> KQDialog::allDialogList()
{
    return registry().all;
}

QList<KQDialog *> KQDialog::activeDialogList()
{
    return registry().active;
}

void KQDialog::setSuffix(const QString &) { }

QString KQDialog::getSuffix()
{
    return QString();
}

void KQDialog::appendSuffixToTitleBar() { }

void KQDialog::show()
{
    if (registry().dismissAllInProgress)
        return;
    if (!testAttribute(Qt::WA_WState_Visible))
        restoreDialogPosition();
    QWidget::show();
}

void KQDialog::hide()
{
    QWidget::hide();
}

// The registry follows the window itself, so a dialog shown or hidden
// through QWidget (show(), hide(), setVisible(), QDialog::done()) is
// registered and dismissed all the same. A window the window system hides
// (minimised) is still shown as far as the registry is concerned.
void KQDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        registerShown();
}

void KQDialog::hideEvent(QHideEvent *event)
{
    if (!event->spontaneous())
        epilog1();
    QDialog::hideEvent(event);
}

int KQDialog::exec()
{
    if (m_persistentPosition)
        restoreDialogPosition();
    void *token = nullptr;
    if (theQApp)
        theQApp->legacyNotifyModalEnter(&token);
    registerShown();

    // done() inside the loop must not queue the dialog: the caller of exec()
    // still reads its answers afterwards.
    const bool savedDeleteOnClose = m_deleteOnClose;
    m_deleteOnClose = false;
    QPointer<KQDialog> guard(this);
    const int result = QDialog::exec();
    if (guard)
        m_deleteOnClose = savedDeleteOnClose;

    if (theQApp)
        theQApp->legacyNotifyModalExit(token);
    return result;
}

void KQDialog::done(int code)
{
    epilog1();
    QDialog::done(code);
    epilog2();
}

void KQDialog::accept()
{
    epilog1();
    QDialog::done(QDialog::Accepted);
    epilog2();
}

void KQDialog::reject()
{
    epilog1();
    QDialog::done(QDialog::Rejected);
    epilog2();
}

void KQDialog::closeEvent(QCloseEvent *)
{
    reject();
}

void KQDialog::raise()
{
    QWidget::raise();
    if (theQApp)
        theQApp->setPendingInternalQtEvents();
}

void KQDialog::deleteLater()
{
    if (theQApp)
        theQApp->deleteLater(this);
    else
        QObject::deleteLater();
}

void KQDialog::dismissAllDialogs()
{
    DialogRegistry &r = registry();
    const bool wasInProgress = r.dismissAllInProgress;
    r.dismissAllInProgress = true;
    // A reject() handler may destroy other dialogs; walk a guarded copy.
    QList<QPointer<KQDialog>> dialogs;
    dialogs.reserve(r.all.size());
    for (KQDialog *dialog : std::as_const(r.all))
        dialogs.append(dialog);
    for (const QPointer<KQDialog> &dialog : std::as_const(dialogs)) {
        if (dialog)
            dialog->reject();
    }
    if (theQApp)
        theQApp->deleteDeferredObjects();
    r.dismissAllInProgress = wasInProgress;
}

QString KQDialog::positionKey() const
{
    return QStringLiteral("DialogPositions/") + windowTitle();
}

void KQDialog::rememberDialogPositionAndSize()
{
    const QString value = QStringLiteral("%1,%2,%3,%4").arg(x()).arg(y()).arg(width()).arg(height());
    KQSettingsWriteStringQ(positionKey(), value);
}

void KQDialog::restoreDialogPosition()
{
    const QString value = KQSettingsReadStringQ(positionKey(), QString());
    const int comma = value.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        const QString xText = value.left(comma);
        const QString yText = value.mid(comma + 1).section(QLatin1Char(','), 0, 0);
        int x = 0;
        int y = 0;
        if (parseInt(xText, &x) && parseInt(yText, &y))
            move(QPoint(boundedCoordinate(x), boundedCoordinate(y)));
    }
    ensureDialogIsOnScreen();
}

void KQDialog::restoreDialogSize(bool, bool)
{
    QString value = KQSettingsReadStringQ(positionKey(), QString());
    if (!value.isEmpty()) {
        // Skip x and y.
        for (int i = 0; i < 2; ++i) {
            const int comma = value.indexOf(QLatin1Char(','));
            if (comma >= 0)
                value = value.mid(comma + 1);
        }
        const int comma = value.indexOf(QLatin1Char(','));
        int w = 0;
        int h = 0;
        if (comma >= 0 && parseInt(value.left(comma), &w) && parseInt(value.mid(comma + 1), &h))
            resize(QSize(w, h));
    }
    ensureDialogIsOnScreen();
}

QRect KQDialog::titleStrip() const
{
    const QRect client = geometry();
    QRect strip(QPoint(client.left(), y()), QPoint(client.right(), client.top() - 1));
    if (strip.height() == 0)
        strip.setBottom(strip.top() + defaultStripHeight - 1);
    return strip;
}

void KQDialog::ensureDialogIsOnScreen()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    for (const QScreen *screen : screens) {
        if (dialogInRect(screen->availableGeometry()))
            return;
    }
    move(screens.first()->availableGeometry().topLeft());
}

bool KQDialog::dialogInRect(const QRect &r) const
{
    return shrunk(r).intersects(titleStrip());
}

void KQDialog::registerShown()
{
    if (!registry().active.contains(this))
        registry().active.append(this);
}

void KQDialog::epilog1()
{
    if (!registry().active.contains(this))
        return;
    if (m_persistentPosition)
        rememberDialogPositionAndSize();
    registry().active.removeOne(this);
    Q_EMIT dismissed();
}

void KQDialog::epilog2()
{
    if (testAttribute(Qt::WA_DeleteOnClose) || m_deleteOnClose)
        deleteLater();
}
