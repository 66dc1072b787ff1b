// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "kqt_export.h"

// The Qt counterpart of a native host window: an invisible Qt widget that
// lives inside the foreign window, so that Qt dialogs can be given it as
// their parent. Top-level children shown through it are made transient for
// the foreign window, so the window manager keeps them above the host.
class KQT_EXPORT QWinWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QWinWidget(WId nativeParent, Qt::WindowFlags flags = {});
    ~QWinWidget() override;

    WId parentWindow() const { return m_nativeParent; }
    // The foreign window as a QWindow, or null when the platform has none.
    QWindow *foreignWindow() const { return m_foreign; }

    void show();
    void showCentered();
    // Centres the widget on the native parent.
    void center();

protected:
    void childEvent(QChildEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WId m_nativeParent;
    QPointer<QWindow> m_foreign;
};
