// SPDX-License-Identifier: BSD-3-Clause
#include "macrocontroller_p.h"

#include "app/kq8bittext.h"
#include "app/kqapplication.h"
#include "app/kqrunenvironment.h"
#include "eventrecord/macroplayevent.h"
#include "kqtlogging.h"
#include "macro/deliverygate_p.h"
#include "macro/macroengine_p.h"
#include "macro/macrosession_p.h"
#include "macro/playerpython_p.h"
#include "macro/recordedtext_p.h"
#include "macro/scriptfiber_p.h"
#include "macro/scriptfilewriter_p.h"
#include "macro/scriptinterpreter.h"
#include "macro/scriptreader_p.h"
#include "macro/scriptstatement_p.h"
#include "macro/wholefile_p.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace {

// One numbered event block; its pieces are echoed to the trace channel
// when the script is "SCREEN".
QByteArray eventBlock(const macroplayEvent &event, int number, bool echo)
{
    const QByteArray block = KQtRecordedText::eventBlock(event, number);
    if (echo) {
        // The header line, the call with its parameters, and the tail.
        const qsizetype bodyStart = block.indexOf('\n') + 1;
        const qsizetype bodyEnd = block.lastIndexOf(QByteArrayLiteral(")\n#ENDEVENT")) + 2;
        for (const QByteArray &piece :
            { block.first(bodyStart), block.sliced(bodyStart, bodyEnd - bodyStart), block.sliced(bodyEnd) })
            qCInfo(lcMacroScript).noquote() << KQ8BitText::toUnicode(piece);
    }
    return block;
}

// Reports that concern files name them as the platform spells them.
void reportFileProblem(const QString &text)
{
    const QByteArray line = QStringLiteral("macroplay: %1\n").arg(text).toLocal8Bit();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace

KQMacroController::KQMacroController(KQMacroSession &session)
    : m_session(session)
{
    // The interpreter starts with the first statement that needs it: the
    // script played then gets its __file__ there.
    connect(KQScriptInterpreter::instance(), &KQScriptInterpreter::started, this,
        [this] { PlayerPython::setScriptFile(m_fileName); });
}

KQMacroController::~KQMacroController() = default;

int KQMacroController::recordEventsToFile(const char *fileName)
{
    if (m_state != Idle)
        return 0;
    const QString name = QFile::decodeName(fileName ? fileName : "");
    auto file = std::make_unique<ScriptFileWriter>();
    if (!file->create(name, KQtRecordedText::header())) {
        reportFileProblem(QStringLiteral("cannot record into %1: %2").arg(name, file->errorString()));
        return 0;
    }
    KQMacroEngine *engine = m_session.engine();
    if (!engine || !engine->startRecording())
        return 0;
    m_fileName = name;
    m_recording = std::move(file);
    m_failures.clear();
    m_state = Recording;
    m_recordEventCounter = 1;
    return 1;
}

int KQMacroController::writeEvent(macroplayEvent *event)
{
    if (m_state != Recording || !event || !m_recording)
        return 0;
    if (!m_recording->append(eventBlock(*event, m_recordEventCounter, m_fileName == QLatin1String("SCREEN")))) {
        // The events that follow would replay into a state the recording
        // never reached: the recording ends here.
        fileFailed(m_recording,
            QStringLiteral("recording into %1 failed at event %2: %3; the script keeps the events before it")
                .arg(m_fileName)
                .arg(m_recordEventCounter)
                .arg(m_recording->errorString()));
        m_state = Idle;
        m_fileName.clear();
        if (KQMacroEngine *engine = m_session.engine())
            engine->stopRecording();
        return 0;
    }
    ++m_recordEventCounter;
    return 1;
}

void KQMacroController::regenerationHook(macroplayEvent *event)
{
    if (!m_regenerating || !event || !m_regeneration)
        return;
    if (!m_regeneration->append(eventBlock(*event, m_regenEventCounter, m_fileName == QLatin1String("SCREEN")))) {
        fileFailed(m_regeneration,
            QStringLiteral("regenerating into %1 failed at event %2: %3")
                .arg(m_regenFileName)
                .arg(m_regenEventCounter)
                .arg(m_regeneration->errorString()));
        return;
    }
    ++m_regenEventCounter;
}

bool KQMacroController::startRegeneration()
{
    m_regenEventCounter = 1;
    m_regenFileName = m_fileName + QLatin1String(".regen");
    // However the names are spelled (a symbolic or hard link), the copy never
    // replaces the script it is made from.
    ScriptFileWriter::Identity script;
    const bool known = m_reader && ScriptFileWriter::identityOf(m_reader->handle(), &script);
    auto file = std::make_unique<ScriptFileWriter>();
    if (!file->create(m_regenFileName, KQtRecordedText::header(), known ? &script : nullptr)) {
        reportFileProblem(QStringLiteral("cannot regenerate into %1: %2").arg(m_regenFileName, file->errorString()));
        return false;
    }
    m_regeneration = std::move(file);
    return true;
}

bool KQMacroController::appendFooter(std::unique_ptr<ScriptFileWriter> &file)
{
    if (!file)
        return false;
    if (file->append(KQtRecordedText::footer()) && file->close()) {
        file.reset();
        return true;
    }
    fileFailed(file, QStringLiteral("cannot finish %1: %2").arg(file->fileName(), file->errorString()));
    return false;
}

void KQMacroController::fileFailed(std::unique_ptr<ScriptFileWriter> &file, const QString &report)
{
    reportFileProblem(report);
    noteFailure(QStringLiteral("macroplay: ") + report);
    file.reset();
}

int KQMacroController::openPlayback(const char *fileName)
{
    if (m_state != Idle)
        return 0;
    const QString name = QFile::decodeName(fileName ? fileName : "");
    m_failures.clear();
    m_reachedStop = false;
    m_failedUnderAutotest = false;
    m_verdictWritten = false;
    // A verdict left by an earlier run must not stand for this one; a path
    // where a verdict would harm something refuses the run.
    if (const QString path = KQRunEnvironment::resultFile(); !path.isEmpty()) {
        QString problem = KQtWholeFile::problemWith(path);
        QString rule = QStringLiteral("a verdict is only written to a regular file or a new one");
        if (problem.isEmpty() && QFileInfo::exists(path) && QFileInfo(path) == QFileInfo(name)) {
            problem = QStringLiteral("the script to play");
            rule = QStringLiteral("a verdict never replaces it");
        }
        if (!problem.isEmpty()) {
            const QString report = QStringLiteral("macroplay: KQT_RESULT_FILE %1 is %2; %3\n").arg(path, problem, rule);
            std::fwrite(report.toLocal8Bit().constData(), 1, size_t(report.toLocal8Bit().size()), stderr);
            std::fflush(stderr);
            m_failures.append(report);
            return 0;
        }
        KQtWholeFile::removeStale(path);
    }
    auto reader = std::make_unique<KQtScriptReader>();
    if (!reader->open(name)) {
        reportCannotPlay(QStringLiteral("macroplay: cannot open script %1: %2\n").arg(name, reader->problem()));
        return 0;
    }
    m_fileName = name;
    m_reader = std::move(reader);
    PlayerPython::setScriptFile(name); // an interpreter that runs already
    m_hasPlayed = true;
    m_futureFlags = 0;
    m_playLineNum = 0;
    m_playEventNum = 0;
    clearRetry();

    // Regeneration is a property of this run only.
    m_regenerating = KQRunEnvironment::regenerating();
    if (m_regenerating && !startRegeneration()) {
        m_reader.reset();
        return 0;
    }
    if (KQApplicationHooks *hooks = KQApplicationHooks::instance())
        hooks->setBlockLiveInput(true);
    return 1;
}

int KQMacroController::beginPlayback(const char *fileName)
{
    if (!openPlayback(fileName))
        return 0;
    KQMacroEngine *engine = m_session.engine();
    if (!engine || !engine->startPlayback()) {
        m_reader.reset();
        reportCannotPlay(QStringLiteral("macroplay: cannot play %1: the macro engine does not run\n").arg(m_fileName));
        return 0;
    }
    if (KQApplicationHooks *hooks = KQApplicationHooks::instance())
        hooks->kick(0);
    m_state = Playing;
    // A run the program's own loop plays ends with that loop.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(
            application, &QCoreApplication::aboutToQuit, this, &KQMacroController::programQuits, Qt::UniqueConnection);
    return 1;
}

int KQMacroController::startPlayback(const char *fileName)
{
    if (!beginPlayback(fileName))
        return 0;
    m_inPlaybackLoop = true;
    KQApplicationHooks::exec();
    m_inPlaybackLoop = false;
    programLoopEnded(); // quit by the program's code, not by the run's end
    return 1;
}

int KQMacroController::dialogPlayback(const char *target, const char *fileName)
{
    if (!openPlayback(fileName))
        return 0;
    m_state = Playing;
    KQMacroEngine *engine = m_session.engine();
    return engine ? engine->dialogPlayback(target) : 0;
}

int KQMacroController::playNextEvent()
{
    if (m_state != Playing)
        return 1;
    // Code that waits in its fiber goes on; a step played from inside the
    // fiber (a file dialog its code opened) is played in place.
    if (m_fiber && !KQtScriptFiber::current()) {
        m_fiber->resume();
        if (m_fiber && m_fiber->finished())
            m_fiber.reset();
        endRunAfterAutotestFailure();
    } else {
        playOneStep();
    }
    KQApplicationHooks *hooks = KQApplicationHooks::instance();
    if (m_state == Playing && hooks)
        hooks->kick(m_fiber ? m_fiber->wantedDelay() : m_retryEvent ? 1000 : 0);
    return 1;
}

bool KQMacroController::playOneStep()
{
    if (m_retryEvent)
        playStoredRetryEvent();
    else
        playNextStep();
    if (m_fiber && m_fiber->finished() && !KQtScriptFiber::current())
        m_fiber.reset();
    endRunAfterAutotestFailure();
    if (KQApplicationHooks *hooks = KQApplicationHooks::instance())
        hooks->deleteDeferredObjects();
    return m_state == Playing;
}

int KQMacroController::playEvent(macroplayEvent *event)
{
    KQMacroEngine *engine = m_session.engine();
    if (!event || !engine)
        return 1;
    const bool playing = m_state == Playing;
    if (playing && m_withoutLoop) {
        m_eventNeedsLoop = true; // nothing would deliver it
        return 1;
    }
    const QString problem = playing ? badEventProblem(*event) : QString();
    if (!problem.isEmpty()) {
        reportBadEvent(problem);
    } else {
        play_result_t result = engine->playQTEvent(event, RETRY_ALLOWED);
        // In the fiber an event is retried where it is played, so the code
        // around it goes on only once it has been played.
        KQtScriptFiber *fiber = playing ? KQtScriptFiber::current() : nullptr;
        for (int retries = 1; fiber && result == PLAY_RETRY; ++retries) {
            if (!fiber->suspend(1000) || m_state != Playing) {
                result = PLAY_DONE;
                break;
            }
            result = engine->playQTEvent(event, retries >= m_maxRetries ? RETRY_NOT_ALLOWED : RETRY_ALLOWED);
        }
        switch (result) {
        case PLAY_FATAL:
            endPlayback();
            break;
        case PLAY_RETRY:
            m_retryEvent = std::make_unique<macroplayEvent>(*event);
            break;
        case PLAY_DONE:
        case PLAY_UNKNOWN_EVENT:
            break;
        }
    }
    // A failed event ends the statement that played it too: nothing after it
    // in a loop or on the same line runs.
    if (playing && m_statementDepth > 0 && (m_state != Playing || m_failedUnderAutotest))
        ScriptStatement::raiseRunEnded();
    return 1;
}

int KQMacroController::playStoredRetryEvent()
{
    KQMacroEngine *engine = m_session.engine();
    if (!m_retryEvent || !engine)
        return 1;
    ++m_retryCount;
    const bool last = m_retryCount >= m_maxRetries;
    const play_result_t result = engine->playQTEvent(m_retryEvent.get(), last ? RETRY_NOT_ALLOWED : RETRY_ALLOWED);
    if (result != PLAY_RETRY || last)
        clearRetry();
    if (result == PLAY_FATAL)
        endPlayback();
    return 1;
}

void KQMacroController::clearRetry()
{
    m_retryEvent.reset();
    m_retryCount = 0;
}

int KQMacroController::suspend(int ms)
{
    if (KQtScriptFiber *fiber = KQtScriptFiber::current(); fiber && m_state == Playing) {
        if (KQApplicationHooks *hooks = KQApplicationHooks::instance())
            hooks->deleteDeferredObjects();
        fiber->suspend(qMax(0, ms));
        return 1;
    }
    KQApplicationHooks *hooks = KQApplicationHooks::instance();
    if (m_state == Playing && ms > 0 && hooks) {
        hooks->deleteDeferredObjects();
        hooks->kick(ms);
    }
    return 1;
}

int KQMacroController::stop()
{
    KQMacroEngine *engine = m_session.engine();
    if (m_state == Recording) {
        const bool finished = appendFooter(m_recording);
        m_state = Idle;
        m_fileName.clear();
        const int stopped = engine ? engine->stopRecording() : 0;
        return finished ? stopped : 0;
    }
    if (m_state == Playing) {
        KQtDeliveryGate::reportWindowOpenAtStop(*this);
        // Called by the script itself: the host module's stop() runs inside
        // its code, and nothing of the code after it runs. A host that stops
        // a run ends it unfinished.
        if (m_statementDepth > 0)
            m_reachedStop = true;
        return endRunFromAnywhere();
    }
    return 0;
}

int KQMacroController::interruptPlayback()
{
    return m_state == Playing ? endRunFromAnywhere() : 0;
}

int KQMacroController::endRunFromAnywhere()
{
    const bool inCode = m_statementDepth > 0;
    const int stopped = endPlayback();
    if (inCode)
        ScriptStatement::raiseRunEnded(); // nothing of the code after it runs
    return stopped;
}
