# SPDX-License-Identifier: BSD-3-Clause
"""The native half of kqt: object handles, input, pictures and the event loop."""

import builtins

class Object:
    """A live widget or action found by kqt.find(). Reading from it once the
    object is gone raises ValueError."""

    @builtins.property
    def path(self) -> str:
        """Its object path, as recordings spell it."""
    @builtins.property
    def type(self) -> str:
        """Its class name."""
    @builtins.property
    def name(self) -> str:
        """Its object name."""
    @builtins.property
    def text(self) -> str:
        """The text a user sees on it."""
    @builtins.property
    def label(self) -> str:
        """What names an input field without an object name: its form label, the label whose buddy it is, its placeholder text or accessible name."""
    @builtins.property
    def visible(self) -> bool:
        """Whether a user can see it now."""
    @builtins.property
    def enabled(self) -> bool:
        """Whether it takes input now."""
    @builtins.property
    def value(self) -> object:
        """Its natural value: text, checked state, current text, number or current row."""
    @builtins.property
    def window(self) -> Object | None:
        """The top-level window it belongs to."""
    @builtins.property
    def parent(self) -> Object | None:
        """The object that contains it; None for a window."""
    @builtins.property
    def exists(self) -> bool:
        """False once the object has been destroyed."""
    def property(self, name: str) -> object:
        """A Qt property; AttributeError when it has none."""
    def has_property(self, name: str) -> bool:
        """Whether it has a Qt property (declared or dynamic) of that name."""
    def inherits(self, class_name: str) -> bool:
        """Whether its class is class_name or derives from it."""

def _all_objects(name: str | None = None) -> list[Object]: ...
def _from_path(path: str, /) -> Object | None: ...
def _run_event_loop(seconds: float, trap_seconds: float, /) -> None: ...
def _flush(trap_seconds: float, /) -> None: ...
def _settle() -> None: ...
def _in_active_modal(target: Object, /) -> bool: ...
def _click(target: Object, button: str, modifiers: str, double_click: bool, /) -> None: ...
def _type_text(target: Object, text: str, /) -> None: ...
def _key(target: Object, sequence: str, /) -> None: ...
def _select(target: Object, text: str, /) -> None: ...
def _check(target: Object, checked: bool, /) -> None: ...
def _activate_menu(path: str, window: Object | None, /) -> None: ...
def _set_cell(table: Object, row: int | str, column: int | str, text: str, /) -> None: ...
def _screenshot(target: Object, file: str, /) -> None: ...
def _compare_screenshot(target: Object, baseline: str, tolerance: float, /) -> tuple[bool, float, str]: ...
