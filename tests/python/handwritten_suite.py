# SPDX-License-Identifier: BSD-3-Clause
"""The hand-written example suite plays green through kqt-run, its fixture
with a wrong expectation fails with "expected ..., got ..." in the JUnit
failure message, and a query whose path finds nothing fails only under
--strict.

usage: handwritten_suite.py KQT_RUN KQT_HOST SUITE_DIR WORKDIR
"""
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

SCRIPTS = ["test_board_page.py", "test_menu_dialog.py", "test_table_question.py", "test_helper_dialog.py"]


def run(kqt_run, host, suite, work, name, scripts, options=()):
    junit = os.path.join(work, name + ".xml")
    env = dict(os.environ, PYTHONPATH=suite)
    result = subprocess.run([kqt_run, "--jobs", "2", "--host", host, "--junit", junit, *options, *scripts],
                            cwd=suite, env=env, capture_output=True, text=True, timeout=300)
    failures = {}
    for case in ElementTree.parse(junit).getroot().iter("testcase"):
        for failure in case.iter("failure"):
            failures[case.get("name")] = failure.get("message", "") + "\n" + (failure.text or "")
    return result, failures


def main():
    kqt_run, host, suite, work = sys.argv[1:5]
    os.makedirs(work, exist_ok=True)
    problems = []

    result, failures = run(kqt_run, host, suite, work, "suite", SCRIPTS)
    if result.returncode != 0 or failures:
        problems.append(f"the suite did not pass (exit {result.returncode}): {failures}\n{result.stdout}{result.stderr}")

    fixture = "fixtures/wrong_expectation.py"
    result, failures = run(kqt_run, host, suite, work, "wrong", [fixture])
    wanted = "AssertionError: verify objects.status {'name': 'statusLabel', 'window': {'name': 'kqtHostWindow', 'type': 'QMainWindow'}}" \
             " text: expected 'Applied: nothing', got 'Applied: '"
    if result.returncode != 1 or wanted not in failures.get(os.path.basename(fixture), ""):
        problems.append(f"{fixture}: exit {result.returncode}, wanted {wanted!r} in the JUnit failure: {failures}")

    fixture = "fixtures/missing_query_path.py"
    result, failures = run(kqt_run, host, suite, work, "lenient", [fixture])
    if result.returncode != 0:
        problems.append(f"{fixture} failed without --strict: {failures}")
    result, failures = run(kqt_run, host, suite, work, "strict", [fixture], ["--strict"])
    wanted = "QT MACRO: WARNING getTable finds nothing at '[1]kqtHostWindow:HostWindow/[1]noSuchTable:QTableWidget' Line 7"
    if result.returncode != 1 or wanted not in failures.get(os.path.basename(fixture), ""):
        problems.append(f"{fixture} under --strict: exit {result.returncode}, wanted {wanted!r} in: {failures}")

    if problems:
        raise SystemExit("\n\n".join(problems))
    print(f"{len(SCRIPTS)} hand-written scripts passed; the fixtures failed as they must")


if __name__ == "__main__":
    main()
