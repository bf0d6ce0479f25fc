#!/usr/bin/env python3
"""What a build really did, for scripts/check-layout.sh to judge: the files
each object of the tree read (Ninja's dependency records, every path
resolved, symbolic links too) and the libraries CMake linked to each target
(its file API's reply).

Usage: layout-build.py TREE BUILD FOLDER...   (FOLDER: the folders on a floor)

Prints one line a record, fields parted by tabs:
  include PLACE FOLDER PATH
      a file of FOLDER (PLACE, the source that first reached it) read PATH
      of another top folder; files of the build folder stand for the source
      folder they are made for (BUILD/payroll/... for payroll/...)
  link PLACE FOLDER TARGET LINKED LINKED_FOLDER HOW BY
      TARGET, made in FOLDER, links LINKED, made in LINKED_FOLDER (directly,
      or through targets on no floor), or is built after it (HOW: "links" or
      "depends on"); PLACE the build file's line that asked for it, BY the
      command that made it when that stands elsewhere
Fails, saying why, when the build left no records to read.
"""
import glob
import json
import os
import re
import subprocess
import sys

SOURCE = re.compile(r"\.(c|cc|cpp|cxx|c\+\+|C)$")


def fail(message):
    print(f"layout check: {message}", file=sys.stderr)
    sys.exit(2)


def ninja(build, *args):
    try:
        return subprocess.run(["ninja", "-C", build, *args], check=True, capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        fail(f"ninja could not read the build folder {build} ({e})")


class Places:
    """Real paths named from the tree: a file of the build folder as the
    source path it is made for, another file of the tree as its path there,
    anything else (the system's headers) as None."""

    def __init__(self, tree, build):
        self.tree, self.build = tree, build
        self.cache = {}

    def of(self, path):
        if path not in self.cache:
            real = os.path.realpath(os.path.join(self.build, path))
            name = None
            for root in (self.build, self.tree):
                if real.startswith(root + os.sep):
                    name = os.path.relpath(real, root)
                    break
            self.cache[path] = (name, real)
        return self.cache[path]

    def shown(self, path):
        """The path as a person finds it: from the tree's top when it is in
        the tree (the build folder's files included), else whole."""
        real = self.of(path)[1]
        return os.path.relpath(real, self.tree) if real.startswith(self.tree + os.sep) else real


def includes(tree, build, places):
    objects = set()
    for line in ninja(build, "-t", "targets", "all").splitlines():
        out, _, rule = line.rpartition(": ")
        if re.match(r"(C|CXX)_COMPILER__", rule):
            objects.add(out)
    if not objects:
        fail(f"the build folder {build} compiles nothing (built with Ninja?)")
    seen, read = set(), 0
    obj = None
    for line in ninja(build, "-t", "deps").splitlines():
        if not line.startswith(" "):
            obj = line.partition(": #deps")[0] if ": #deps" in line else None
            if obj not in objects:
                obj = None
            folder = place = None
            continue
        if obj is None or not line.strip():
            continue
        read += 1
        path = line.strip()
        name, _ = places.of(path)
        if SOURCE.search(path):
            # The source that reaches the next files first (a unity batch
            # reads its sources one after another).
            folder = name.split(os.sep)[0] if name and os.sep in name else None
            place = places.shown(path)
            continue
        if folder is None or name is None or os.sep not in name:
            continue
        top = name.split(os.sep)[0]
        if top != folder and (folder, name) not in seen:
            seen.add((folder, name))
            print(f"include\t{place}\t{folder}\t{name}")
    if read == 0:
        fail(f"Ninja kept no record of the headers read in {build} (build it first)")


def links(tree, build, floored):
    replies = sorted(glob.glob(os.path.join(build, ".cmake/api/v1/reply/index-*.json")))
    if not replies:
        fail(f"CMake's file API left no reply in {build}: write {build}/.cmake/api/v1/query/codemodel-v2 "
             "before configuring")
    reply_dir = os.path.dirname(replies[-1])
    with open(replies[-1]) as f:
        index = json.load(f)
    model_file = index.get("reply", {}).get("codemodel-v2", {}).get("jsonFile")
    if not model_file:
        fail(f"CMake's file API in {build} has no code model: write {build}/.cmake/api/v1/query/codemodel-v2 "
             "before configuring")
    with open(os.path.join(reply_dir, model_file)) as f:
        model = json.load(f)
    targets = {}
    for t in model["configurations"][0]["targets"]:
        with open(os.path.join(reply_dir, t["jsonFile"])) as f:
            targets[t["id"]] = json.load(f)

    def folder_of(t):
        source = t["paths"]["source"]
        return source.split("/")[0] if source != "." else "."

    def deps_of(t):
        graph = t.get("backtraceGraph", {})
        for d in t.get("dependencies", []):
            if d["id"] not in targets:
                continue
            frames = []
            node = d.get("backtrace")
            while node is not None:
                n = graph["nodes"][node]
                if "command" in n:
                    frames.append((graph["commands"][n["command"]], graph["files"][n["file"]], n.get("line")))
                node = n.get("parent")
            yield d["id"], frames

    # The targets AUTOMOC adds for a target (NAME_autogen, ...) depend on
    # what their target links: judged at their target.
    names = {t["name"] for t in targets.values()}

    def made_for_another(t):
        m = re.fullmatch(r"(.+)_autogen(_timestamp_deps)?", t["name"])
        return t["type"] == "UTILITY" and m and m.group(1) in names

    # CMake lists every target a target's link reaches; what a linked
    # target on a floor itself links is judged at that target.
    for t in targets.values():
        if made_for_another(t):
            continue
        deps = dict(deps_of(t))
        through = set()
        for d in deps:
            if folder_of(targets[d]) in floored and not made_for_another(targets[d]):
                through.update(x for x, _ in deps_of(targets[d]))
        for d, frames in deps.items():
            if d in through:
                continue
            # Where the link was asked for: the outermost call of the build
            # file, and the command that made it when that is elsewhere (in a
            # function, an included file).
            place, by, how = f"{t['paths']['source']}/CMakeLists.txt", "", "links"
            if frames:
                if frames[0][0] == "add_dependencies":
                    how = "depends on"
                place = f"{frames[-1][1]}:{frames[-1][2]}"
                if len(frames) > 1:
                    by = f"{frames[0][0]} at {frames[0][1]}:{frames[0][2]}"
            print(f"link\t{place}\t{folder_of(t)}\t{t['name']}\t{targets[d]['name']}\t{folder_of(targets[d])}\t{how}\t{by}")


def main():
    if len(sys.argv) < 3:
        fail("usage: layout-build.py TREE BUILD FOLDER...")
    tree, build = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2])
    places = Places(tree, build)
    includes(tree, build, places)
    links(tree, build, set(sys.argv[3:]))


main()
