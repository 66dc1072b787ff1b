// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "kqt_export.h"

#include <functional>
#include <memory>

// The player runs a script in a fiber of its own (a greenlet) on the GUI
// thread. Whatever the script waits for, an event to be delivered, a retry,
// a widget to appear, a pause, it waits for by giving control back to the
// event loop that runs, a modal dialog's nested loop included, and it goes
// on there at the next kick. So a click that opens a modal dialog returns
// once the click is delivered, and the next call, in the same statement, a
// helper function or a loop, answers the dialog.
//
// Without the greenlet module the player runs its statements directly, as
// before, and available() is false.
class KQT_EXPORT KQtScriptFiber
{
public:
    // The fiber the calling code runs in, or null outside every fiber.
    static KQtScriptFiber *current();
    // Whether fibers can be made: a running interpreter with greenlet.
    static bool available();

    explicit KQtScriptFiber(std::function<void()> body);
    // A fiber still suspended is ended first: its suspend() returns false.
    ~KQtScriptFiber();
    KQtScriptFiber(const KQtScriptFiber &) = delete;
    KQtScriptFiber &operator=(const KQtScriptFiber &) = delete;

    // From outside the fiber: runs it until it suspends or its body returns.
    void resume();
    bool finished() const { return m_finished; }
    // From inside: back to the event loop, to go on at the first kick after
    // `ms` (wantedDelay() tells the one who resumes). False when the fiber
    // is being ended instead: the caller unwinds, and the script's code
    // raises RunEnded as soon as it runs again.
    bool suspend(int ms);
    int wantedDelay() const { return m_delay; }
    // The innermost frame of the code suspended in the fiber (a new
    // reference), or null while it runs or has not started.
    struct _object *suspendedFrame() const;

    // A call stack the thread keeps outside Python that each fiber must have
    // of its own (pybind11 keeps one): how to read and set its top. Set once
    // by the bindings; the fiber swaps it at every switch.
    using StackTopGetter = void *(*)();
    using StackTopSetter = void (*)(void *);
    static void setThreadStackHooks(StackTopGetter get, StackTopSetter set);

    // The greenlet's entry: runs the body of `fiber`.
    static void enter(KQtScriptFiber *fiber);

private:
    // Enters the fiber (with its own thread stack top) until it gives back:
    // its switch(), or the greenlet method named.
    struct _object *switchIn(const char *method);

    std::function<void()> m_body;
    void *m_threadStackTop = nullptr;
    // The script's trace and profile functions while it is suspended.
    std::unique_ptr<struct KQtFiberTracing> m_tracing;
    struct _object *m_greenlet = nullptr;
    // The bound switch() of the greenlet and of its parent, made once: a
    // switch happens for every event played.
    struct _object *m_switchIn = nullptr;
    struct _object *m_switchOut = nullptr;
    int m_delay = 0;
    bool m_started = false;
    bool m_finished = false;
    bool m_ending = false;
};
