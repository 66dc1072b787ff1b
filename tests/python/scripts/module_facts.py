# SPDX-License-Identifier: BSD-3-Clause
# Played by kqt-host: what editors, linters and tracebacks learn about the
# script modules agrees with the live modules.
#
#   KQT_PACKAGES    the folder of the packaged sources and stubs
#   KQT_VERSION     the version the project declares
import ast
import inspect
import os
import re
import sys
import traceback
import types

import kqt
import macroplay as imported_macroplay
from macroplay import getDlg
from mv_autotest import DUMP_TYPE_RECURSIVE, dumpQtObjectPath

packages = os.environ['KQT_PACKAGES']
problems = []


def check(condition, text):
    if not condition:
        problems.append(text)


# The modules a script imports are the ones recorded scripts find bound.
check(imported_macroplay is macroplay, 'import macroplay gives another module than the bound one')
check(getDlg is macroplay.getDlg, 'from macroplay import getDlg gives another function')
check(DUMP_TYPE_RECURSIVE == 2 and callable(dumpQtObjectPath), 'from mv_autotest import ... fails')

check(kqt.__version__ == os.environ['KQT_VERSION'],
      'kqt.__version__ is %r, not %r' % (getattr(kqt, '__version__', None), os.environ['KQT_VERSION']))
check(kqt.__file__ == os.path.join(packages, 'kqt', '__init__.py'), 'kqt.__file__ is %r' % kqt.__file__)
check(repr(kqt.Object) == "<class 'kqt.Object'>", 'kqt.Object is %r' % kqt.Object)

# A traceback into kqt names its file and shows its lines.
try:
    kqt.find(42)
except TypeError:
    text = traceback.format_exc()
    check('File "%s"' % kqt.__file__ in text and "raise TypeError('kqt: a target is" in text,
          'a traceback into kqt shows no source line:\n' + text)
check('def find(target' in inspect.getsource(kqt.find), 'inspect.getsource(kqt.find) does not show find')
# Where no file is installed, linecache asks the module's loader for the text.
with open(kqt.__file__, encoding='utf-8') as f:
    check(kqt.__loader__.get_source('kqt') == f.read(), "kqt's loader gives another text than its file")

for module in (kqt, macroplay, sys.modules['mv_autotest']):
    check(module.__doc__, '%s has no docstring' % module.__name__)

# dir(kqt) holds what kqt offers: no modules it uses under their own names.
modules = [name for name in dir(kqt) if isinstance(getattr(kqt, name), types.ModuleType) and not name.startswith('_')]
check(not modules, 'dir(kqt) shows the modules %s' % modules)

# Every public function says what it does and what it takes and gives.
for name in kqt.__all__:
    value = getattr(kqt, name)
    if not inspect.isfunction(value):
        continue
    signature = inspect.signature(value)
    unannotated = [p for p in signature.parameters.values() if p.annotation is inspect.Parameter.empty]
    check(value.__doc__ and not unannotated and signature.return_annotation is not inspect.Signature.empty,
          'kqt.%s lacks a docstring or annotations: %s' % (name, signature))


def native_parameters(function):
    """The parameter names pybind11 writes on the first line of the docstring."""
    header = re.match(r'\w+\((.*)\) ->', function.__doc__ or '')
    if not header:
        return None
    names, depth, current = [], 0, ''
    for char in header.group(1) + ',':
        if char in '[(':
            depth += 1
        elif char in '])':
            depth -= 1
        if char == ',' and depth == 0:
            if current.strip():
                names.append(current.split(':')[0].strip())
            current = ''
        else:
            current += char
    return [name for name in names if name != 'self']


def stub(path):
    with open(os.path.join(packages, path), encoding='utf-8') as f:
        return ast.parse(f.read())


def stub_names(body):
    found = {}
    for node in body:
        if isinstance(node, ast.FunctionDef):
            found[node.name] = [a.arg for a in node.args.posonlyargs + node.args.args if a.arg != 'self']
        elif isinstance(node, ast.AnnAssign):
            found[node.target.id] = None
        elif isinstance(node, ast.ClassDef):
            found[node.name] = stub_names(node.body)
    return found


def compare(where, stubbed, live_names, live):
    for name in sorted(set(live_names) ^ set(stubbed)):
        problems.append('%s.%s is %s' % (where, name, 'only in the stub' if name in stubbed else 'not in the stub'))
    for name in sorted(set(live_names) & set(stubbed)):
        value = getattr(live, name)
        if isinstance(stubbed[name], dict):
            members = [m for m in dir(value) if not m.startswith('_')]
            compare(where + '.' + name, stubbed[name], members, value)
        elif stubbed[name] is not None and callable(value):
            parameters = native_parameters(value)
            if parameters is None:
                continue
            if all(re.fullmatch(r'arg\d+', p) for p in parameters):
                check(len(parameters) == len(stubbed[name]), '%s.%s takes %d arguments, the stub says %s'
                      % (where, name, len(parameters), stubbed[name]))
            else:
                check(parameters == stubbed[name], '%s.%s takes %s, the stub says %s'
                      % (where, name, parameters, stubbed[name]))


native = sys.modules['kqt._native']
compare('kqt._native', stub_names(stub('kqt/_native.pyi').body),
        [n for n in dir(native) if not n.startswith('__')], native)
for module in (macroplay, sys.modules['mv_autotest']):
    compare(module.__name__, stub_names(stub(module.__name__ + '/__init__.pyi').body),
            [n for n in dir(module) if not n.startswith('_')], module)

assert not problems, '\n'.join(problems)
macroplay.stop()
