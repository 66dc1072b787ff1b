// SPDX-License-Identifier: BSD-3-Clause
// The ordinal of a parentless window counts only parentless windows, as the
// lookup does: a dialog of another window is reached through that window and
// must not push a like parentless window to a number the lookup cannot find.
#include "macro/keltaqtmacro.h"

#include "kqtestmain.h"

#include <QDialog>
#include <QMessageBox>

#include <memory>
#include <vector>

class tst_TopLevelNumbering : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // First: it needs a process in which no path was written yet.
    void firstPathWrittenInsideAnApplicationFilter();
    void parentedDialogsDoNotCount();
};

namespace {

// True when a like window with a parent comes before `window` among the
// application's top-level widgets (whose order Qt does not define).
bool parentedLikeWindowComesFirst(QWidget *window)
{
    for (QWidget *candidate : QApplication::topLevelWidgets()) {
        if (candidate == window)
            return false;
        if (candidate->parent() && candidate->objectName() == window->objectName()
            && qstrcmp(candidate->metaObject()->className(), window->metaObject()->className()) == 0)
            return true;
    }
    return false;
}

// An application event filter that writes the path of a window for each
// event of one type, as the recorder does.
class PathWritingFilter : public QObject
{
public:
    explicit PathWritingFilter(QWidget *window)
        : m_window(window)
    {
    }

    int calls = 0;
    QString path;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::User) {
            ++calls;
            path = KeltaQtMacro::convertQTObjectToString(m_window);
        }
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

// Writing the first path of the process inside an application filter must
// not add a filter of the library's own there: Qt would then call the
// writing filter a second time for the same event.
void tst_TopLevelNumbering::firstPathWrittenInsideAnApplicationFilter()
{
    QWidget window;
    window.setObjectName(QStringLiteral("first"));
    PathWritingFilter filter(&window);
    qApp->installEventFilter(&filter);
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&window, &event);
    qApp->removeEventFilter(&filter);
    QCOMPARE(filter.calls, 1);
    QCOMPARE(filter.path, QStringLiteral("[1]first:QWidget"));
}

void tst_TopLevelNumbering::parentedDialogsDoNotCount()
{
    QWidget owner;
    owner.setObjectName(QStringLiteral("owner"));
    QMessageBox parentless(
        QMessageBox::Question, QStringLiteral("Q"), QStringLiteral("Go on?"), QMessageBox::Yes | QMessageBox::No);
    // Message boxes of the owner window until one comes first in Qt's order.
    std::vector<std::unique_ptr<QMessageBox>> parented;
    while (!parentedLikeWindowComesFirst(&parentless) && parented.size() < 200)
        parented.push_back(std::make_unique<QMessageBox>(
            QMessageBox::Warning, QStringLiteral("W"), QStringLiteral("Careful"), QMessageBox::Ok, &owner));
    QVERIFY2(parentedLikeWindowComesFirst(&parentless), "no parented box came first in topLevelWidgets()");

    QCOMPARE(KeltaQtMacro::findNumbering(&parentless), 1);
    QCOMPARE(KeltaQtMacro::convertQTObjectToString(&parentless), QStringLiteral("[1]:QMessageBox"));
    QObject *found = nullptr;
    QVERIFY(KeltaQtMacro::convertStringToQTObject(KeltaQtMacro::convertQTObjectToString(&parentless), &found));
    QCOMPARE(found, &parentless);
    // A parented box keeps its path through its owner.
    QCOMPARE(KeltaQtMacro::convertQTObjectToString(parented.front().get()),
        QStringLiteral("[1]owner:QWidget/[1]:QMessageBox"));
}

KQT_TEST_MAIN(tst_TopLevelNumbering)
#include "tst_toplevelnumbering.moc"
