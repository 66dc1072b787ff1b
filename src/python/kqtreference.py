#!/usr/bin/python3
# SPDX-License-Identifier: BSD-3-Clause
"""Writes the reference page of the module kqt (docs/kqt.md) from the
docstrings and annotations of kqt.py and of the stub of its native half,
read as text: no host is needed.

usage: kqtreference.py OUTPUT          write the page
       kqtreference.py --check PAGE    exit 1 when PAGE is not what would be written
"""
import ast
import inspect
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def parse(name):
    with open(os.path.join(HERE, name), encoding='utf-8') as f:
        return ast.parse(f.read(), name)


def docstring(node):
    return inspect.cleandoc(ast.get_docstring(node, clean=False) or '')


def documented_names(tree):
    """Name -> (definition, its docstring) for every top-level name; a string
    right after an assignment documents the name assigned."""
    found = {}
    body = tree.body
    for index, node in enumerate(body):
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            found[node.name] = (node, docstring(node))
        elif isinstance(node, (ast.Assign, ast.AnnAssign)):
            target = node.targets[0] if isinstance(node, ast.Assign) else node.target
            following = body[index + 1] if index + 1 < len(body) else None
            text = ''
            if isinstance(following, ast.Expr) and isinstance(following.value, ast.Constant) \
                    and isinstance(following.value.value, str):
                text = inspect.cleandoc(following.value.value)
            if isinstance(target, ast.Name):
                found[target.id] = (node, text)
    return found


class Renderer:
    """Annotations and defaults as a reader writes them: a module imported
    under a private alias (`import os as _os`) by its own name."""

    def __init__(self, tree):
        self.aliases = {alias.asname: alias.name for node in tree.body if isinstance(node, ast.Import)
                        for alias in node.names if alias.asname}

    def text(self, node):
        class Unalias(ast.NodeTransformer):
            def visit_Name(inner, name):
                return ast.Name(self.aliases.get(name.id, name.id), name.ctx)
        return ast.unparse(Unalias().visit(ast.parse(ast.unparse(node), mode='eval')))

    def arguments(self, args, skip_self=False):
        positional = args.posonlyargs + args.args
        defaults = [None] * (len(positional) - len(args.defaults)) + args.defaults
        shown = []
        for index, (arg, default) in enumerate(zip(positional, defaults)):
            if skip_self and index == 0:
                continue
            item = arg.arg + (': ' + self.text(arg.annotation) if arg.annotation else '')
            if default is not None:
                item += (' = ' if arg.annotation else '=') + self.text(default)
            shown.append(item)
        return ', '.join(shown)

    def signature(self, function, skip_self=False):
        returns = ' -> ' + self.text(function.returns) if function.returns else ''
        return '%s(%s)%s' % (function.name, self.arguments(function.args, skip_self), returns)


def cell(text):
    return text.replace('|', '\\|').replace('\n', ' ')


def public_names(tree):
    for node in tree.body:
        if isinstance(node, ast.Assign) and any(isinstance(t, ast.Name) and t.id == '__all__' for t in node.targets):
            return ast.literal_eval(node.value)
    raise SystemExit('kqt.py has no __all__')


def object_section(cls, text, render):
    lines = ['## kqt.Object', '', text, '', '| Attribute | Type | What |', '|---|---|---|']
    methods = []
    for member in cls.body:
        if not isinstance(member, ast.FunctionDef):
            continue
        if any(ast.unparse(d).endswith('property') for d in member.decorator_list):
            lines.append('| `%s` | `%s` | %s |' % (member.name, cell(render.text(member.returns)),
                                                   cell(docstring(member))))
        else:
            call, returns = render.signature(member, skip_self=True).split(' -> ')
            methods.append('| `%s` | `%s` | %s |' % (cell(call), cell(returns), cell(docstring(member))))
    return lines + methods + ['']


def page():
    module = parse('kqt.py')
    native_tree = parse('kqt_native.pyi')
    native = documented_names(native_tree)
    names = documented_names(module)
    render = Renderer(module)
    out = ['<!-- Written by src/python/kqtreference.py from src/python/kqt.py and kqt_native.pyi; '
           'do not edit. -->', '', '# The kqt module', '', docstring(module), '']
    for name in public_names(module):
        if name == 'Object':
            out += object_section(*native['Object'], Renderer(native_tree))
            continue
        node, text = names[name]
        if isinstance(node, ast.FunctionDef):
            out += ['## kqt.' + render.signature(node), '', text, '']
        else:
            annotation = ': ' + render.text(node.annotation) if isinstance(node, ast.AnnAssign) else ''
            out += ['## kqt.%s%s = %s' % (name, annotation, render.text(node.value)), '', text, '']
    return '\n'.join(out).rstrip('\n') + '\n'


def main():
    arguments = sys.argv[1:]
    if len(arguments) == 2 and arguments[0] == '--check':
        with open(arguments[1], encoding='utf-8') as f:
            if f.read() != page():
                raise SystemExit('%s is not current: run %s %s' % (arguments[1], sys.argv[0], arguments[1]))
        return
    if len(arguments) != 1 or arguments[0].startswith('-'):
        raise SystemExit(__doc__)
    with open(arguments[0], 'w', encoding='utf-8') as f:
        f.write(page())


if __name__ == '__main__':
    main()
