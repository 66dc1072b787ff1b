// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGINT and SIGTERM (end the session) and SIGUSR2 (a test driver asks
// for a fresh widget map) into Qt signals delivered on the GUI thread.
class UnixSignalWatcher : public QObject
{
    Q_OBJECT
public:
    explicit UnixSignalWatcher(QObject *parent = nullptr);
    ~UnixSignalWatcher() override;

Q_SIGNALS:
    void terminationRequested();
    void widgetMapRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
};
