#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGUSR2 (a test driver asks for a fresh widget map) into a Qt signal
// delivered on the GUI thread. SIGINT and SIGTERM are the session's.
class UnixSignalWatcher : public QObject
{
    Q_OBJECT
public:
    explicit UnixSignalWatcher(QObject *parent = nullptr);
    ~UnixSignalWatcher() override;

Q_SIGNALS:
    void widgetMapRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
};
