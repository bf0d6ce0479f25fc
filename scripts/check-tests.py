#!/usr/bin/python3
"""Every program of tests/ and bench/ runs when the tests run.

A test program made with add_executable alone (not through kelbo_test), or
a bench nobody registered, builds and is never run: whatever it checks
goes unchecked. After CMake has configured BUILD (with the query of CMake's
file API in place, as ./test.sh writes it), each executable target made in
tests/ or bench/ must be run by a CTest test (its file in the test's
command), be built for such a program (a target it depends on, as a bench
starts a program beside it), or be run by a script of scripts/ (its file
named there, as scripts/capturi.sh runs the pictures' program; the source
tree is the one BUILD was configured from). Fails naming each program that
runs nowhere and the build file's line that made it.

    check-tests.py BUILD
"""
import glob
import json
import os
import re
import subprocess
import sys

import fileapi

FOLDERS = ("tests", "bench")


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


def main():
    if len(sys.argv) != 2:
        fail("usage: check-tests.py BUILD")
    build = os.path.realpath(sys.argv[1])
    model, tree = model_of(build)
    shown = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], capture_output=True, text=True)
    if shown.returncode != 0:
        fail(f"CTest could not list the tests of {build}: {shown.stderr.strip()}")
    words = [w for t in json.loads(shown.stdout).get("tests", []) for w in t.get("command", [])]
    scripts = ""
    for path in sorted(glob.glob(os.path.join(tree, "scripts", "*"))):
        if os.path.isfile(path):
            with open(path, errors="replace") as f:
                scripts += f.read() + "\n"

    def file_of(t):
        a = t.get("artifacts", [])
        return os.path.realpath(os.path.join(build, a[0]["path"])) if a else None

    # The programs the tests run, and what those are built after.
    run = set()
    for i, t in model.items():
        f = file_of(t)
        if t["type"] == "EXECUTABLE" and f and any(f in os.path.realpath(w) or f in w for w in words):
            run.add(i)
    todo = list(run)
    while todo:
        for d in model[todo.pop()].get("dependencies", []):
            if d["id"] not in run and model.get(d["id"], {}).get("type") == "EXECUTABLE":
                run.add(d["id"])
                todo.append(d["id"])
    said = False
    for i, t in sorted(model.items(), key=lambda x: x[1]["name"]):
        folder = t["paths"]["source"].split("/")[0]
        if t["type"] != "EXECUTABLE" or folder not in FOLDERS or i in run:
            continue
        if re.search(rf"(?<![\w.+-]){re.escape(os.path.basename(file_of(t) or t['name']))}(?![\w.+-])", scripts):
            continue
        what = "the bench" if folder == "bench" else "the test program"
        print(f"{place(t)}: {what} {t['name']} runs in no test", file=sys.stderr)
        said = True
    if said:
        print("test check: programs of tests/ or bench/ that no test runs (see above): a test program is made "
              "with kelbo_test (cmake/Kelbo.cmake), a bench is run by bench/CMakeLists.txt", file=sys.stderr)
        sys.exit(1)
    print("test check: every program of tests/ and bench/ runs in a test")


main()
