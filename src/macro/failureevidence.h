// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "kqt_export.h"

class QSocketNotifier;
class QWidget;

// Keeps what the interface looked like when a scripted run went wrong, so
// that a CI report can show it rather than only describe it.
//
// Every capture gets the next number n and writes into one folder:
//   <n>-<objectName or class>.png  QWidget::grab() of each visible top-level widget
//   <n>-<objectName or class>.xml  the XML snapshot of the same widget and its children
//   <n>-failure.txt                the failure report, for a failure of the run
//   <n>-snapshot.txt               the reason, for a capture asked for from outside
// The text file is written last: once it exists, the capture is complete.
//
// Images and XML stop after a few captures (a script that fails in a loop
// must not fill the disk); the text files never stop.
class KQT_EXPORT KQFailureEvidence : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(KQFailureEvidence)
public:
    enum Trigger { Failure, Request };

    explicit KQFailureEvidence(const QString &directory, QObject *parent = nullptr);
    ~KQFailureEvidence() override;

    // For hosts, once, after the Python modules are installed. When the
    // environment variable KQT_ARTIFACTS_DIR names a folder (created if
    // needed), installs a collector for it that captures every failure the
    // macro controller notes, and answers SIGUSR1 with a capture as well:
    // a suite runner sends it before it kills a hung run. The same signal
    // also dumps the Python stack of every thread to standard error, which
    // works even while a script blocks the GUI thread. Returns the collector
    // (owned by the application object), or null when the variable is unset
    // or the folder cannot be made.
    static KQFailureEvidence *installFromEnvironment();

    QString directory() const { return m_directory; }

    // Captures the current state now; returns the names of the files written.
    QStringList capture(const QString &report, Trigger trigger = Failure);

    // How many captures write images and XML.
    static constexpr int kMaxPictureCaptures = 10;

private:
    void answerSignals();
    // Each shown window's picture and object dump; `target`, when shown, is
    // outlined in its window's picture.
    QStringList captureWindows(const QString &prefix, const QWidget *target);

    QString m_directory;
    int m_captures = 0;
    QSocketNotifier *m_signalNotifier = nullptr;
};
