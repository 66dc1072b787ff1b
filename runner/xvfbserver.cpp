// SPDX-License-Identifier: BSD-3-Clause
#include "xvfbserver.h"

#include "childprocess.h"

#include <QStandardPaths>

namespace {
constexpr int kStartLimitMs = 15000;
}

XvfbServer::XvfbServer(QObject *parent)
    : QObject(parent)
{
    m_startLimit.setSingleShot(true);
    connect(&m_startLimit, &QTimer::timeout, this,
        [this] { fail(QStringLiteral("Xvfb named no display within %1 s").arg(kStartLimitMs / 1000)); });
    ChildProcess::tieToRunner(&m_process);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &XvfbServer::readDisplay);
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failed start is handled here; a server that exits before naming a display is
        // caught by the finished handler below.
        if (error == QProcess::FailedToStart)
            fail(QStringLiteral("cannot start Xvfb: %1").arg(m_process.errorString()));
    });
    connect(&m_process, &QProcess::finished, this, [this] {
        // Once a display is known, the server ending is not reported by this object.
        if (m_display.isEmpty())
            fail(QStringLiteral("Xvfb stopped at once: %1")
                     .arg(QString::fromLocal8Bit(m_process.readAllStandardError()).trimmed()));
    });
}

XvfbServer::~XvfbServer()
{
    // Disconnected first so stopping the server emits no failed() from an object being destroyed.
    m_process.disconnect(this);
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(1000);
    }
}

bool XvfbServer::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
}

void XvfbServer::start()
{
    // -displayfd 1: the chosen display number arrives on standard output.
    m_process.start(QStringLiteral("Xvfb"),
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
            QStringLiteral("-noreset") });
    m_startLimit.start(kStartLimitMs);
}

void XvfbServer::readDisplay()
{
    // Output is gathered until a full line arrives; "99\n" gives ":99". Later output is ignored
    // once the display is set.
    m_output += m_process.readAllStandardOutput();
    if (!m_display.isEmpty() || !m_output.contains('\n'))
        return;
    bool ok = false;
    const int number = m_output.left(m_output.indexOf('\n')).trimmed().toInt(&ok);
    if (!ok) {
        fail(QStringLiteral("Xvfb wrote no display number: %1").arg(QString::fromLocal8Bit(m_output).trimmed()));
        return;
    }
    m_startLimit.stop();
    m_display = QStringLiteral(":%1").arg(number);
    Q_EMIT ready(m_display);
}

void XvfbServer::fail(const QString &error)
{
    m_startLimit.stop();
    // Disconnecting before the kill keeps the finished handler and readDisplay() from emitting a
    // second signal.
    m_process.disconnect(this);
    if (m_process.state() != QProcess::NotRunning)
        m_process.kill();
    Q_EMIT failed(error);
}
