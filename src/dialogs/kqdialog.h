// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include "kqt_export.h"

class QCloseEvent;
class QHideEvent;
class QShowEvent;

// Base class of every dialog of the library and of its hosts.
//
// On top of QDialog it
//  - reopens each dialog where the user last left it: the geometry is kept per
//    window title under "DialogPositions" in the settings store, and a place
//    that is no longer on any screen is pulled back onto screen 0;
//  - keeps a process-wide registry of all dialogs and of the shown ones, so
//    the application can dismiss every dialog at once when it shuts down;
//  - deletes a dialog after it closed through the application's deferred
//    deletion queue, so closing from inside its own handlers is safe; exec()
//    never deletes, its caller owns the dialog afterwards;
//  - tells a legacy host window when a modal loop starts and ends.
//
// The registry follows the dialog's show and hide events, however it is shown
// or hidden. Restoring the position on show() and raise()'s note to the
// application need the calls through a KQDialog (or a subclass).
class KQT_EXPORT KQDialog : public QDialog
{
    Q_OBJECT
public:
    explicit KQDialog(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~KQDialog() override;

    // Both return the previous value.
    bool setDeleteOnClose(bool on);
    bool setPersistentPosition(bool on);

    // Rejects every dialog, shown or not, and deletes those that ask for
    // deletion on close. show() does nothing while this runs.
    static void dismissAllDialogs();

    // Every existing dialog, in order of construction, and the dialogs shown
    // by show() or exec() and not yet done, hidden or destroyed.
    static QList<KQDialog *> allDialogList();
    static QList<KQDialog *> activeDialogList();

    // Title suffixes are not used any more; these keep old hosts compiling.
    static void setSuffix(const QString &suffix);
    static QString getSuffix();
    void appendSuffixToTitleBar();

Q_SIGNALS:
    // Each time the dialog stops being shown (done, accepted, rejected, hidden
    // or destroyed while shown), after its geometry was saved.
    void dismissed();

public Q_SLOTS:
    void accept() override;
    // Closing the window through its frame is a rejection.
    void closeEvent(QCloseEvent *event) override;
    void done(int code) override;
    int exec() override;
    // These three hide QWidget's non-virtual slots: called through a QWidget
    // or QDialog pointer, Qt's own run and the dialog keeps no position.
    virtual void hide();
    virtual void show();
    virtual void raise();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Hands the dialog to the application's deferred deletion queue. It hides
    // QObject::deleteLater(), which a QObject pointer still reaches.
    void deleteLater();

    void rememberDialogPositionAndSize();
    void restoreDialogPosition();
    // The arguments are kept for old callers and have no effect.
    void restoreDialogSize(bool unusedWidth = true, bool unusedHeight = true);

private:
    QString positionKey() const;
    QRect titleStrip() const;
    void ensureDialogIsOnScreen();
    bool dialogInRect(const QRect &r) const;
    void registerShown();
    void epilog1();
    void epilog2();

    bool m_deleteOnClose = true;
    bool m_persistentPosition = true;
};
