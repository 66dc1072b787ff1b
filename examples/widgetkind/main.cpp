// SPDX-License-Identifier: BSD-3-Clause
// A host with a widget of its own: a board that paints its parts as boxes.
// Replay cannot know where a part is drawn, so the host registers a widget
// kind that records which part a click hit (`boardPart`) and, on replay,
// aims the click at wherever that part is now. The same kind reads such a
// click as kqt.select(board, 'R5') in a readable script, and tells
// kqt.select where a part is.
//
//   kqt-widgetkind-example [--shuffled] --play SCRIPT
//   kqt-widgetkind-example --tidy RECORDING OUT     (names.py beside OUT)
//
// Prints the part the board ended with selected; exits 0 when the script
// played green.
#include <pybind11/embed.h>

#include <KQt/app/kqapplication.h>
#include <KQt/eventrecord/macroplayevent.h>
#include <KQt/macro/macroplaycontrol.h>
#include <KQt/macro/readablerecording.h>
#include <KQt/macro/widgetkinds/kqwidgetkind.h>
#include <KQt/python/kqpythonmodules.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

class Board : public QWidget
{
public:
    explicit Board(QStringList parts)
        : m_parts(std::move(parts))
    {
        setObjectName(QStringLiteral("board"));
        resize(60 * int(m_parts.size()), 60);
    }

    QString partAt(const QPoint &pos) const { return m_parts.value(pos.x() / 60); }
    QRect partRect(const QString &part) const
    {
        const int index = int(m_parts.indexOf(part));
        return index < 0 ? QRect() : QRect(index * 60 + 5, 5, 50, 50);
    }
    QString selected;

protected:
    void mousePressEvent(QMouseEvent *event) override { selected = partAt(event->position().toPoint()); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        for (const QString &part : m_parts) {
            painter.drawRect(partRect(part));
            painter.drawText(partRect(part), Qt::AlignCenter, part);
        }
    }

private:
    QStringList m_parts;
};

// The board's unit: its parts are named by their text.
class BoardKind : public KQWidgetKind
{
public:
    const char *name() const override { return "board"; }
    bool claims(const QObject *object) const override { return dynamic_cast<const Board *>(object); }

    void describe(Recording &recording) const override
    {
        if (recording.event->type() != QEvent::MouseButtonPress)
            return;
        const auto *board = static_cast<const Board *>(recording.receiver);
        const QPoint pos = static_cast<QMouseEvent *>(recording.event)->position().toPoint();
        recording.record.addParam(QStringLiteral("boardPart"), board->partAt(pos));
    }

    Identity identify(const macroplayEvent &record, QObject *target, const QEvent *event) const override
    {
        if (!record.hasParam(QStringLiteral("boardPart")) || event->type() != QEvent::MouseButtonPress)
            return KQWidgetKind::identify(record, target, event);
        const auto *board = static_cast<const Board *>(target);
        const QPoint recorded = static_cast<const QMouseEvent *>(event)->position().toPoint();
        Identity identity;
        identity.target = target;
        identity.fact = QStringLiteral("boardPart");
        identity.recorded = record.param(QStringLiteral("boardPart"));
        identity.live = board->partAt(recorded);
        if (board->partRect(identity.recorded).isNull())
            identity.status = Identity::Missing; // replay fails and names the part
        else
            identity.status = identity.live == identity.recorded ? Identity::Confirmed : Identity::Widened;
        return identity;
    }

    Correction correct(const macroplayEvent &record, const Identity &identity, const QEvent *) const override
    {
        const std::optional<QPoint> at = itemPosition(identity.target, record.param(QStringLiteral("boardPart")));
        return at ? Correction { Correction::MoveTo, *at } : Correction {};
    }

    // A press on a part, and its release: the part selected by its text.
    ReadableAction readableAction(const std::vector<macroplayEvent> &events, size_t first) const override
    {
        const auto click = KQWidgetKinds::recordedClick(events, first);
        if (!click || !events[first].hasParam(QStringLiteral("boardPart")))
            return {};
        ReadableAction action;
        action.kind = ReadableAction::Call;
        action.events = click->events;
        action.function = QStringLiteral("select");
        action.arguments.append(KQWidgetKinds::pythonLiteral(events[first].param(QStringLiteral("boardPart"))));
        return action;
    }

    std::optional<QPoint> itemPosition(const QObject *target, const QString &part) const override
    {
        const auto *board = dynamic_cast<const Board *>(target);
        const QRect rect = board ? board->partRect(part) : QRect();
        return rect.isNull() ? std::nullopt : std::optional<QPoint>(rect.center());
    }
};

} // namespace

int main(int argc, char *argv[])
{
    KQApplication app(argc, argv, "english", "kqt-widgetkind-example", 1, 0);
    const QStringList args = QCoreApplication::arguments();
    const int play = int(args.indexOf(QStringLiteral("--play")));
    const int tidy = int(args.indexOf(QStringLiteral("--tidy")));
    if ((play < 0 || play + 1 >= args.size()) && (tidy < 0 || tidy + 2 >= args.size())) {
        std::fprintf(stderr,
            "usage: kqt-widgetkind-example [--shuffled] --play SCRIPT\n"
            "       kqt-widgetkind-example --tidy RECORDING OUT\n");
        return 2;
    }
    KQWidgetKinds::registerKind(std::make_unique<BoardKind>());
    if (play < 0) {
        const QString out = args.at(tidy + 2);
        const auto result = KQtReadableRecording::convert(
            args.at(tidy + 1), out, QFileInfo(out).absoluteDir().filePath(QStringLiteral("names.py")));
        if (!result.converted)
            std::fprintf(stderr, "%s\n", qPrintable(result.problem));
        return result.converted ? 0 : 1;
    }
    pybind11::scoped_interpreter python(false);
    if (!KQPythonModules::install())
        return 2;

    QStringList parts { QStringLiteral("U1"), QStringLiteral("R5"), QStringLiteral("C3") };
    if (args.contains(QStringLiteral("--shuffled")))
        parts = { QStringLiteral("C3"), QStringLiteral("U1"), QStringLiteral("R5") };
    Board board(parts);
    board.show();

    macroplayControl *control = macroplayControl::getInstance();
    if (!control->startPlayback(QFile::encodeName(args.at(play + 1)).constData()))
        return 2;
    std::printf("selected: %s\n", qPrintable(board.selected));
    return control->runFailed() ? 1 : 0;
}
