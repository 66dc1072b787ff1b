// SPDX-License-Identifier: BSD-3-Clause
// Python.h must come before any Qt header.
#include <Python.h>

#include "failureevidence.h"

#include "app/kqrunenvironment.h"
#include "kqtlogging.h"
#include "macro/keltaqtmacro.h"
#include "macro/macrocontroller_p.h"
#include "macro/macrosession_p.h"
#include "macro/qtobjectxmldump.h"
#include "macro/scriptinterpreter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QSocketNotifier>
#include <QWidget>

#include <algorithm>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The signal handler may only write to a descriptor; the GUI thread reads
// the other end. One pair per process, because signal dispositions are.
int requestPipe[2] = { -1, -1 };

void forwardRequest(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(requestPipe[0], &byte, 1);
}

// Installed after our own handler so that it chains to it: the Python stack
// is dumped from inside the signal handler, so it is written even while a
// script holds the GUI thread (time.sleep, an endless loop). "_signal", not
// "signal": the latter imports enum, which a passing run never needs.
void dumpPythonStackOnRequest()
{
    if (!Py_IsInitialized())
        return;
    const PyGILState_STATE gil = PyGILState_Ensure();
    PyRun_SimpleString("try:\n"
                       "    import faulthandler as _kqt_fh, _signal as _kqt_sig\n"
                       "    _kqt_fh.register(_kqt_sig.SIGUSR1, all_threads=True, chain=True)\n"
                       "    del _kqt_fh, _kqt_sig\n"
                       "except Exception:\n"
                       "    pass\n");
    PyGILState_Release(gil);
}

QString fileNamePart(const QWidget *widget)
{
    QString name = widget->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(widget->metaObject()->className());
    for (QChar &c : name) {
        const bool safe = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.');
        if (!safe)
            c = QLatin1Char('_');
    }
    return name;
}

// The widget a replay report is about: the object path on the line after
// the script position ("Line L Event E File F"), when it names a live widget.
QPointer<QWidget> reportedTarget(const QString &report)
{
    const QStringList lines = report.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!lines.at(i).startsWith(QLatin1String("Line ")) || !lines.at(i).contains(QLatin1String(" Event ")))
            continue;
        const QString &path = lines.at(i + 1);
        QObject *object = nullptr;
        if (path.startsWith(QLatin1Char('[')) && KeltaQtMacro::convertStringToQTObject(path, &object))
            return qobject_cast<QWidget *>(object);
        return nullptr;
    }
    return nullptr;
}

// A window's picture with the reported target outlined, so that people see
// at once what the report is about.
QPixmap pictureOf(QWidget *window, const QWidget *target)
{
    QPixmap picture = window->grab();
    if (!target || target->window() != window || !target->isVisible())
        return picture;
    const QRect area(target->mapTo(window, QPoint(0, 0)), target->size());
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(0xe5, 0x39, 0x35), 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(1, 1, -2, -2));
    return picture;
}

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(text.toUtf8());
    if (!text.endsWith(QLatin1Char('\n')))
        file.write("\n");
    return file.flush();
}

} // namespace

KQFailureEvidence::KQFailureEvidence(const QString &directory, QObject *parent)
    : QObject(parent)
    , m_directory(directory)
{
}

KQFailureEvidence::~KQFailureEvidence()
{
    if (m_signalNotifier)
        std::signal(SIGUSR1, SIG_DFL);
}

KQFailureEvidence *KQFailureEvidence::installFromEnvironment()
{
    const QString directory = KQRunEnvironment::artifactsDir();
    if (directory.isEmpty())
        return nullptr;
    if (!QDir().mkpath(directory)) {
        qCWarning(lcMacro).noquote() << "cannot create the evidence folder" << directory << "; no evidence is kept";
        return nullptr;
    }
    // A host's entry point: the failures are the ones the process's session notes.
    KQMacroController *control = &KQMacroSession::process().controller();
    // Owned by the application, so that its socket notifier dies before the event dispatcher.
    QObject *owner = QCoreApplication::instance() ? static_cast<QObject *>(QCoreApplication::instance()) : control;
    auto *evidence = new KQFailureEvidence(QDir(directory).absolutePath(), owner);
    connect(control, &KQMacroController::failureNoted, evidence,
        [evidence](const QString &report) { evidence->capture(report, Failure); });
    evidence->answerSignals();
    // An interpreter started later, by the first statement that needs one.
    connect(KQScriptInterpreter::instance(), &KQScriptInterpreter::started, evidence, &dumpPythonStackOnRequest);
    return evidence;
}

void KQFailureEvidence::answerSignals()
{
    if (requestPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, requestPipe) != 0)
        return;
    m_signalNotifier = new QSocketNotifier(requestPipe[1], QSocketNotifier::Read, this);
    connect(m_signalNotifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const ssize_t got = ::read(requestPipe[1], &byte, 1);
        capture(QStringLiteral("evidence requested by signal SIGUSR1 (the run did not finish in time)"), Request);
    });
    struct sigaction action = {};
    action.sa_handler = forwardRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
    dumpPythonStackOnRequest();
}

QStringList KQFailureEvidence::capture(const QString &report, Trigger trigger)
{
    ++m_captures;
    const QString prefix = QString::number(m_captures) + QLatin1Char('-');
    QStringList written;
    if (m_captures <= kMaxPictureCaptures)
        written = captureWindows(prefix, reportedTarget(report));
    const QString textName
        = prefix + (trigger == Failure ? QStringLiteral("failure.txt") : QStringLiteral("snapshot.txt"));
    if (writeText(QDir(m_directory).filePath(textName), report))
        written.append(textName);
    else
        qCWarning(lcMacro).noquote() << "cannot write" << QDir(m_directory).filePath(textName);
    return written;
}

QStringList KQFailureEvidence::captureWindows(const QString &prefix, const QWidget *target)
{
    QList<QWidget *> windows;
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget *widget : topLevels) {
        if (widget->isVisible())
            windows.append(widget);
    }
    // The widget list has no stable order; names make the files comparable
    // from one run to the next.
    std::stable_sort(windows.begin(), windows.end(),
        [](const QWidget *a, const QWidget *b) { return fileNamePart(a) < fileNamePart(b); });

    const QDir dir(m_directory);
    QStringList written;
    QSet<QString> used;
    for (QWidget *window : std::as_const(windows)) {
        QString base = prefix + fileNamePart(window);
        for (int copy = 2; used.contains(base); ++copy)
            base = prefix + fileNamePart(window) + QLatin1Char('-') + QString::number(copy);
        used.insert(base);

        const QString png = base + QStringLiteral(".png");
        if (pictureOf(window, target).save(dir.filePath(png), "PNG"))
            written.append(png);
        else
            qCWarning(lcMacro).noquote() << "cannot write" << dir.filePath(png);
        const QString xml = base + QStringLiteral(".xml");
        if (dumpQtObject(window, dir.filePath(xml), DUMP_TYPE_RECURSIVE))
            written.append(xml);
        else
            qCWarning(lcMacro).noquote() << "cannot write" << dir.filePath(xml);
    }
    return written;
}
