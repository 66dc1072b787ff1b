#include "suiterunner.h"

#include "progressprinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

SuiteRunner::SuiteRunner(
    const RunOptions &options, const QStringList &scripts, ProgressPrinter *progress, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_scripts(scripts)
    , m_progress(progress)
{
    m_results.resize(scripts.size());
    connect(&m_redraw, &QTimer::timeout, this, [this] { m_progress->redraw(); });
}

SuiteRunner::~SuiteRunner()
{
    qDeleteAll(m_running); // kills what still runs and removes its folder
}

bool SuiteRunner::start(QString *error)
{
    m_workRoot = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("kqt-run-XXXXXX")));
    if (!m_workRoot->isValid()) {
        *error = QStringLiteral("cannot create a temporary folder: %1").arg(m_workRoot->errorString());
        return false;
    }
    if (!m_options.artifactsDir.isEmpty() && !QDir().mkpath(m_options.artifactsDir)) {
        *error = QStringLiteral("cannot create the artifacts folder %1").arg(m_options.artifactsDir);
        return false;
    }
    m_setup.hostCommand = m_options.hostCommand;
    m_setup.timeoutSeconds = m_options.timeoutSeconds;
    m_setup.xvfb = m_options.xvfb;
    m_setup.strict = m_options.strict;
    m_setup.artifactsDir = m_options.artifactsDir;
    m_setup.screenGrabber = QCoreApplication::applicationFilePath();
    if (m_progress->interactive())
        m_redraw.start(1000);
    QMetaObject::invokeMethod(this, &SuiteRunner::advance, Qt::QueuedConnection);
    return true;
}

QString SuiteRunner::artifactName(const QString &script)
{
    QString name = script;
    if (name.endsWith(QLatin1String(".py")))
        name.chop(3);
    for (QChar &c : name) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    }
    const QString base = name;
    for (int n = 2; m_artifactNames.contains(name); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    m_artifactNames.insert(name);
    return name;
}

void SuiteRunner::advance()
{
    while (!m_aborted && m_running.size() < m_options.jobs && m_next < m_scripts.size()) {
        const int index = m_next++;
        const QString &script = m_scripts.at(index);
        const QString folder
            = m_workRoot->filePath(QStringLiteral("%1-%2").arg(index + 1).arg(QFileInfo(script).completeBaseName()));
        auto *run = new ScriptRun(script, folder, artifactName(script), m_setup, this);
        connect(run, &ScriptRun::finished, this, [this, index, run] {
            m_results[index] = run->result();
            m_running.removeOne(run);
            run->deleteLater();
            m_progress->scriptFinished(m_results.at(index));
            advance();
        });
        m_running.append(run);
        m_progress->scriptStarted(script);
        run->start();
    }
    if (!m_finished && m_running.isEmpty() && (m_aborted || m_next >= m_scripts.size())) {
        m_finished = true;
        m_redraw.stop();
        // Scripts never started after an interruption still get a line.
        for (int i = m_next; i < m_scripts.size(); ++i) {
            m_results[i].script = m_scripts.at(i);
            m_results[i].outcome = ScriptResult::Error;
            m_results[i].detail = QStringLiteral("not played: the run was interrupted");
        }
        Q_EMIT finished();
    }
}

void SuiteRunner::abort()
{
    if (m_aborted)
        return;
    m_aborted = true;
    const QList<ScriptRun *> running = m_running;
    for (ScriptRun *run : running)
        run->abort();
    if (m_running.isEmpty())
        advance();
}
