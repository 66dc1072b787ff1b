// SPDX-License-Identifier: BSD-3-Clause
#include "x11windows_p.h"

#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

Display *display()
{
    // Null outside the xcb platform (offscreen, for one), so every query below falls back to its
    // no-window answer.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// A window's title: the EWMH UTF-8 name when present, else WM_NAME.
QByteArray windowTitle(Display *dpy, Window window)
{
    QByteArray title;
    const Atom netWmName = XInternAtom(dpy, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char *data = nullptr;
    // The length argument counts 32-bit units, so up to 2048 bytes are asked for; for 8-bit
    // UTF8_STRING data the returned count is bytes.
    if (XGetWindowProperty(dpy, window, netWmName, 0, 512, False, utf8, &type, &format, &count, &remaining, &data)
            == Success
        && data) {
        title = QByteArray(reinterpret_cast<const char *>(data), int(count));
        XFree(data);
    }
    // A window without _NET_WM_NAME, or with an empty one, falls back to the legacy name, cut to
    // 512 bytes.
    if (title.isEmpty()) {
        char *name = nullptr;
        if (XFetchName(dpy, window, &name) && name) {
            title = QByteArray(name).left(512);
            XFree(name);
        }
    }
    return title;
}

// Depth 0 is the root's children, so the search goes down three levels in all; a child with no
// title or a non-matching one is descended into.
Window searchByTitle(Display *dpy, Window parent, const QByteArray &fragment, int depth)
{
    Window root = 0;
    Window ignored = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(dpy, parent, &root, &ignored, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        const QByteArray title = windowTitle(dpy, children[i]);
        // A substring match: the first child in XQueryTree's bottom-to-top order whose title
        // contains the fragment wins.
        if (!title.isEmpty() && title.contains(fragment))
            found = children[i];
        // Window managers put client windows inside their frames.
        else if (depth < 2)
            found = searchByTitle(dpy, children[i], fragment, depth + 1);
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

namespace KQX11 {

WId topLevelAncestor(WId window)
{
    Display *dpy = display();
    if (!dpy || !window)
        return window;
    Window current = Window(window);
    for (;;) {
        Window root = 0;
        Window parent = 0;
        Window *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(dpy, current, &root, &parent, &children, &count))
            return WId(current);
        if (children)
            XFree(children);
        // Stops at the window whose parent is the root, the outermost frame; a direct child of the
        // root comes back unchanged.
        if (!parent || parent == root)
            return WId(current);
        current = parent;
    }
}

WId findWindowByTitle(const QByteArray &fragment)
{
    Display *dpy = display();
    if (!dpy)
        return 0;
    return WId(searchByTitle(dpy, DefaultRootWindow(dpy), fragment, 0));
}

} // namespace KQX11
