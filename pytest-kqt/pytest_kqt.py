# SPDX-License-Identifier: BSD-3-Clause
"""pytest-kqt: KQt macro scripts as pytest tests.

Each script that matches the ``kqt_files`` patterns (pytest.ini; default
``test_*.py``) is one test. It is played by kqt-run in a host of its own
(kqt-host, the host given by ``--kqt-host``, or a program named by
``--attach`` through kqt-attach), with the verdict file, the timeout,
the process clean-up and the failure evidence that kqt-run gives every
script. pytest itself selects (-k, -m, --lf, -x), spreads the scripts over
workers (-n with pytest-xdist) and writes --junitxml.

Enable it with ``-p pytest_kqt`` (the folder of this file on PYTHONPATH),
``addopts = -p pytest_kqt`` in pytest.ini, or ``pytest_plugins =
['pytest_kqt']`` in the top conftest.py.

Markers come from a line of the script's leading comment block,
``# markers: slow, smoke``, the same line ``kqt-run -m`` reads.
"""
import fnmatch
import os
import re
import shlex
import shutil
import subprocess
import tempfile
import xml.etree.ElementTree as ElementTree

import pytest
from _pytest.reports import TestReport
from _pytest.runner import runtestprotocol

_MARKERS = re.compile(r'^#\s*markers:\s*(.*)$')


def pytest_addoption(parser):
    group = parser.getgroup('kqt', 'KQt macro scripts (pytest-kqt)')
    group.addoption('--kqt-run', dest='kqt_run', metavar='PROGRAM',
                    help='the kqt-run program (default: $KQT_RUN, then kqt-run beside this plugin\'s '
                         'installed prefix, then on PATH)')
    group.addoption('--kqt-host', dest='kqt_host', metavar='"PROGRAM ARGS"',
                    help='host program and its arguments as one string (default: kqt-host, found by kqt-run)')
    group.addoption('--attach', '--kqt-attach', dest='kqt_attach', metavar='"PROGRAM ARGS"',
                    help='play each script in this Qt program, built without KQt, through kqt-attach')
    group.addoption('--kqt-timeout', dest='kqt_timeout', type=int, metavar='S',
                    help='seconds a script may run before it is stopped as hung (ini kqt_timeout, default 300)')
    group.addoption('--kqt-artifacts', dest='kqt_artifacts', metavar='DIR',
                    help='folder for the evidence of scripts that did not pass (ini kqt_artifacts, '
                         'default kqt-artifacts)')
    group.addoption('--kqt-xvfb', dest='kqt_xvfb', action='store_true',
                    help='play each script under a private Xvfb display instead of the offscreen platform')
    group.addoption('--rerun-failures', dest='kqt_reruns', type=int, default=0, metavar='N',
                    help='play a script that did not pass up to N more times; each failed attempt is '
                         'reported as a rerun (R), as pytest-rerunfailures does')
    group.addoption('--kqt-shard', dest='kqt_shard', metavar='I/N|auto|auto/N',
                    help='keep only one part of the scripts, split as kqt-run --shard splits them '
                         '(auto reads GitLab, Bazel and Kubernetes variables)')
    parser.addini('kqt_files', type='args', default=['test_*.py'],
                  help='file name patterns of KQt scripts (default test_*.py)')
    parser.addini('kqt_timeout', default='300', help='seconds a script may run (default 300)')
    parser.addini('kqt_artifacts', default='kqt-artifacts', help='evidence folder (default kqt-artifacts)')


@pytest.hookimpl(trylast=True)
def pytest_configure(config):
    config.addinivalue_line('markers', 'kqt: a KQt macro script played by kqt-run')
    from _pytest.junitxml import xml_key
    logxml = config.stash.get(xml_key, None)  # only where --junitxml writes (the xdist controller)
    if logxml is not None:
        config.pluginmanager.register(JUnitNames(logxml), 'pytest_kqt_junit_names')


def _is_script(config, path):
    return any(fnmatch.fnmatch(path.name, pattern) for pattern in config.getini('kqt_files'))


def _python_collects(parent, path):
    """Whether pytest's own Python collector takes the file: then the
    script is handed to it through pytest_pycollect_makemodule instead."""
    if path.suffix != '.py':
        return False
    if parent.session.isinitpath(path):
        return True
    return any(fnmatch.fnmatch(path.name, pattern) for pattern in parent.config.getini('python_files'))


@pytest.hookimpl(tryfirst=True)
def pytest_pycollect_makemodule(module_path, parent):
    # A script is not a module pytest may import: it needs a host.
    if _is_script(parent.config, module_path):
        return KqtScript.from_parent(parent, path=module_path)
    return None


def pytest_collect_file(file_path, parent):
    if _is_script(parent.config, file_path) and not _python_collects(parent, file_path):
        return KqtScript.from_parent(parent, path=file_path)
    return None


def markers_of(path):
    """The markers the script's leading comment block declares."""
    markers = []
    with open(path, encoding='utf-8', errors='replace') as script:
        for line in script:
            line = line.strip()
            if not line:
                continue
            if not line.startswith('#'):
                break
            match = _MARKERS.match(line)
            if match:
                markers += [name for name in re.split(r'[,\s]+', match.group(1)) if name]
    return markers


class KqtScript(pytest.File):
    def collect(self):
        item = KqtScriptItem.from_parent(self, name=self.path.name)
        item.add_marker('kqt')
        for name in markers_of(self.path):
            self.config.addinivalue_line('markers', name)
            item.add_marker(name)
        yield item


class KqtScriptFailed(Exception):
    """A script that did not pass, with kqt-run's account of it."""


def _kqt_run_program(config):
    given = config.getoption('kqt_run') or os.environ.get('KQT_RUN')
    if given:
        return given
    # Installed as PREFIX/share/kqt/pytest/pytest_kqt.py beside PREFIX/bin/kqt-run.
    prefix = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
    installed = os.path.join(prefix, 'bin', 'kqt-run')
    if os.access(installed, os.X_OK):
        return installed
    return shutil.which('kqt-run') or 'kqt-run'


def _host_arguments(config):
    arguments = []
    if config.getoption('kqt_host'):
        arguments += ['--host', config.getoption('kqt_host')]
    if config.getoption('kqt_attach'):
        arguments += ['--attach', config.getoption('kqt_attach')]
    if config.getoption('kqt_xvfb'):
        arguments.append('--xvfb')
    return arguments


def _attempt(element):
    """One attempt of a <testcase> or an earlier attempt inside it."""
    problem = None
    for tag in ('failure', 'error'):
        problem = problem if problem is not None else element.find(tag)
    if problem is None:
        return None
    trace = problem.find('stackTrace')
    body = trace.text if trace is not None else problem.text
    return {'kind': problem.get('type', ''), 'message': problem.get('message', ''), 'text': body or ''}


def _read_result(junit_file):
    testcase = ElementTree.parse(junit_file).getroot().find('.//testcase')
    earlier = []
    for tag in ('rerunFailure', 'rerunError', 'flakyFailure', 'flakyError'):
        for element in testcase.findall(tag):
            trace = element.find('stackTrace')
            earlier.append({'kind': element.get('type', ''), 'message': element.get('message', ''),
                            'text': trace.text if trace is not None and trace.text else ''})
    out = testcase.findtext('system-out') or ''
    attachments = re.findall(r'^\[\[ATTACHMENT\|(.+)\]\]$', out, re.MULTILINE)
    out = re.sub(r'^\[\[ATTACHMENT\|.+\]\]\n?', '', out, flags=re.MULTILINE)
    return {'problem': _attempt(testcase), 'earlier': earlier, 'attachments': attachments,
            'stdout': out, 'stderr': testcase.findtext('system-err') or ''}


class KqtScriptItem(pytest.Item):
    def __init__(self, **kwargs):
        super().__init__(**kwargs)
        self.earlier_attempts = []

    def _command(self, junit_file):
        # Played from the root folder by its path there, so the evidence
        # folders repeat the suite's layout (DIR/gui/test_x.py/).
        config = self.config
        timeout = config.getoption('kqt_timeout') or int(config.getini('kqt_timeout'))
        artifacts = config.getoption('kqt_artifacts') or config.getini('kqt_artifacts')
        artifacts = os.path.join(str(config.invocation_params.dir), artifacts)
        return ([_kqt_run_program(config)] + _host_arguments(config)
                + ['--timeout', str(timeout), '--artifacts', artifacts, '--junit', junit_file,
                   '--rerun-failures', str(config.getoption('kqt_reruns')),
                   '--cache-dir', os.path.join(os.path.dirname(junit_file), 'cache'),
                   '--', os.path.relpath(str(self.path), str(config.rootpath))])

    def runtest(self):
        with tempfile.TemporaryDirectory(prefix='pytest-kqt-') as folder:
            junit_file = os.path.join(folder, 'result.xml')
            command = self._command(junit_file)
            try:
                run = subprocess.run(command, cwd=str(self.config.rootpath), stdin=subprocess.DEVNULL,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, errors='replace')
            except OSError as error:
                raise KqtScriptFailed('cannot start kqt-run (%s): %s; name it with --kqt-run or $KQT_RUN'
                                      % (command[0], error)) from None
            if run.returncode not in (0, 1) or not os.path.exists(junit_file):
                raise KqtScriptFailed('kqt-run could not play the script (exit status %d):\n%s\n%s\ncommand: %s'
                                      % (run.returncode, run.stderr.strip(), run.stdout.strip(),
                                         shlex.join(command)))
            result = _read_result(junit_file)
        self.earlier_attempts = result['earlier']
        for path in result['attachments']:
            self.user_properties.append(('kqt_evidence', path))
        if result['stdout']:
            self.add_report_section('call', 'host stdout', result['stdout'])
        if result['stderr']:
            self.add_report_section('call', 'host stderr', result['stderr'])
        problem = result['problem']
        if problem is not None:
            # The message is the report's first line, or the whole of it.
            body = problem['text'] if problem['text'].startswith(problem['message']) else (
                problem['message'] + '\n\n' + problem['text'])
            text = '%s: %s' % (problem['kind'], body.rstrip())
            if result['attachments']:
                text += '\n\nevidence:\n' + '\n'.join('  ' + path for path in result['attachments'])
            raise KqtScriptFailed(text)

    def repr_failure(self, excinfo):
        if isinstance(excinfo.value, KqtScriptFailed):
            return str(excinfo.value)
        return super().repr_failure(excinfo)

    def reportinfo(self):
        return self.path, 0, 'kqt script %s' % self.name


@pytest.hookimpl(tryfirst=True)
def pytest_runtest_protocol(item, nextitem):
    """With --rerun-failures: each failed attempt is logged as a rerun
    before the last attempt's own reports, as pytest-rerunfailures does."""
    if not isinstance(item, KqtScriptItem) or not item.config.getoption('kqt_reruns'):
        return None
    item.ihook.pytest_runtest_logstart(nodeid=item.nodeid, location=item.location)
    reports = runtestprotocol(item, nextitem=nextitem, log=False)
    for attempt in item.earlier_attempts:
        rerun = TestReport(item.nodeid, item.location, {name: 1 for name in item.keywords}, 'rerun',
                           '%s: %s\n\n%s' % (attempt['kind'], attempt['message'], attempt['text']), 'call')
        item.ihook.pytest_runtest_logreport(report=rerun)
    for report in reports:
        item.ihook.pytest_runtest_logreport(report=report)
    item.ihook.pytest_runtest_logfinish(nodeid=item.nodeid, location=item.location)
    return True


class JUnitNames:
    """--junitxml: a script's class name is its folder path kept whole, as
    in kqt-run's report, so gui/a.b/test_x.py and gui/a/b/test_x.py stay two
    test cases (pytest's own names make both "gui.a.b.test_x")."""

    def __init__(self, logxml):
        self.logxml = logxml

    @pytest.hookimpl(tryfirst=True)
    def pytest_runtest_logreport(self, report):
        if not str(report.location[2]).startswith('kqt script '):
            return
        folder, name = os.path.split(report.nodeid.split('::')[0])
        reporter = self.logxml.node_reporter(report)
        reporter.add_attribute('classname', folder or '.')
        reporter.add_attribute('name', name)


def pytest_report_teststatus(report):
    if report.outcome == 'rerun':
        return 'rerun', 'R', ('RERUN', {'yellow': True})
    return None


def pytest_collection_modifyitems(config, items):
    """--kqt-shard: the part kqt-run would play, asked of kqt-run itself."""
    shard = config.getoption('kqt_shard')
    if not shard:
        return
    scripts = [item for item in items if isinstance(item, KqtScriptItem)]
    if not scripts:
        return
    root = str(config.rootpath)
    names = sorted({os.path.relpath(str(item.path), root) for item in scripts})
    command = ([_kqt_run_program(config)] + _host_arguments(config)
               + ['--collect-only', '--shard', shard, '--'] + names)
    run = subprocess.run(command, cwd=root, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        raise pytest.UsageError('kqt-run could not split the scripts (--kqt-shard %s): %s'
                                % (shard, run.stderr.strip()))
    chosen = {os.path.normpath(line) for line in run.stdout.splitlines() if line}
    keep = [item for item in items
            if not isinstance(item, KqtScriptItem) or os.path.relpath(str(item.path), root) in chosen]
    deselected = [item for item in items if item not in keep]
    if deselected:
        config.hook.pytest_deselected(items=deselected)
        items[:] = keep
