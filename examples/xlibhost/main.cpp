// SPDX-License-Identifier: BSD-3-Clause
// A host that is not a Qt program: it owns a plain Xlib window and runs its
// own event loop, and uses the library for one question box.
//
//   kqt-xlibhost [--play SCRIPT]
//
// It starts the library with init_MFC_QT (which finds the host window by its
// title), shows a qtKeltaMsgBoxDlg parented to that window, and keeps Qt's
// events flowing with qtKickEventLoop() from its own loop. With --play the
// script answers the box. It prints the answer and whether the X server has
// the box as transient for the host window.
#include <pybind11/embed.h>

#include <KQt/app/kqapplication.h>
#include <KQt/dialogs/qtkeltamsgboxdlg.h>
#include <KQt/macro/keltaqtmacro.h>
#include <KQt/macro/macroplaycontrol.h>
#include <KQt/python/kqpythonmodules.h>

#include <QPointer>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

Window createHostWindow(Display *display)
{
    const int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 640, 480, 1,
        BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, "Derevizar/Eriviz Edez - example board");
    XSelectInput(display, window, StructureNotifyMask | ExposureMask);
    XMapWindow(display, window);
    for (XEvent event;;) {
        XNextEvent(display, &event);
        if (event.type == MapNotify)
            break;
    }
    return window;
}

bool isTransientFor(Display *display, WId dialog, Window host)
{
    Window parent = 0;
    return XGetTransientForHint(display, Window(dialog), &parent) && parent == host;
}

} // namespace

int main(int argc, char *argv[])
{
    const char *script = argc == 3 && std::strcmp(argv[1], "--play") == 0 ? argv[2] : nullptr;
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "kqt-xlibhost: no X display\n");
        return 2;
    }
    const Window host = createHostWindow(display);
    setenv("QT_QPA_PLATFORM", "xcb", 0);

    KQApplication::init_MFC_QT(nullptr, 0, "english", "kqt-xlibhost", 1, 0);
    std::printf(
        "host window found by title: %s\n", theQApp->getParentNativeByNameId("mveditor") == host ? "yes" : "no");

    pybind11::scoped_interpreter python(false);
    if (!KQPythonModules::install())
        return 2;

    QPointer<qtKeltaMsgBoxDlg> box
        = new qtKeltaMsgBoxDlg(theQApp->getParentByNameId("mveditor"), "Save Board", "Save changes to the board?",
            qtKeltaMsgBoxDlg::Yes | qtKeltaMsgBoxDlg::No | qtKeltaMsgBoxDlg::Cancel | qtKeltaMsgBoxDlg::QuestionIcon,
            qtKeltaMsgBoxDlg::Cancel, qtKeltaMsgBoxDlg::Yes);
    unsigned long answer = 0;
    QObject::connect(box, &KQDialog::dismissed, [&] { answer = box->getButtonPressed(); });
    box->show();
    if (script)
        macroplayControl::getInstance()->dialogPlayback(
            "[1]mveditor:QWinWidget/[1]qtKeltaMsgBoxDlg:qtKeltaMsgBoxDlg", script);

    // The host's own loop: its X events, then whatever Qt has pending.
    bool transient = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (box && box->isVisible() && std::chrono::steady_clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
        }
        if (!KQApplication::qtKickEventLoop())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        transient = transient || (box && isTransientFor(display, box->winId(), host));
    }
    std::printf("dialog transient for the host window: %s\n", transient ? "yes" : "no");
    std::printf("answer: %lu\n", answer);
    const bool failed = macroplayControl::getInstance()->runFailed();
    if (macroplayControl::getInstance()->isPlaying())
        macroplayControl::getInstance()->stop();

    delete box.data();
    KQApplication::destroy_MFC_QT();
    XDestroyWindow(display, host);
    XCloseDisplay(display);
    return failed ? 1 : 0;
}
