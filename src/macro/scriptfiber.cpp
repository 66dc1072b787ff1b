// SPDX-License-Identifier: BSD-3-Clause
#include "macro/scriptfiber_p.h"
#include "macro/scriptstatement_p.h"

#include "kqtlogging.h"
#include "macro/scriptinterpreter.h"

#include <Python.h>

#include <alloca.h>

#include <utility>

namespace {

// The fiber whose code runs now; fibers do not nest.
KQtScriptFiber *s_current = nullptr;
KQtScriptFiber::StackTopGetter s_getStackTop = nullptr;
KQtScriptFiber::StackTopSetter s_setStackTop = nullptr;

constexpr char capsuleName[] = "KQtScriptFiber";

PyObject *fiberEntry(PyObject *self, PyObject * /*args*/)
{
    KQtScriptFiber::enter(static_cast<KQtScriptFiber *>(PyCapsule_GetPointer(self, capsuleName)));
    Py_RETURN_NONE;
}

PyMethodDef entryDefinition = { "kqt_script_fiber", fiberEntry, METH_NOARGS, nullptr };

// greenlet.greenlet, or null (the error cleared) without the module.
PyObject *greenletType()
{
    PyObject *module = PyImport_ImportModule("greenlet");
    PyObject *type = module ? PyObject_GetAttrString(module, "greenlet") : nullptr;
    Py_XDECREF(module);
    if (!type)
        PyErr_Clear();
    return type;
}

// A greenlet runs on the thread's own stack, below the point where it was
// first entered; whatever another greenlet has there is copied away while it
// runs. A modal dialog's objects live on the GUI thread's stack below the
// loop that resumes the script, and the script must reach them: so the
// fiber is first entered this far below, where the GUI thread's nested loops
// never reach.
constexpr size_t fiberStackGap = 1024 * 1024;

// Calls `work` with `bytes` of stack between it and the caller, each page
// touched from the top so that the thread's stack grows to it in order.
Q_NEVER_INLINE void callBelowGap(size_t bytes, const std::function<void()> &work)
{
    auto *gap = static_cast<volatile char *>(alloca(bytes));
    for (size_t at = bytes; at > 0; at -= qMin<size_t>(at, 4096))
        gap[at - 1] = 0;
    work();
    gap[0] = 0; // the gap lives until the work is done
}

} // namespace

// The trace and profile functions (sys.settrace(), sys.setprofile(),
// cProfile) belong to the side that set them: the script in its fiber, or
// the code outside it. Each side's are taken away when it gives control to
// the other and set again when it has it back, through Python's own
// setters, which keep the running frame's tracing flag true to them: left
// set when a fiber was ended inside a wait, they made Python loop for ever
// in the next code the host ran.
struct KQtFiberTracing
{
    Py_tracefunc trace = nullptr;
    PyObject *traceObject = nullptr;
    Py_tracefunc profile = nullptr;
    PyObject *profileObject = nullptr;

    KQtFiberTracing() = default;
    KQtFiberTracing(const KQtFiberTracing &other)
        : trace(other.trace)
        , traceObject(Py_XNewRef(other.traceObject))
        , profile(other.profile)
        , profileObject(Py_XNewRef(other.profileObject))
    {
    }
    KQtFiberTracing &operator=(KQtFiberTracing &&other) noexcept
    {
        std::swap(trace, other.trace);
        std::swap(traceObject, other.traceObject);
        std::swap(profile, other.profile);
        std::swap(profileObject, other.profileObject);
        return *this;
    }
    ~KQtFiberTracing()
    {
        Py_XDECREF(traceObject);
        Py_XDECREF(profileObject);
    }

    // The running side's functions, taken away from it.
    static KQtFiberTracing take()
    {
        PyThreadState *state = PyThreadState_Get();
        KQtFiberTracing taken;
        taken.trace = state->c_tracefunc;
        taken.traceObject = Py_XNewRef(state->c_traceobj);
        taken.profile = state->c_profilefunc;
        taken.profileObject = Py_XNewRef(state->c_profileobj);
        if (taken.trace)
            PyEval_SetTrace(nullptr, nullptr);
        if (taken.profile)
            PyEval_SetProfile(nullptr, nullptr);
        return taken;
    }

    // Sets them again for the running side.
    void give() const
    {
        if (trace)
            PyEval_SetTrace(trace, traceObject);
        if (profile)
            PyEval_SetProfile(profile, profileObject);
    }
};

void KQtScriptFiber::setThreadStackHooks(StackTopGetter get, StackTopSetter set)
{
    s_getStackTop = get;
    s_setStackTop = set;
}

PyObject *KQtScriptFiber::switchIn(const char *method)
{
    KQtScriptFiber *outer = s_current;
    void *outerStackTop = s_getStackTop ? s_getStackTop() : nullptr;
    if (s_setStackTop)
        s_setStackTop(m_threadStackTop);
    s_current = this;
    const KQtFiberTracing outside = KQtFiberTracing::take();
    if (!m_started)
        m_tracing = std::make_unique<KQtFiberTracing>(outside); // the script starts traced as the code that plays it
    PyObject *result = nullptr;
    const auto enterFiber = [this, method, &result] {
        result = method ? PyObject_CallMethod(m_greenlet, method, nullptr) : PyObject_CallNoArgs(m_switchIn);
    };
    if (m_started) {
        enterFiber();
    } else {
        m_started = true;
        callBelowGap(fiberStackGap, enterFiber);
    }
    outside.give();
    s_current = outer;
    if (s_getStackTop)
        m_threadStackTop = s_getStackTop();
    if (s_setStackTop)
        s_setStackTop(outerStackTop);
    return result;
}

KQtScriptFiber *KQtScriptFiber::current()
{
    return s_current;
}

bool KQtScriptFiber::available()
{
    if (!KQScriptInterpreter::isRunning())
        return false;
    // The module does not come and go while the process runs.
    static const bool present = [] {
        PyObject *type = greenletType();
        if (!type)
            qCWarning(lcMacroScript) << "the Python module greenlet is missing: a script's statements run to their"
                                        " end before a modal dialog they open can be answered";
        Py_XDECREF(type);
        return type != nullptr;
    }();
    return present;
}

KQtScriptFiber::KQtScriptFiber(std::function<void()> body)
    : m_body(std::move(body))
{
    PyObject *type = greenletType();
    PyObject *capsule = PyCapsule_New(this, capsuleName, nullptr);
    PyObject *entry = capsule ? PyCFunction_New(&entryDefinition, capsule) : nullptr;
    if (type && entry)
        m_greenlet = PyObject_CallFunctionObjArgs(type, entry, nullptr);
    Py_XDECREF(entry);
    Py_XDECREF(capsule);
    Py_XDECREF(type);
    PyObject *parent = m_greenlet ? PyObject_GetAttrString(m_greenlet, "parent") : nullptr;
    m_switchIn = m_greenlet ? PyObject_GetAttrString(m_greenlet, "switch") : nullptr;
    m_switchOut = parent ? PyObject_GetAttrString(parent, "switch") : nullptr;
    Py_XDECREF(parent);
    if (!m_switchIn || !m_switchOut) {
        Py_CLEAR(m_switchIn);
        Py_CLEAR(m_switchOut);
        Py_CLEAR(m_greenlet);
    }
    if (!m_greenlet) {
        PyErr_Clear();
        m_finished = true;
    }
}

KQtScriptFiber::~KQtScriptFiber()
{
    if (!m_greenlet || !Py_IsInitialized())
        return;
    if (m_started && !m_finished && s_current != this) {
        // GreenletExit at the suspend() it waits in; its code unwinds.
        m_ending = true;
        PyObject *result = switchIn("throw");
        if (result)
            Py_DECREF(result);
        else
            PyErr_Clear();
    }
    Py_DECREF(m_switchIn);
    Py_DECREF(m_switchOut);
    Py_DECREF(m_greenlet);
}

void KQtScriptFiber::enter(KQtScriptFiber *fiber)
{
    if (!fiber)
        return;
    fiber->m_tracing->give();
    fiber->m_body();
    KQtFiberTracing::take(); // the script's, which end with it
    fiber->m_finished = true;
}

void KQtScriptFiber::resume()
{
    if (m_finished || s_current == this)
        return;
    PyObject *result = switchIn(nullptr);
    if (result) {
        Py_DECREF(result);
    } else {
        // The body handles what its statements raise; nothing else may end it.
        qCWarning(lcMacroScript) << "the script's fiber ended by an exception";
        PyErr_Print();
        m_finished = true;
    }
}

PyObject *KQtScriptFiber::suspendedFrame() const
{
    if (!m_greenlet || !m_started || m_finished || s_current == this)
        return nullptr;
    PyObject *frame = PyObject_GetAttrString(m_greenlet, "gr_frame");
    if (frame == Py_None || !frame) {
        PyErr_Clear();
        Py_XDECREF(frame);
        return nullptr;
    }
    return frame;
}

bool KQtScriptFiber::suspend(int ms)
{
    if (m_ending || s_current != this)
        return false;
    m_delay = ms;
    *m_tracing = KQtFiberTracing::take();
    PyObject *result = PyObject_CallNoArgs(m_switchOut);
    m_tracing->give();
    if (!result) {
        // GreenletExit: the fiber is being ended, and the script's code
        // with it, whatever it waited for.
        PyErr_Clear();
        m_ending = true;
        ScriptStatement::raiseRunEnded();
        return false;
    }
    Py_DECREF(result);
    return !m_ending;
}
