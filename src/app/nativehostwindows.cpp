// SPDX-License-Identifier: BSD-3-Clause
// KQApplication's support for hosts that are not Qt programs.
#include "kqapplication.h"

#include "qwinwidget.h"
#include "settings/kqsettings.h"
#include "x11windows_p.h"

#include <QAbstractEventDispatcher>

#include <cstring>

namespace {
constexpr int kMaxNonQtParents = 256;
constexpr size_t kMaxNameIdLength = 31;
const char kHostWindowTitle[] = "Derevizar/Eriviz Edez";
} // namespace

int KQApplication::init_MFC_QT(
    void *, WId hostWindow, const char *language, const char *application, int major, int minor)
{
    // The application object outlives this call; so must its arguments.
    static int argc = 1;
    static char programName[] = "kqt-legacy-host";
    static char *argv[] = { programName, nullptr };
    auto *app = new KQApplication(argc, argv, language, application, major, minor);
    // The host's main window is not a Qt window: closing the last Qt window
    // (a dialog) must not end the Qt side of the program.
    app->setQuitOnLastWindowClosed(false);
    // When no window is found the id stays 0; addNonQTParent then registers nothing and returns 0,
    // while this call still returns 1.
    if (!hostWindow)
        hostWindow = KQX11::findWindowByTitle(kHostWindowTitle);
    app->addNonQTParent("mveditor", hostWindow, 1);
    return 1;
}

int KQApplication::destroy_MFC_QT()
{
    delete theQApp;
    return 1;
}

int KQApplication::qtKickEventLoop()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!theQApp || !dispatcher)
        return 0;
    // AllEvents lacks WaitForMoreEvents, so only what is pending now is processed. The library's
    // deferred deletions and Qt's posted DeferredDelete events are flushed here, because a host
    // loop does not return to a Qt event loop that would flush them.
    const bool processed = dispatcher->processEvents(QEventLoop::AllEvents);
    theQApp->deleteDeferredObjects();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return processed ? 1 : 0;
}

bool KQApplication::isIgnorableGraphicsTabletCustomMessage(unsigned int message)
{
    // Read once, on the first call; later changes to the setting have no effect in this process.
    static const bool ignore = KQSettingsReadBoolQ(QStringLiteral("IgnoreGraphicsTabletCustomMessages"), false);
    return ignore && message >= 0x7FF0 && message <= 0x7FFF;
}

int KQApplication::addNonQTParent(const char *nameId, WId window, int useTopLevel)
{
    // The top-level lookup happens before the checks, so the stored and compared native id is the
    // ancestor, not the window passed in.
    if (useTopLevel)
        window = KQX11::topLevelAncestor(window);
    // Names of up to 31 characters and at most 256 entries are accepted; a 32-character name, or a
    // 257th entry, returns 0.
    if (!nameId || m_nonQtParents.size() >= kMaxNonQtParents || std::strlen(nameId) > kMaxNameIdLength)
        return 0;
    auto makeWidget = [nameId](WId native) {
        auto *widget = new QWinWidget(native);
        widget->setObjectName(QString::fromLatin1(nameId));
        return widget;
    };
    for (NonQtParent &entry : m_nonQtParents) {
        if (entry.nameId != nameId)
            continue;
        // Re-adding a name with the same window keeps its widget; a different window replaces the
        // widget, and a zero window leaves the name registered with no widget.
        if (entry.native == window)
            return 1;
        delete entry.widget;
        entry.widget = window ? makeWidget(window) : nullptr;
        entry.native = window;
        return 1;
    }
    // A new name needs a window; a zero window is refused.
    if (!window)
        return 0;
    m_nonQtParents.append({ QByteArray(nameId), makeWidget(window), window });
    return 1;
}

void KQApplication::deallocateParents()
{
    for (NonQtParent &entry : m_nonQtParents)
        delete entry.widget;
    m_nonQtParents.clear();
}
