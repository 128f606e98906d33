#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT
"""Sums up one CTest run from its JUnit file (ctest --output-junit).

    python3 scripts/ctest-summary.py RESULTS.xml NAME FAILURES [CTEST-OUTPUT]

Counts the tests as CTest does: a test that failed, timed out or did not run
(a required file missing, a fixture's set-up failed) is failed; one that asked
to be skipped (SKIP_RETURN_CODE) or is disabled is skipped; the rest passed.
Prints a line for each skipped test and each package check's own account
(hashes, lintian, dependencies), then "PASSED FAILED SKIPPED" last. Appends,
for each failed test, its name and the lines of its output that say what failed
(or its last lines, when none does) to the file FAILURES; CTest's word for
how it failed (Failed, Timeout, SEGFAULT, Not Run...) comes from CTEST-OUTPUT,
ctest's own output, when given.
"""

import re
import sys
import xml.etree.ElementTree as ElementTree

# Lines that say what failed: GoogleTest's, the scripts' FAIL lines, sanitizers'
# reports, CTest's own.
FAILURE_LINE = re.compile(
    r"^\[  FAILED  \]|: Failure$|^(Expected|Value of|  Actual|Which is|Expected equality)|\bFAIL\b"
    r"|^==\d+==ERROR|runtime error:|SUMMARY: |Unable to find required file|stopped after|Timeout"
)
# What a passing package check tells besides PASS lines.
PACKAGE_LINE = re.compile(r"^(Depends:|lintian:|autopkgtest:|[0-9]+-bit ruvelin\.scr:|[0-9a-f]{64}  )")
MAX_LINES = 20
# ctest's line for a test that did not pass: "12/30 Test #5: name ....***Timeout 900.01 sec".
RESULT_LINE = re.compile(r"Test +#\d+: (\S+) \.*\*\*\*(.+?) +[0-9.]+ sec")


def ctest_words(path):
    words = {}
    if path:
        with open(path, encoding="utf-8", errors="replace") as output:
            for line in output:
                found = RESULT_LINE.search(line)
                if found:
                    words[found.group(1)] = found.group(2).strip()
    return words


def skip_reason(output, why):
    """A script's "SKIP: reason" line, or the line after GoogleTest's "file:line: Skipped"."""
    for number, line in enumerate(output):
        if line.startswith("SKIP: "):
            return line.removeprefix("SKIP: ")
        if line.endswith(": Skipped") and number + 1 < len(output) and output[number + 1].strip():
            return output[number + 1].strip()
    return why


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit("usage: ctest-summary.py RESULTS.xml NAME FAILURES [CTEST-OUTPUT]")
    results, name, failures_path = sys.argv[1:4]
    words = ctest_words(sys.argv[4] if len(sys.argv) == 5 else None)
    suite = ElementTree.parse(results).getroot()
    passed = failed = skipped = 0
    with open(failures_path, "a", encoding="utf-8") as failures:
        for case in suite.iter("testcase"):
            test = case.get("name")
            status = case.get("status")
            output = (case.findtext("system-out") or "").replace("\r", "").splitlines()
            skip = case.find("skipped")
            why = skip.get("message", "") if skip is not None else ""
            if status == "disabled" or (status == "notrun" and why.startswith("SKIP_")):
                skipped += 1
                print(f"   skipped {test}: {skip_reason(output, why)}")
                continue
            if status == "run":
                passed += 1
                if "package" in test:
                    for line in output:
                        if PACKAGE_LINE.match(line):
                            print(f"   {line}")
                continue
            failed += 1
            reason = words.get(test) or why
            failures.write(f"FAIL {name} {test}{' (' + reason + ')' if reason else ''}:\n")
            lines = [line for line in output if FAILURE_LINE.search(line)] or output[-15:]
            for line in lines[:MAX_LINES]:
                failures.write(f"   {line}\n")
            if len(lines) > MAX_LINES:
                failures.write(f"   ... {len(lines) - MAX_LINES} more lines like these\n")
    print(f"{passed} {failed} {skipped}")


if __name__ == "__main__":
    main()
