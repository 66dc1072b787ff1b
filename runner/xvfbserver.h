// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QObject>
#include <QProcess>
#include <QTimer>

// A private X server for one script: Xvfb picks a free display itself
// (-displayfd), so parallel runs and other users' servers never collide.
// The server stops when this object is destroyed.
class XvfbServer : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(XvfbServer)
public:
    explicit XvfbServer(QObject *parent = nullptr);
    ~XvfbServer() override;

    static bool available();

    void start();
    QString display() const { return m_display; } // ":N" once ready

Q_SIGNALS:
    void ready(const QString &display);
    void failed(const QString &error);

private:
    void readDisplay();
    void fail(const QString &error);

    QProcess m_process;
    QTimer m_startLimit;
    QByteArray m_output;
    QString m_display;
};
