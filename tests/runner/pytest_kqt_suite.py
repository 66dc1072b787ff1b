#!/usr/bin/python3
# SPDX-License-Identifier: BSD-3-Clause
"""pytest-kqt on the suite in adoption/gui (passing, failing, flaky,
erroring and hanging scripts, a helper module, one script name in two
folders, a committed baseline and a missing one), with pytest's own
selection (-k, -m, --lf), pytest-xdist (-n 2), reruns and --junitxml.

    pytest_kqt_suite.py KQT_RUN KQT_HOST PLUGIN_FOLDER
"""
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
SUITE = os.path.join(HERE, 'adoption')

PASSED = ['gui/a.b/test_same.py', 'gui/test_baseline.py', 'gui/test_flaky.py', 'gui/test_pass.py']
FAILED = ['gui/a/b/test_same.py', 'gui/test_error.py', 'gui/test_fail.py', 'gui/test_hang.py',
          'gui/test_new_baseline.py']

# Each case: its name, pytest's arguments, whether it runs after the case
# before it in the same cache (for --lf), and the outcomes by script.
CASES = [
    ('all, two workers, reruns', ['-n', '2', '--rerun-failures', '1'], False,
     {'passed': PASSED, 'failed': FAILED}),
    ('--lf after it', ['--lf'], True, {'passed': [], 'failed': FAILED}),
    ('-k', ['-k', 'same'], False, {'passed': ['gui/a.b/test_same.py'], 'failed': ['gui/a/b/test_same.py']}),
    ('-m from header comments', ['-m', 'smoke and not slow'], False,
     {'passed': ['gui/test_baseline.py', 'gui/test_pass.py'], 'failed': ['gui/test_fail.py']}),
    # pytest collects gui/a/b before gui/a.b, and -x stops at its failure.
    ('-x', ['-x', '-k', 'same'], False, {'passed': [], 'failed': ['gui/a/b/test_same.py']}),
    # KQT_HOST stands for the host program given on the command line.
    ('a host given by option',
     ['--kqt-host', 'KQT_HOST -platform offscreen', '-k', 'pass or (baseline and not new)'], False,
     {'passed': ['gui/test_baseline.py', 'gui/test_pass.py'], 'failed': []}),
]


def outcomes(output):
    """Script -> outcome, from the short summary of -rA."""
    found = {}
    for word, script in re.findall(r'^(PASSED|FAILED|ERROR) (\S+)::', output, re.MULTILINE):
        found[script] = word.lower()
    return found


def pytest(arguments, kqt_run, kqt_host, plugin, cache, state, junit):
    arguments = [argument.replace('KQT_HOST', kqt_host) for argument in arguments]
    environment = dict(os.environ, PYTHONPATH=plugin + os.pathsep + os.environ.get('PYTHONPATH', ''),
                       KQT_ADOPTION_STATE=state, PYTHONDONTWRITEBYTECODE='1')
    command = [sys.executable, '-m', 'pytest', '-rA', '-o', 'cache_dir=' + cache, '--kqt-run', kqt_run,
               '--kqt-artifacts', os.path.join(state, 'artifacts'), '--junitxml', junit] + arguments + ['gui']
    run = subprocess.run(command, cwd=SUITE, env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True, timeout=600)
    return run.returncode, run.stdout


def check(name, code, output, expected, junit, problems):
    def fail(why):
        problems.append('%s: %s\n--- pytest said:\n%s' % (name, why, output[-6000:]))

    found = outcomes(output)
    wanted = {script: outcome for outcome, scripts in expected.items() for script in scripts}
    if found != wanted:
        fail('outcomes %s, expected %s' % (sorted(found.items()), sorted(wanted.items())))
    if code != (1 if expected['failed'] else 0):
        fail('exit status %d' % code)
    if name.startswith('all'):
        # Every failed script and the flaky one logged one rerun each.
        if not re.search(r'\b6 rerun\b', output):
            fail('no "6 rerun" in the summary line')
        report = ElementTree.parse(junit).getroot()
        evidence = [prop.get('value') for case in report.iter('testcase')
                    if case.get('name') == 'test_fail.py' for prop in case.iter('property')
                    if prop.get('name') == 'kqt_evidence']
        if not any(path.endswith('.png') for path in evidence):
            fail('test_fail.py has no picture among its kqt_evidence properties: %s' % evidence)
        classes = sorted(case.get('classname') for case in report.iter('testcase')
                         if case.get('name') == 'test_same.py')
        if classes != ['gui/a.b', 'gui/a/b']:
            fail('the two test_same.py are in classes %s, not gui/a.b and gui/a/b' % classes)
        failure = [case.find('failure') for case in report.iter('testcase') if case.get('name') == 'test_fail.py']
        if not failure or failure[0] is None or 'evidence:' not in (failure[0].text or ''):
            fail('the failure text of test_fail.py lists no evidence')


def main():
    kqt_run, kqt_host, plugin = sys.argv[1:4]
    problems = []
    with tempfile.TemporaryDirectory(prefix='pytest-kqt-suite-') as folder:
        cache = os.path.join(folder, 'cache')
        for index, (name, arguments, after_previous, expected) in enumerate(CASES):
            if not after_previous:
                cache = os.path.join(folder, 'cache-%d' % index)
            state = os.path.join(folder, 'state-%d' % index)
            os.makedirs(state)
            junit = os.path.join(folder, 'junit-%d.xml' % index)
            code, output = pytest(arguments, kqt_run, kqt_host, plugin, cache, state, junit)
            check(name, code, output, expected, junit, problems)
            print('%s: exit status %d' % (name, code))
        # The two shards that kqt-run computes: every script in exactly one.
        shards = []
        for part in ('1/2', '2/2'):
            code, output = pytest(['--collect-only', '-q', '--kqt-shard', part], kqt_run, kqt_host, plugin,
                                  os.path.join(folder, 'cache-shard'), folder, os.path.join(folder, 'shard.xml'))
            shards.append(set(re.findall(r'^(gui/\S+)::', output, re.MULTILINE)))
        if shards[0] & shards[1] or shards[0] | shards[1] != set(PASSED + FAILED) or not all(shards):
            problems.append('shards %s do not split the suite' % shards)
    if os.path.exists(os.path.join(SUITE, 'gui', 'zoom-new.png')):
        problems.append('a picture was written beside the suite')
    for problem in problems:
        print('FAIL ' + problem)
    print('%d passed, %d failed' % (len(CASES) + 1 - len(problems), len(problems)))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
