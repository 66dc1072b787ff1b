# SPDX-License-Identifier: BSD-3-Clause
"""Find, act, wait and verify by name, for scripts written by hand.

A target is an object path (as recordings spell it), a kqt.Object, or a
dictionary of properties that all must hold:

    name        the object name
    type        the class name; subclasses match too
    text        the text a user sees (button, label, action, menu, window title)
    label       what names an input field: its form label, its buddy label,
                its placeholder text or accessible name
    window      a target for the top-level window it belongs to
    parent      a target for an object that contains it
    occurrence  1-based, among all matches (shown or hidden) in the order
                recorded paths number them; without it, shown matches come first
    (any other key)  a Qt property of that name, compared with ==

An object map is an ordinary module of such dictionaries.

Every wait runs the event loop, so the interface stays live, timers fire and
other events proceed. Actions wait until their target exists, is visible
and enabled, then post real input the way replayed events arrive. In a
played script an action returns once its input is delivered and the program
has taken a turn of its event loop, as between two recorded events (what a
click started at once, such as a view filled from a zero-delay timer, is
done); a click that opens a modal dialog returns while the dialog waits,
and the script's next statements answer it. In a host's own interpreter the
input is delivered by the next kqt call or when the statement ends, and
input into a running modal dialog before the action returns. An action
returns the kqt.Object it acted on.
"""

import collections.abc as _abc
import difflib as _difflib
import os as _os
import sys as _sys
import time as _time
import typing as _typing

from kqt._native import (Object, _activate_menu, _all_objects, _check, _click, _compare_screenshot, _flush,
                         _from_path, _in_active_modal, _key, _run_event_loop, _screenshot, _select, _set_cell,
                         _settle, _type_text)

# The library's version; the host sets it before this text runs.
__version__: str

Target = str | Object | dict[str, _typing.Any]
"""An object path, a kqt.Object, or a dictionary of properties that all must hold."""

default_timeout: float = 20.0
"""Seconds that find(), wait_for() and the actions wait when given no timeout."""

_POLL_SECONDS = 0.02
_CANDIDATES = 5


def _seconds(timeout):
    return default_timeout if timeout is None else max(0.0, float(timeout))


def _map_entry(target):
    """'names.ok_button' for a target that is an entry of an object map
    (a module's global bound to this very dict), else None."""
    for module_name, module in list(_sys.modules.items()):
        if module_name.startswith('_') or module_name == __name__ or not hasattr(module, '__dict__'):
            continue
        for key, value in list(vars(module).items()):
            if value is target and not key.startswith('_'):
                return '%s.%s' % (module_name, key)
    return None


def _describe(target):
    if isinstance(target, dict):
        entry = _map_entry(target)
        if entry is not None:
            return entry + ' ' + _describe_value(target)
    return _describe_value(target)


def _describe_value(target):
    if isinstance(target, Object):
        return repr(target.path) if target.exists else '<object gone>'
    if isinstance(target, dict):
        return '{' + ', '.join('%r: %s' % (key, _describe_value(value) if isinstance(value, (dict, Object)) else repr(value))
                               for key, value in target.items()) + '}'
    return repr(target)


def _check_target(target):
    if isinstance(target, (str, Object)):
        return
    if not isinstance(target, dict):
        raise TypeError('kqt: a target is an object path, a kqt.Object or a dict of properties, not %s'
                        % type(target).__name__)
    if not target:
        raise ValueError('kqt: an empty dict matches nothing in particular; give at least one property')
    occurrence = target.get('occurrence', 1)
    if isinstance(occurrence, bool) or not isinstance(occurrence, int) or occurrence < 1:
        raise ValueError('kqt: occurrence counts from 1, not %r' % (occurrence,))
    for key in ('window', 'parent'):
        if key in target:
            _check_target(target[key])


class _Lookup:
    """One resolution of targets against one snapshot of the live objects."""

    def __init__(self):
        self._objects = None
        self._named = {}  # an object name: the live objects of that name
        self._resolved = {}  # id of a window or parent target: its matches

    def objects(self, name=None):
        """The live objects, or those named `name`, in one order."""
        if name is None:
            if self._objects is None:
                self._objects = [o for o in _all_objects() if o.exists]
            return self._objects
        if name not in self._named:
            self._named[name] = [o for o in _all_objects(name) if o.exists]
        return self._named[name]

    def resolve(self, target):
        """Every object the target names, best first."""
        if isinstance(target, Object):
            return [target] if target.exists else []
        if isinstance(target, str):
            found = _from_path(target)
            return [found] if found is not None else []
        name = target.get('name')
        pool = self.objects(name if isinstance(name, str) else None)
        matches = [o for o in pool if self._matches(o, target)]
        if 'occurrence' in target:
            index = target['occurrence'] - 1
            return matches[index:index + 1]
        # Without an occurrence, what a user can see comes first.
        return sorted(matches, key=lambda o: not o.visible)

    def _resolve_once(self, target):
        if id(target) not in self._resolved:
            self._resolved[id(target)] = self.resolve(target)
        return self._resolved[id(target)]

    def _matches(self, obj, spec):
        for key, wanted in spec.items():
            if key == 'occurrence':
                continue
            if not self._holds(obj, key, wanted):
                return False
        return True

    def _holds(self, obj, key, wanted):
        if key == 'name':
            return obj.name == wanted
        if key == 'type':
            return obj.inherits(wanted)
        if key == 'text':
            return obj.text == wanted
        if key == 'label':
            return obj.label == wanted
        if key == 'window':
            window = obj.window
            return window is not None and window in self._resolve_once(wanted)
        if key == 'parent':
            containers = self._resolve_once(wanted)
            ancestor = obj.parent
            while ancestor is not None:
                if ancestor in containers:
                    return True
                ancestor = ancestor.parent
            return False
        return obj.has_property(key) and obj.property(key) == wanted

    def candidates(self, target):
        """The objects most like the target, described one per line."""
        if isinstance(target, Object):
            return []
        objects = [o for o in self.objects() if o.visible] or self.objects()
        if isinstance(target, str):
            paths = [o.path for o in objects]
            close = _difflib.get_close_matches(target, paths, n=_CANDIDATES, cutoff=0.5)
            if not close:
                last = target.rsplit('/', 1)[-1]
                close = [p for p in paths if p.rsplit('/', 1)[-1].split(']', 1)[-1] == last.split(']', 1)[-1]]
            return close[:_CANDIDATES]
        scored = []
        for obj in objects:
            score = 0.0
            for key, wanted in target.items():
                if key == 'occurrence':
                    continue
                if self._holds(obj, key, wanted):
                    score += 1.0
                elif key in ('name', 'text', 'label') and isinstance(wanted, str):
                    score += _difflib.SequenceMatcher(None, wanted, getattr(obj, key)).ratio()
            if score > 0.5:
                scored.append((score, obj))
        scored.sort(key=lambda pair: -pair[0])
        return [_summary(obj) for _, obj in scored[:_CANDIDATES]]


def _summary(obj):
    text = obj.text
    return '%s (%s%s)' % (obj.path, obj.type, ", text %r" % text if text else '')


def _candidate_lines(target):
    found = _Lookup().candidates(target)
    if not found:
        return '; no similar objects'
    return '; closest candidates:\n  ' + '\n  '.join(found)


def _first(target):
    matches = _Lookup().resolve(target)
    return matches[0] if matches else None


def _poll(condition, timeout):
    """condition() until it answers something true or the time is up; the
    last answer either way. The event loop runs in between."""
    _flush(_seconds(None))
    deadline = _time.monotonic() + timeout
    while True:
        answer = condition()
        remaining = deadline - _time.monotonic()
        if answer or remaining <= 0:
            return answer
        _run_event_loop(min(_POLL_SECONDS, remaining), _seconds(None))


def find(target: Target, timeout: float | None = None) -> Object:
    """The object the target names, waiting up to `timeout` seconds (default
    kqt.default_timeout) for it to exist. LookupError when nothing matches."""
    _check_target(target)
    seconds = _seconds(timeout)
    found = _poll(lambda: _first(target), seconds)
    if found is None:
        raise LookupError('find %s: nothing matches after %g s%s' % (_describe(target), seconds,
                                                                  _candidate_lines(target)))
    return found


def exists(target: Target) -> bool:
    """Whether the target names a live object now."""
    _check_target(target)
    _flush(_seconds(None))
    return _first(target) is not None


def _ready(target):
    found = _first(target)
    return found if found is not None and found.visible and found.enabled else None


def _not_ready_message(what, target, seconds):
    found = _first(target)
    if found is None:
        return '%s %s: nothing matches after %g s%s' % (what, _describe(target), seconds, _candidate_lines(target))
    state = 'hidden' if not found.visible else 'disabled'
    return '%s %s: %s is still %s after %g s' % (what, _describe(target), found.path, state, seconds)


def wait_for(target: Target, timeout: float | None = None) -> Object:
    """The object the target names, once it exists, is visible and is
    enabled. TimeoutError when that does not happen within `timeout` seconds."""
    _check_target(target)
    seconds = _seconds(timeout)
    found = _poll(lambda: _ready(target), seconds)
    if found is None:
        raise TimeoutError(_not_ready_message('wait_for', target, seconds))
    return found


def wait_until(predicate: _abc.Callable[[], object], timeout: float | None = None,
               message: str | None = None) -> object:
    """Waits until predicate() is true and returns its answer. A LookupError
    inside the predicate counts as "not yet". TimeoutError after `timeout`
    seconds, saying `message` (or the predicate's name)."""
    if not callable(predicate):
        raise TypeError('kqt.wait_until: the predicate must be callable, not %s' % type(predicate).__name__)
    seconds = _seconds(timeout)

    def attempt():
        try:
            return predicate()
        except LookupError:
            return False

    answer = _poll(attempt, seconds)
    if not answer:
        what = message or getattr(predicate, '__name__', 'predicate')
        raise TimeoutError('wait_until %s: still false after %g s' % (what, seconds))
    return answer


def _act(what, target, action, *arguments):
    found = _poll(lambda: _ready(target), _seconds(None))
    if found is None:
        raise TimeoutError(_not_ready_message(what, target, _seconds(None)))
    answers_modal = _in_active_modal(found)
    try:
        action(found, *arguments)
    except RuntimeError as error:
        raise RuntimeError('%s %s: %s' % (what, _describe(target), error)) from None
    # Input into a running modal dialog is delivered at once: when it closes
    # the dialog, the dialog's loop ends with this statement, before the next
    # statement could wait on top of it.
    if answers_modal:
        _flush(_seconds(None))
    _settle()
    return found


def click(target: Target, button: str = 'left', modifiers: str = '') -> Object:
    """Press and release a mouse button on the target (for an action: on its
    entry in an open menu or its tool bar button)."""
    _check_target(target)
    return _act('click', target, _click, button, modifiers, False)


def double_click(target: Target, button: str = 'left', modifiers: str = '') -> Object:
    """Press and release a mouse button twice on the target, as a double click."""
    _check_target(target)
    return _act('double_click', target, _click, button, modifiers, True)


def type_text(target: Target, text: str) -> Object:
    """Type any Unicode text into the target, one key press per character."""
    _check_target(target)
    if not isinstance(text, str):
        raise TypeError('kqt.type_text: the text must be str, not %s' % type(text).__name__)
    return _act('type_text', target, _type_text, text)


def key(target: Target, sequence: str) -> Object:
    """Press a key sequence such as 'Ctrl+S', 'Return' or 'Alt+F4' on the target."""
    _check_target(target)
    return _act('key', target, _key, sequence)


def select(target: Target, text: str) -> Object:
    """Choose by text: a combo box item, a list item, a tree item
    ('Parent/Child'), a tab, or a table row by its first column."""
    _check_target(target)
    return _act('select', target, _select, text)


def check(target: Target, checked: bool = True) -> Object:
    """Bring a check box, radio button or checkable action to `checked` by
    clicking it when needed."""
    _check_target(target)
    return _act('check', target, _check, bool(checked))


def activate_menu(path: str, window: Target | None = None) -> None:
    """Open the menus of 'File/Quit' one after the other and click the last
    entry. `window` is a target for the window whose menu bar to use; by
    default the active window, else the first window with such a menu."""
    if not isinstance(path, str) or not path:
        raise TypeError('kqt.activate_menu: the menu path is a text such as "File/Quit"')
    if window is not None:
        _check_target(window)
        window = wait_for(window)
    else:
        _flush(_seconds(None))
    try:
        _activate_menu(path, window)
    except RuntimeError as error:
        raise RuntimeError('activate_menu %r: %s' % (path, error)) from None
    _settle()


def set_cell(table: Target, row: int | str, column: int | str, text: object) -> Object:
    """Edit one cell as a user does: click it, open its editor, replace the
    text, press Return. Rows are numbers or the text of their first column or
    header; columns numbers or header texts."""
    _check_target(table)
    return _act('set_cell', table, _set_cell, row, column, str(text))


_ATTRIBUTES = ('value', 'text', 'path', 'type', 'name', 'visible', 'enabled')


def _read(obj, prop):
    if prop == 'value':
        return obj.value
    if obj.has_property(prop):
        return obj.property(prop)
    if prop in _ATTRIBUTES:
        return getattr(obj, prop)
    raise AttributeError('verify: %s (%s) has no property %r' % (obj.path, obj.type, prop))


def verify(target: Target, prop: str, expected: object) -> object:
    """Compare a property (or 'value', the natural value of the widget) with
    `expected`; AssertionError saying both when they differ. Returns the
    value read."""
    found = find(target)
    actual = _read(found, prop)
    if actual != expected:
        raise AssertionError('verify %s %s: expected %r, got %r' % (_describe(target), prop, expected, actual))
    return actual


def _picture_path(function, path):
    """A file name as the picture functions take it: a str or a path-like."""
    if isinstance(path, (str, _os.PathLike)):
        path = _os.fspath(path)
        if isinstance(path, str) and path:
            return path
    raise TypeError('kqt.%s: the picture file is a non-empty path (str or os.PathLike), not %r' % (function, path))


def screenshot(target: Target, file: str | _os.PathLike[str]) -> None:
    """Write a PNG picture of the target."""
    path = _picture_path('screenshot', file)
    try:
        _screenshot(find(target), path)
    except RuntimeError as error:
        raise RuntimeError('screenshot %s: %s' % (_describe(target), error)) from None


def compare_screenshot(target: Target, baseline: str | _os.PathLike[str], tolerance: float = 0.0) -> float:
    """Compare the target's picture with the baseline PNG. `tolerance` is the
    fraction of pixels that may differ. A difference picture is written
    beside the baseline; a missing baseline is written from this run and the
    check fails. Returns the fraction that differed."""
    if not 0.0 <= float(tolerance) <= 1.0:
        raise ValueError('kqt.compare_screenshot: tolerance is a fraction of pixels, from 0 to 1')
    path = _picture_path('compare_screenshot', baseline)
    passed, fraction, message = _compare_screenshot(find(target), path, float(tolerance))
    if not passed:
        raise AssertionError('compare_screenshot %s: %s' % (_describe(target), message))
    return fraction


__all__ = ['Object', 'Target', 'default_timeout', 'find', 'exists', 'wait_for', 'wait_until', 'click', 'double_click',
           'type_text', 'key', 'select', 'check', 'activate_menu', 'set_cell', 'verify', 'screenshot',
           'compare_screenshot']
