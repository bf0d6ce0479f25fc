#!/usr/bin/python3
"""Nothing passes by running nothing: the checks of scripts/run-tests.sh
before and after CTest runs the tests of a build folder.

Before (check-tests.py BUILD), after CMake has configured BUILD with the
query of CMake's file API in place, as ./test.sh writes it:

- Each executable target made in tests/ or bench/ must be run by a CTest
  test (its file, the whole path, a word of the test's command), be built
  for such a program (a target it depends on, as a bench starts a program
  beside it), or be called by a script of scripts/ (a word of the script's
  code, not of a comment, that is a path to its file, as scripts/capturi.sh
  runs "$build/bin/kelbo_capturi"; the source tree is the one BUILD was
  configured from). Each program that runs nowhere is named with the build
  file's line that made it.
- Each test program (a program of tests/ linked with Google Test, but a
  fixture's, which prepares what the tests use) is asked, with the
  arguments and environment of each CTest test that runs it, for
  the tests it would run (--gtest_list_tests), whatever its main: a program
  that lists none fails, and so does a filter that selects none of its tests
  (a filter that only leaves tests out, the rest of an EACH, may leave none
  when each runs in a test of its own). Each such test must keep the report
  of its tests (GTEST_OUTPUT, as kelbo_test gives it) for the check after.

After (check-tests.py --after BUILD JUNIT), JUNIT the record CTest wrote of
the run (--output-junit): every skip is named in the log, one a line: a
CTest test that did not run (SKIP_RETURN_CODE, SKIP_REGULAR_EXPRESSION,
DISABLED, ...) and a test of a program that was skipped (GTEST_SKIP) or not
run (DISABLED_), from the program's report. A skip fails the run unless it
stands on the list of tests/skips.txt, with its reason and the place where
it does run: the reason is the skip's whole message (GTEST_SKIP's, its lines
joined by spaces; a CTest test's last line of output), spaces aside, so that
a short reason lets through no skip that only holds it. A CTest test whose
every selected test was skipped fails, and so does one that ran but left no
report.

    check-tests.py BUILD
    check-tests.py --after BUILD JUNIT
"""
import concurrent.futures
import glob
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

import fileapi
import shellwords

FOLDERS = ("tests", "bench")
# The file of Google Test's library on a link line (its main's too).
GTEST = re.compile(r"(^|/)libgtest(_main)?\.(a|so)(\.[\d.]+)?$|^-lgtest(_main)?$")
# The environment a test program is given that concerns one run of it only.
ONE_RUN = ("GTEST_OUTPUT", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE")
SKIPS = "tests/skips.txt"


def fail(message):
    print(f"test check: {message}", file=sys.stderr)
    sys.exit(2)


def model_of(build):
    """The targets of the code model, by id, and the source tree."""
    try:
        model, targets = fileapi.code_model(build)
    except fileapi.NoReply as e:
        fail(str(e))
    return targets, model["paths"]["source"]


def ctest_tests(build):
    """The CTest tests of BUILD, as CTest shows them."""
    shown = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], capture_output=True, text=True)
    if shown.returncode != 0:
        fail(f"CTest could not list the tests of {build}: {shown.stderr.strip()}")
    return json.loads(shown.stdout).get("tests", [])


def properties(test):
    return {p["name"]: p["value"] for p in test.get("properties", [])}


def environment(test):
    """The variables a CTest test sets for its command."""
    out = {}
    for item in properties(test).get("ENVIRONMENT", []):
        name, _, value = item.partition("=")
        out[name] = value
    return out


def place(target):
    """The build file's line that made the target."""
    graph = target.get("backtraceGraph", {})
    node = target.get("backtrace")
    frames = []
    while node is not None:
        n = graph["nodes"][node]
        if "line" in n:
            frames.append(f"{graph['files'][n['file']]}:{n['line']}")
        node = n.get("parent")
    return frames[-1] if frames else f"{target['paths']['source']}/CMakeLists.txt"


def script_calls(tree):
    """The file names the scripts of scripts/ call by a path: the last part
    of each word of their code that holds a /."""
    names = set()
    for path in sorted(glob.glob(os.path.join(tree, "scripts", "*"))):
        if os.path.isfile(path):
            with open(path, errors="replace") as f:
                names |= {w.rsplit("/", 1)[1] for w in shellwords.words(f.read()) if "/" in w}
    return names


def file_of(build, t):
    a = t.get("artifacts", [])
    return os.path.realpath(os.path.join(build, a[0]["path"])) if a else None


def links_gtest(t):
    return any(GTEST.search(word) for f in t.get("link", {}).get("commandFragments", [])
               for word in f["fragment"].split())


def unrun_programs(build, model, tree, tests):
    """The programs of tests/ and bench/ that no test runs: (place, name, folder)."""
    words = {os.path.realpath(w) for t in tests for w in t.get("command", []) if os.path.isabs(w)}
    run = {i for i, t in model.items() if t["type"] == "EXECUTABLE" and file_of(build, t) in words}
    todo = list(run)
    while todo:
        for d in model[todo.pop()].get("dependencies", []):
            if d["id"] not in run and model.get(d["id"], {}).get("type") == "EXECUTABLE":
                run.add(d["id"])
                todo.append(d["id"])
    called = script_calls(tree)
    for i, t in sorted(model.items(), key=lambda x: x[1]["name"]):
        folder = t["paths"]["source"].split("/")[0]
        if t["type"] != "EXECUTABLE" or folder not in FOLDERS or i in run:
            continue
        if os.path.basename(file_of(build, t) or t["name"]) in called:
            continue
        yield place(t), t["name"], folder


def listed(command, env, cwd):
    """The tests a test program lists with these arguments (Suite.Name), or
    why it listed none: (tests, None) or (None, why)."""
    with tempfile.TemporaryDirectory() as work:
        report = os.path.join(work, "list.xml")
        try:
            done = subprocess.run([*command, "--gtest_list_tests", f"--gtest_output=xml:{report}"], env=env,
                                  cwd=cwd, capture_output=True, text=True, errors="replace", timeout=600)
        except (OSError, subprocess.TimeoutExpired) as e:
            return None, f"could not be asked for its tests ({e})"
        if done.returncode != 0 or not os.path.exists(report):
            said = (done.stderr.strip() or done.stdout.strip())[-1000:]
            return None, f"did not list its tests (exit {done.returncode}){': ' + said if said else ''}"
        try:
            root = ET.parse(report).getroot()
        except ET.ParseError as e:
            return None, f"listed its tests in a report that cannot be read ({e})"
    return [f"{s.get('name')}.{c.get('name')}" for s in root.iter("testsuite") for c in s.iter("testcase")], None


def unlisted_tests(build, model, tests, jobs):
    """Each CTest test of a test program that selects no test, or keeps no
    report of its tests: (test, what is wrong)."""
    programs = {file_of(build, t): t for t in model.values()
                if t["type"] == "EXECUTABLE" and t["paths"]["source"].split("/")[0] == "tests" and links_gtest(t)}
    asked = {}
    for t in tests:
        command = t.get("command", [])
        # A fixture's program prepares what the tests use (the template
        # database) and is no test program.
        fixture = {"FIXTURES_SETUP", "FIXTURES_CLEANUP"} & set(properties(t))
        if not command or os.path.realpath(command[0]) not in programs or fixture:
            continue
        env = environment(t)
        if "GTEST_OUTPUT" not in env:
            yield t["name"], (f"runs the test program {os.path.basename(command[0])} without a report of its tests "
                              "(GTEST_OUTPUT): a test program is made with kelbo_test (cmake/Kelbo.cmake)")
        run_env = {**os.environ, **{k: v for k, v in env.items() if k not in ONE_RUN}}
        for k in ONE_RUN:
            run_env.pop(k, None)
        cwd = properties(t).get("WORKING_DIRECTORY", build)
        filters = [w for w in command[1:] if w.startswith("--gtest_filter=")]
        bare = [w for w in command if not w.startswith("--gtest_filter=")]
        asked[t["name"]] = (tuple(command), tuple(bare), tuple(sorted(run_env.items())), cwd, filters)
    # Each distinct command once: with the test's arguments, and without
    # its filter (how many tests the program holds).
    commands = {(c, e, cwd) for c, bare, e, cwd, _ in asked.values()} | \
               {(bare, e, cwd) for _, bare, e, cwd, _ in asked.values()}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        answers = dict(zip(commands, pool.map(lambda k: listed(list(k[0]), dict(k[1]), k[2]), commands)))
    for name, (command, bare, env, cwd, filters) in sorted(asked.items()):
        program = os.path.basename(command[0])
        whole, why = answers[(bare, env, cwd)]
        if whole is None:
            yield name, f"the test program {program} {why}"
            continue
        if not whole:
            yield name, f"the test program {program} lists no test"
            continue
        chosen, why = answers[(command, env, cwd)]
        if chosen is None:
            yield name, f"the test program {program} {why}"
        elif not chosen and not all(f.startswith("--gtest_filter=-") for f in filters):
            yield name, (f"the filter \"{filters[-1].partition('=')[2]}\" selects none of the {len(whole)} tests "
                         f"of {program}")


def before(build):
    model, tree = model_of(build)
    tests = ctest_tests(build)
    try:
        jobs = max(1, int(os.environ.get("KELBO_JOBS", "1")))
    except ValueError:
        jobs = 1
    said = False
    for where, name, folder in unrun_programs(build, model, tree, tests):
        what = "the bench" if folder == "bench" else "the test program"
        print(f"{where}: {what} {name} runs in no test", file=sys.stderr)
        said = True
    if said:
        print("test check: programs of tests/ or bench/ that no test runs (see above): a test program is made "
              "with kelbo_test (cmake/Kelbo.cmake), a bench is run by bench/CMakeLists.txt", file=sys.stderr)
        sys.exit(1)
    for name, why in unlisted_tests(build, model, tests, jobs):
        print(f"{name}: {why}", file=sys.stderr)
        said = True
    if said:
        print("test check: tests that would run nothing (see above)", file=sys.stderr)
        sys.exit(1)
    print("test check: every program of tests/ and bench/ runs in a test, and each test program's tests select "
          "some of its tests")


def allowed_skips(tree):
    """The list of tests/skips.txt: {what: (reason, where it runs)}, the
    reason a skip's whole message; a line that is not WHAT | REASON | WHERE
    fails."""
    path = os.path.join(tree, SKIPS)
    out = {}
    if not os.path.exists(path):
        return out
    with open(path) as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            fields = [x.strip() for x in line.split("|")]
            if len(fields) != 3 or not all(fields):
                fail(f"{SKIPS}:{number}: a line of the list is WHAT | REASON | WHERE IT RUNS, each given")
            out[" ".join(fields[0].split())] = (fields[1], fields[2])
    return out


def report_skips(report, start):
    """The skipped and not run tests of a program's report, and how many it
    selected: ([(Suite.Name, why)], selected), or None when it is absent or
    older than the run (started at `start`)."""
    if not os.path.exists(report) or os.path.getmtime(report) < start:
        return None
    try:
        root = ET.parse(report).getroot()
    except ET.ParseError:
        return None
    skips, selected = [], 0
    for suite in root.iter("testsuite"):
        for case in suite.iter("testcase"):
            selected += 1
            name = f"{suite.get('name')}.{case.get('name')}"
            if case.get("status") == "notrun":
                skips.append((name, "disabled"))
            elif case.get("result") == "skipped":
                said = [(s.text or s.get("message") or "").strip() for s in case.iter("skipped")]
                # The skip's place, then what it said.
                skips.append((name, " ".join(" ".join(s.split("\n")[1:]).strip() or s for s in said) or "skipped"))
    return skips, selected


def after(build, junit):
    _, tree = model_of(build)
    by_name = {t["name"]: t for t in ctest_tests(build)}
    allowed = allowed_skips(tree)
    try:
        run = ET.parse(junit).getroot()
        # The run's start, to the second, in local time.
        start = time.mktime(time.strptime(run.get("timestamp", ""), "%Y-%m-%dT%H:%M:%S")) - 1
    except (OSError, ET.ParseError, ValueError) as e:
        fail(f"CTest's record of the run cannot be read ({e})")
    skipped, wrong = [], []
    for case in run.iter("testcase"):
        name, status = case.get("name"), case.get("status")
        test = by_name.get(name, {})
        if status in ("notrun", "disabled"):
            # CTest's word for it (SKIP_RETURN_CODE=77, Disabled), then what
            # the test said last, which is its message.
            why = [s.get("message", "") for s in case.iter("skipped")]
            output = (case.findtext("system-out") or "").strip().splitlines()
            said = " ".join(why + output[-1:]).strip() or status
            skipped.append((name, name, said, output[-1].strip() if output else said))
            continue
        report = environment(test).get("GTEST_OUTPUT", "")
        if not report.startswith("xml:"):
            continue
        program = os.path.basename(test.get("command", ["?"])[0])
        found = report_skips(report[4:], start)
        if found is None:
            if status == "run":
                wrong.append(f"{name}: {program} ran and left no report of its tests ({report[4:]})")
            continue
        skips, selected = found
        skipped += [(f"{program} {s}", f"{s} in {name}", why, why) for s, why in skips]
        if selected and len(skips) == selected:
            wrong.append(f"{name}: every test it selects was skipped ({selected}): nothing ran")
    for what, shown, why, message in skipped:
        reason, where = allowed.get(what, (None, None))
        if reason is not None and reason.split() == message.split():
            print(f"skipped: {shown}: {why} (on {SKIPS}: it runs {where})")
        else:
            print(f"skipped: {shown}: {why}")
            wrong.append(f"{shown}: skipped, and {SKIPS} does not let it skip for this reason")
    for line in wrong:
        print(line, file=sys.stderr)
    if wrong:
        print(f"test check: tests that ran nothing or were skipped (see above): a test may be skipped only "
              f"for a reason {SKIPS} gives, with where it does run", file=sys.stderr)
        sys.exit(1)
    if skipped:
        print(f"test check: {len(skipped)} skipped, each for a reason {SKIPS} gives")


def main():
    if len(sys.argv) == 2:
        before(os.path.realpath(sys.argv[1]))
    elif len(sys.argv) == 4 and sys.argv[1] == "--after":
        after(os.path.realpath(sys.argv[2]), sys.argv[3])
    else:
        fail("usage: check-tests.py BUILD | check-tests.py --after BUILD JUNIT")


main()
