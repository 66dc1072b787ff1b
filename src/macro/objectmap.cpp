// SPDX-License-Identifier: BSD-3-Clause
#include "macro/objectmap_p.h"

#include "macro/wholefile_p.h"
#include "macro/widgetkinds/recordedevents_p.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using KQtRecordedEvents::pythonLiteral;

namespace {

const QLatin1String kPathComment("# [");

// The path in its comment line: a line break in an object's name would end
// the comment and put the rest of the path into the module as code, so
// breaks, and the backslash that marks them, are written as escapes.
QString commentForm(const QString &path)
{
    QString out;
    for (const QChar c : path) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else
            out += c;
    }
    return out;
}

// The path a comment line holds (a backslash before anything else stays).
QString fromCommentForm(const QString &text)
{
    QString path;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (text.at(i) != QLatin1Char('\\')
            || (next != QLatin1Char('\\') && next != QLatin1Char('n') && next != QLatin1Char('r'))) {
            path += text.at(i);
            continue;
        }
        path += next == QLatin1Char('n') ? QLatin1Char('\n') : next == QLatin1Char('r') ? QLatin1Char('\r') : next;
        ++i;
    }
    return path;
}

// Windows of their own that recorded paths put under the widget that opens
// them: kqt's `window` of what they hold is the pop-up, not the top window.
bool isPopUp(const QString &className)
{
    return className == QLatin1String("QMenu") || className == QLatin1String("QComboBoxPrivateContainer");
}

// Windows a recorded path lists under the window that owns them, where the
// recording holds no activation of theirs to say so (a window closed before
// the window system activated it, a recording of an earlier version):
// dialogs, message boxes, wizards, known by their class names alone.
bool namedLikeWindow(const QString &className)
{
    return className.endsWith(QLatin1String("Dialog")) || className.endsWith(QLatin1String("Dlg"))
        || className.endsWith(QLatin1String("MessageBox")) || className.endsWith(QLatin1String("Wizard"));
}

// A Qt class that never is a window of its own inside another one; an
// application's class may be (a dialog of a name no rule knows), and so may a
// dock widget that floats.
bool isPlainQtWidget(const QString &className)
{
    return className.size() > 1 && className.at(0) == QLatin1Char('Q') && className.at(1).isUpper()
        && className != QLatin1String("QDockWidget") && !namedLikeWindow(className) && !isPopUp(className);
}

bool isKeyword(const QString &word)
{
    static const QSet<QString> keywords = { QStringLiteral("False"), QStringLiteral("None"), QStringLiteral("True"),
        QStringLiteral("and"), QStringLiteral("as"), QStringLiteral("assert"), QStringLiteral("async"),
        QStringLiteral("await"), QStringLiteral("break"), QStringLiteral("class"), QStringLiteral("continue"),
        QStringLiteral("def"), QStringLiteral("del"), QStringLiteral("elif"), QStringLiteral("else"),
        QStringLiteral("except"), QStringLiteral("finally"), QStringLiteral("for"), QStringLiteral("from"),
        QStringLiteral("global"), QStringLiteral("if"), QStringLiteral("import"), QStringLiteral("in"),
        QStringLiteral("is"), QStringLiteral("lambda"), QStringLiteral("nonlocal"), QStringLiteral("not"),
        QStringLiteral("or"), QStringLiteral("pass"), QStringLiteral("raise"), QStringLiteral("return"),
        QStringLiteral("try"), QStringLiteral("while"), QStringLiteral("with"), QStringLiteral("yield"),
        QStringLiteral("kqt"), QStringLiteral("macroplay") };
    return keywords.contains(word);
}

// "detailsButton" -> "details_button", "QFileDialog" -> "file_dialog",
// "Save As..." -> "save_as".
QString snakeCase(QString text)
{
    if (text.size() > 1 && text.at(0) == QLatin1Char('Q') && text.at(1).isUpper())
        text.remove(0, 1);
    QString snake;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isUpper() && i > 0 && (text.at(i - 1).isLower() || text.at(i - 1).isDigit()))
            snake += QLatin1Char('_');
        if (c.isLetterOrNumber() && c.unicode() < 128)
            snake += c.toLower();
        else if (!snake.endsWith(QLatin1Char('_')))
            snake += QLatin1Char('_');
    }
    while (snake.endsWith(QLatin1Char('_')))
        snake.chop(1);
    while (snake.startsWith(QLatin1Char('_')))
        snake.remove(0, 1);
    if (snake.isEmpty())
        return QStringLiteral("item");
    if (snake.at(0).isDigit())
        snake.prepend(QLatin1String("n_"));
    return isKeyword(snake) ? snake + QLatin1Char('_') : snake;
}

// Qt names the parts it makes inside its widgets alike (every tab widget's
// tab bar is "qt_tabwidget_tabbar").
bool hasOwnName(const QString &name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

QString joinPath(const QStringList &parts, qsizetype count)
{
    return parts.mid(0, count).join(QLatin1Char('/'));
}

} // namespace

bool KQtObjectMap::load(const QString &fileName, QString *problem)
{
    m_fileName = fileName;
    if (!QFileInfo::exists(fileName) && !QFileInfo(fileName).isSymLink())
        return true;
    // A FIFO would never end, a device or a link may be anyone's.
    if (const QString kind = KQtWholeFile::problemWith(fileName); !kind.isEmpty()) {
        *problem = QStringLiteral("the object map %1 is %2, not a regular file").arg(fileName, kind);
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("cannot read the object map %1: %2").arg(fileName, file.errorString());
        return false;
    }
    m_existing = file.readAll();
    static const QRegularExpression assignment(QStringLiteral("^([A-Za-z_][A-Za-z_0-9]*)\\s*="));
    QString path;
    for (const QString &line : QString::fromUtf8(m_existing).split(QLatin1Char('\n'))) {
        if (line.startsWith(kPathComment)) {
            // Only the end of a line written with CR LF goes.
            path = fromCommentForm(line.mid(2).chopped(line.endsWith(QLatin1Char('\r')) ? 1 : 0));
            continue;
        }
        const QRegularExpressionMatch match = assignment.match(line);
        if (match.hasMatch()) {
            m_names.insert(match.captured(1));
            if (!path.isEmpty() && !m_byPath.contains(path))
                m_byPath.insert(path, match.captured(1));
        }
        if (!line.startsWith(QLatin1Char('#')))
            path.clear();
    }
    return true;
}

QList<KQtObjectMap::Element> KQtObjectMap::elements(const QString &path)
{
    QList<Element> found;
    for (const QString &part : path.split(QLatin1Char('/'))) {
        Element element;
        // "[n]name:Class", where a class may hold "::" (KQT::SelectStringDlg).
        const qsizetype close = part.indexOf(QLatin1Char(']'));
        const qsizetype colon = part.indexOf(QLatin1Char(':'), close + 1);
        if (part.startsWith(QLatin1Char('[')) && close > 0)
            element.number = qMax(1, part.mid(1, close - 1).toInt());
        element.name = part.mid(close + 1, colon - close - 1);
        element.className = colon < 0 ? part.mid(close + 1) : part.mid(colon + 1);
        found.append(element);
    }
    return found;
}

QString KQtObjectMap::newName(const QString &wanted, const QString &windowEntry)
{
    QString name = wanted;
    if (m_names.contains(name) && !windowEntry.isEmpty() && !wanted.startsWith(windowEntry + QLatin1Char('_')))
        name = windowEntry + QLatin1Char('_') + wanted;
    const QString stem = name;
    for (int n = 2; m_names.contains(name); ++n)
        name = stem + QLatin1Char('_') + QString::number(n);
    m_names.insert(name);
    return name;
}

void KQtObjectMap::addRecordedWindow(const QString &path)
{
    m_windows.insert(path);
}

QString KQtObjectMap::entryFor(const QString &path, const QString &text, const QString &label)
{
    if (const auto known = m_byPath.constFind(path); known != m_byPath.constEnd())
        return known.value();
    const QStringList parts = path.split(QLatin1Char('/'));
    const QList<Element> chain = elements(path);
    const Element &target = chain.constLast();
    // What Qt said in the recording first, the class name's look after.
    const auto isWindow = [this, &parts, &chain](qsizetype at) {
        return m_windows.contains(joinPath(parts, at + 1)) || namedLikeWindow(chain.at(at).className);
    };
    const qsizetype last = chain.size() - 1;

    QStringList properties;
    if (!target.name.isEmpty())
        properties.append(QStringLiteral("'name': %1").arg(pythonLiteral(target.name)));
    properties.append(QStringLiteral("'type': %1").arg(pythonLiteral(target.className)));
    // Without a name, what a user reads on it or beside it; else only its
    // place tells it from other nameless objects of its class.
    const QString seen = !text.isEmpty() ? text : label;
    if (target.name.isEmpty() && !seen.isEmpty())
        properties.append(
            QStringLiteral("'%1': %2")
                .arg(text.isEmpty() ? QLatin1String("label") : QLatin1String("text"), pythonLiteral(seen)));
    const bool byPath = chain.size() > 1 && !hasOwnName(target.name) && seen.isEmpty() && !isWindow(last);

    QString windowEntry;
    QString wanted;
    if (chain.size() > 1 && !isWindow(last)) {
        // The innermost window holding the target (or the pop-up it is): a
        // dialog, a pop-up, or the top window.
        qsizetype window = isPopUp(target.className) ? chain.size() - 1 : chain.size() - 2;
        while (window > 0 && !isWindow(window) && !isPopUp(chain.at(window).className))
            --window;
        if (window > 0 && isPopUp(chain.at(window).className)) {
            const QString owner = entryFor(joinPath(parts, window));
            properties.append(QStringLiteral("'parent': %1").arg(owner));
            windowEntry = owner;
        } else {
            // `window` only where no window of its own can lie between; else
            // `parent`, which holds whatever the windows in between.
            const bool certain = std::all_of(chain.cbegin() + window + 1, chain.cend() - 1,
                [](const Element &element) { return isPlainQtWidget(element.className); });
            windowEntry = entryFor(joinPath(parts, window + 1));
            properties.append(QStringLiteral("'%1': %2")
                                  .arg(certain ? QLatin1String("window") : QLatin1String("parent"), windowEntry));
        }
        // Without a name of its own (none, or one Qt gives all its kind), a
        // text or a label, only its place tells it from the objects of its
        // class: the entry is its recorded path, which replay resolves as a
        // recording's, and its name comes from the nearest named object
        // around it.
        QString context = windowEntry;
        if (byPath) {
            for (qsizetype i = chain.size() - 2; i > window; --i) {
                if (hasOwnName(chain.at(i).name)) {
                    context = snakeCase(chain.at(i).name);
                    break;
                }
            }
        }
        wanted = hasOwnName(target.name)
            ? snakeCase(target.name)
            : context + QLatin1Char('_') + snakeCase(seen.isEmpty() ? target.className : seen);
    } else {
        wanted = snakeCase(target.name.isEmpty() ? target.className : target.name);
    }
    const QString name = newName(wanted, windowEntry);
    m_byPath.insert(path, name);
    const QString value
        = byPath ? pythonLiteral(path) : QLatin1Char('{') + properties.join(QLatin1String(", ")) + QLatin1Char('}');
    m_added.append(QStringLiteral("# %1\n%2 = %3\n").arg(commentForm(path), name, value));
    return name;
}

QString KQtObjectMap::moduleName(const QString &fileName)
{
    return QFileInfo(fileName).completeBaseName();
}

bool KQtObjectMap::save(QString *problem) const
{
    if (m_added.isEmpty() && !m_existing.isEmpty())
        return true;
    // The existing map is kept byte for byte, whatever its encoding (a
    // comment edited in Latin-1 too); the new entries are appended in UTF-8.
    QString text;
    if (m_existing.isEmpty())
        text = QStringLiteral("# Object map: the objects readable scripts act on, each a kqt target.\n"
                              "# The comment above an entry is the object path it was recorded at; a\n"
                              "# conversion that meets that path again uses the entry as it stands here.\n");
    for (const QString &entry : m_added)
        text += QLatin1Char('\n') + entry;
    QString error;
    if (KQtWholeFile::replace(m_fileName, m_existing + text.toUtf8(), &error))
        return true;
    *problem = QStringLiteral("cannot write the object map %1: %2").arg(m_fileName, error);
    return false;
}
