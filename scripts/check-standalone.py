#!/usr/bin/python3
"""Every source compiles on its own, not only inside its unity batch.

A unity batch compiles several sources as one: a source that uses a name
only an earlier source of its batch declared (an include, a namespace, a
helper) builds there, and breaks in a file nobody touched as soon as a file
added to its folder shifts the batches. After the build, a source of a
batch (but its first, which the batch itself compiles with nothing before
it) is compiled alone with its batch's own command, syntax only.

Compiling a source alone costs about as much as its whole batch (the
headers are most of it): every source at once costs about twice the rest of
./test.sh. So by default the sources checked are those the branch changed
or added since it left the main line (the merge base of HEAD and `main`,
uncommitted and new files included), and on the main line itself those its
last landing brought in; the main line's earlier sources were all checked
when they came in. KELBO_STANDALONE=all checks every source. The
checks run through Ninja in BUILD/standalone: a source passed is checked
again only when its text or a header it reads changes.

    check-standalone.py SOURCE_TREE BUILD [JOBS]
"""
import json
import os
import re
import shlex
import subprocess
import sys

UNITY_FILE = re.compile(r"/Unity/unity_[0-9]+_(cxx\.cxx|c\.c)$")
INCLUDE = re.compile(r'^#include "([^"]+)"\s*$', re.M)


def batch_sources(unity_path):
    with open(unity_path, encoding="utf-8") as f:
        return INCLUDE.findall(f.read())


def alone_command(command, unity_file, source, stamp):
    """The batch's compile command for one source: syntax only, the headers
    it read written for Ninja, no object."""
    args = shlex.split(command)
    out = []
    i = 0
    while i < len(args):
        a = args[i]
        if a in ("-o", "-MF", "-MT", "-MQ"):
            i += 2
            continue
        if a in ("-c", "-MD", "-MMD") or a == unity_file:
            i += 1
            continue
        out.append(a)
        i += 1
    return out + ["-fsyntax-only", "-MD", "-MF", stamp + ".d", "-MT", stamp, source]


def git(tree, *args):
    try:
        run = subprocess.run(["git", "-C", tree, *args], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    except OSError:
        return None
    return run.stdout if run.returncode == 0 else None


def changed_files(tree):
    """The files the branch changed or added since the main line, as real
    paths; None outside a git work tree (every source is then checked)."""
    top = git(tree, "rev-parse", "--show-toplevel")
    if top is None:
        return None
    top = top.strip()
    base = "HEAD"
    if git(tree, "rev-parse", "--verify", "-q", "main^{commit}") is not None:
        base = (git(tree, "merge-base", "HEAD", "main") or "HEAD").strip()
    # On the main line itself (a clean clone of it), the last landing: what
    # the commit or merge at its tip brought in over the one before it.
    head = (git(tree, "rev-parse", "HEAD") or "").strip()
    if head and base == head and git(tree, "rev-parse", "--verify", "-q", "HEAD^1^{commit}") is not None:
        base = "HEAD^1"
    names = (git(tree, "diff", "--name-only", "--no-renames", base) or "").splitlines()
    names += (git(tree, "ls-files", "--others", "--exclude-standard") or "").splitlines()
    return {os.path.realpath(os.path.join(top, n)) for n in names if n}


def ninja_path(text):
    return text.replace("$", "$$").replace(" ", "$ ").replace(":", "$:")


def main():
    if len(sys.argv) not in (3, 4):
        print("usage: check-standalone.py SOURCE_TREE BUILD [JOBS]", file=sys.stderr)
        return 2
    tree = os.path.realpath(sys.argv[1])
    build = os.path.realpath(sys.argv[2])
    jobs = sys.argv[3] if len(sys.argv) == 4 else str(os.cpu_count() or 2)
    every = os.environ.get("KELBO_STANDALONE", "") == "all"
    wanted = None if every else changed_files(tree)
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    here = os.path.join(build, "standalone")
    lines = [
        "ninja_required_version = 1.10",
        "rule alone",
        "  command = cd $dir && $cmd && : > $out",
        "  depfile = $out.d",
        "  deps = gcc",
        "  description = $src",
        "",
    ]
    sources = {}
    for e in entries:
        unity = e["file"]
        if not UNITY_FILE.search(unity):
            continue
        for source in batch_sources(unity)[1:]:
            source = os.path.realpath(source)
            if wanted is not None and source not in wanted:
                continue
            stamp = os.path.join(here, os.path.relpath(unity, build), os.path.basename(source) + ".ok")
            sources[stamp] = source
            lines += [
                f"build {ninja_path(stamp)}: alone {ninja_path(source)}",
                f"  dir = {shlex.quote(e['directory'])}",
                f"  cmd = {shlex.join(alone_command(e['command'], unity, source, stamp)).replace('$', '$$')}",
                f"  src = {source}",
            ]
    if not sources:
        return 0
    for stamp in sources:
        os.makedirs(os.path.dirname(stamp), exist_ok=True)
    with open(os.path.join(here, "build.ninja.new"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(os.path.join(here, "build.ninja.new"), os.path.join(here, "build.ninja"))
    run = subprocess.run(["ninja", "-C", here, "-k", "0", "-j", jobs], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True)
    if run.returncode == 0:
        return 0
    sys.stdout.write(run.stdout)
    stamps = {s.strip() for s in re.findall(r"^FAILED: (.+)$", run.stdout, re.M)}
    failed = sorted(sources[s] for s in stamps if s in sources)
    for source in failed:
        print(f"{os.path.relpath(source, tree)}: compiles only inside its unity batch, after the sources before it: "
              "it must include what it uses", file=sys.stderr)
    if not failed:
        print("the check that each source compiles on its own did not run", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
