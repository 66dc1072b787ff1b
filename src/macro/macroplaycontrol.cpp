#include "macroplaycontrol.h"

#include "app/kq8bittext.h"
#include "app/kqapplication.h"
#include "kqtlogging.h"
#include "macro/keltaqtmacro.h"
#include "macro/macroplayevent.h"
#include "macro/pythonbracketscanner_p.h"
#include "macro/scriptstatement_p.h"

#include <QFile>

#include <cstdlib>

namespace {

const char kDashLine[] = "# --------------------------------------------------------------\n";
const char kFooter[] = "macroplay.stop()\n";

FILE *openFile(const QString &fileName, const char *mode)
{
    return std::fopen(QFile::encodeName(fileName).constData(), mode);
}

// The controller keeps its names as 8-bit text of at most 1023 characters.
QString boundedName(const char *fileName)
{
    return KQ8BitText::toUnicode(QByteArray(fileName ? fileName : "").left(1023));
}

} // namespace

macroplayControl *macroplayControl::getInstance()
{
    static macroplayControl instance;
    return &instance;
}

macroplayControl::macroplayControl()
    : m_scanner(std::make_unique<PythonBracketScanner>())
{
}

macroplayControl::~macroplayControl() = default;

void macroplayControl::writeLogFileHeader(FILE *file)
{
    std::fputs(kDashLine, file);
    std::fputs("# MACROPLAY RECORDED SCRIPT VERSION 1.00\n", file);
    std::fputs(kDashLine, file);
    std::fputs("\n\n", file);
}

void macroplayControl::writeLogFileFooter(FILE *file)
{
    std::fputs(kFooter, file);
}

void macroplayControl::writeEventInner(FILE *file, macroplayEvent *event, int number)
{
    const QByteArray head = QByteArray("#------------------- EVENT ")
        + QByteArray::number(number).rightJustified(8, '0') + QByteArray(" -------------------\n");
    const QByteArray body
        = QByteArray("macroplay.event(") + KQ8BitText::fromUnicode(event->formatEvent()) + QByteArray(")\n");
    const QByteArray tail("#ENDEVENT\n\n");
    for (const QByteArray *piece : { &head, &body, &tail }) {
        std::fwrite(piece->constData(), 1, size_t(piece->size()), file);
        if (m_fileName == QLatin1String("SCREEN"))
            qCInfo(lcMacroScript).noquote() << KQ8BitText::toUnicode(*piece);
    }
}

int macroplayControl::recordEventsToFile(const char *fileName)
{
    if (m_state != Idle)
        return 0;
    m_fileName = boundedName(fileName);
    FILE *file = openFile(m_fileName, "w");
    if (!file)
        return 0;
    writeLogFileHeader(file);
    std::fclose(file);
    KeltaQtMacro *engine = KeltaQtMacro::getInstance();
    if (!engine || !engine->startRecording())
        return 0;
    m_state = Recording;
    m_recordEventCounter = 1;
    return 1;
}

int macroplayControl::writeEvent(macroplayEvent *event)
{
    if (m_state != Recording || !event)
        return 0;
    FILE *file = openFile(m_fileName, "a");
    if (!file)
        return 0;
    writeEventInner(file, event, m_recordEventCounter);
    ++m_recordEventCounter;
    std::fclose(file);
    return 1;
}

void macroplayControl::regenerationHook(macroplayEvent *event)
{
    if (!m_regenerating || !event)
        return;
    FILE *file = openFile(m_regenFileName, "a");
    if (!file) {
        qCWarning(lcMacroScript) << "cannot append to regeneration file" << m_regenFileName;
        return;
    }
    writeEventInner(file, event, m_regenEventCounter++);
    std::fclose(file);
}

bool macroplayControl::appendFooter(const QString &fileName)
{
    FILE *file = openFile(fileName, "a");
    if (!file)
        return false;
    writeLogFileFooter(file);
    std::fclose(file);
    return true;
}

int macroplayControl::openPlayback(const char *fileName)
{
    if (m_state != Idle)
        return 0;
    const QString name = boundedName(fileName);
    m_failures.clear();
    m_reachedStop = false;
    m_failedUnderAutotest = false;
    m_verdictWritten = false;
    // A verdict left by an earlier run must not stand for this one.
    if (const QByteArray verdict = qgetenv("KQT_RESULT_FILE"); !verdict.isEmpty())
        QFile::remove(QFile::decodeName(verdict));
    auto file = std::make_unique<QFile>(name);
    if (!file->open(QIODevice::ReadOnly)) {
        reportCannotPlay(QStringLiteral("macroplay: cannot open script %1: %2\n").arg(name, file->errorString()));
        return 0;
    }
    m_fileName = name;
    m_playFile = std::move(file);
    m_playLineNum = 0;
    m_playEventNum = 0;
    endStatement();
    m_rereadLines.clear();
    clearRetry();

    // Regeneration is a property of this run only.
    m_regenerating = std::getenv("qt_macros_regen") != nullptr;
    if (m_regenerating) {
        m_regenEventCounter = 1;
        m_regenFileName = (m_fileName + QLatin1String(".regen")).left(1023);
        if (FILE *regen = openFile(m_regenFileName, "w")) {
            writeLogFileHeader(regen);
            std::fclose(regen);
        } else {
            qCWarning(lcMacroScript) << "cannot create regeneration file" << m_regenFileName;
        }
    }
    if (theQApp)
        theQApp->setBlockLiveInputWhilstPlayingMacros(true);
    return 1;
}

int macroplayControl::startPlayback(const char *fileName)
{
    if (!openPlayback(fileName))
        return 0;
    KeltaQtMacro *engine = KeltaQtMacro::getInstance();
    if (!engine || !engine->startPlayback()) {
        m_playFile.reset();
        reportCannotPlay(QStringLiteral("macroplay: cannot play %1: the macro engine does not run\n").arg(m_fileName));
        return 0;
    }
    if (theQApp)
        theQApp->delayed_macrokick(0);
    m_state = Playing;
    m_inPlaybackLoop = true;
    QApplication::exec();
    m_inPlaybackLoop = false;
    return 1;
}

int macroplayControl::dialogPlayback(const char *target, const char *fileName)
{
    if (!openPlayback(fileName))
        return 0;
    m_state = Playing;
    KeltaQtMacro *engine = KeltaQtMacro::getInstance();
    return engine ? engine->dialogPlayback(target) : 0;
}

int macroplayControl::playNextEvent()
{
    if (m_state != Playing)
        return 1;
    if (m_retryEvent)
        playStoredRetryEvent();
    else
        parseSomeMorePythonScript();
    endRunAfterAutotestFailure();
    if (theQApp) {
        theQApp->deleteDeferredObjects();
        if (m_state == Playing)
            theQApp->delayed_macrokick(m_retryEvent ? 1000 : 0);
    }
    return 1;
}

int macroplayControl::playEvent(macroplayEvent *event)
{
    KeltaQtMacro *engine = KeltaQtMacro::getInstance();
    if (!event || !engine)
        return 1;
    const bool playing = m_state == Playing;
    const QString problem = playing ? badEventProblem(*event) : QString();
    if (!problem.isEmpty()) {
        reportBadEvent(problem);
    } else {
        switch (engine->playQTEvent(event, RETRY_ALLOWED)) {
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

int macroplayControl::playStoredRetryEvent(bool *)
{
    KeltaQtMacro *engine = KeltaQtMacro::getInstance();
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

void macroplayControl::clearRetry()
{
    m_retryEvent.reset();
    m_retryCount = 0;
}

void macroplayControl::destroyEvent(macroplayEvent *event)
{
    delete event;
}

int macroplayControl::suspend(int ms)
{
    if (m_state == Playing && ms > 0 && theQApp) {
        theQApp->deleteDeferredObjects();
        theQApp->delayed_macrokick(ms);
    }
    return 1;
}

int macroplayControl::stop()
{
    KeltaQtMacro *engine = KeltaQtMacro::getInstance();
    if (m_state == Recording) {
        appendFooter(m_fileName);
        m_state = Idle;
        m_fileName.clear();
        return engine ? engine->stopRecording() : 0;
    }
    if (m_state == Playing) {
        // Called by the script itself: the host module's stop() runs inside
        // one of its statements. A host that stops a run ends it unfinished.
        if (m_statementDepth > 0)
            m_reachedStop = true;
        return endPlayback();
    }
    return 0;
}
