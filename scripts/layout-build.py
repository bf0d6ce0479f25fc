#!/usr/bin/python3
"""What a build really did, for scripts/check-layout.sh to judge.

Each object is judged by the target it is built for: every file it read
(Ninja's dependency records, every path resolved, symbolic links too) and
every source its target builds from, wherever they stand. What each target
links comes from CMake run once more on the build folder: its link graph
(--graphviz, every item after generator expressions, aliases and variables,
interface links included: targets, imported targets, files, -l flags) and
its trace of the tree's own build files (where each link was asked for, the
files of imported targets, the link options and flags, the copies made by
CMake or by a command the build runs).

Usage: layout-build.py TREE BUILD FOLDER...   (FOLDER: the folders on a floor)
       layout-build.py --symbols TREE BUILD FOLDER...   (FOLDER: the folders judged)
       layout-build.py --includers TREE BUILD <OBJECT-AND-REAL-LINES

Prints one line a record, fields parted by tabs; FOLDER is the folder of the
judged target (a target on no floor that a target of a floor links, e.g. one
made at the tree's root, is judged as that target's), a TO of "." the tree's
root:
  read PLACE FOLDER PATH OBJECT REAL
      a target of FOLDER read PATH, a file of another top folder or of the
      root (PLACE: the source compiled that first reached it; OBJECT: the
      object, as Ninja names it, whose compile read it first; REAL: the
      file read, its real path); files of the build folder stand for the
      source folder they are made for (BUILD/payroll/... for payroll/...),
      a file CMake copied or configured for the file it was made from
  compile PLACE FOLDER PATH TARGET SHOWN
      TARGET, of FOLDER, builds from PATH, of another top folder or of the
      root (SHOWN: the source as the target names it)
  link PLACE FOLDER TARGET LINKED TO HOW BY
      TARGET, of FOLDER, links LINKED (a target, a library file, a -l flag),
      which stands in TO, or is built after it (HOW: "links" or "depends
      on"); PLACE the build file's line that asked for it, BY the command
      that did it when that stands elsewhere, or the target on no floor it
      went through
With --symbols, what the linker joins (class Symbols), one line a record:
  uses PLACE FOLDER DEFINERS SYMBOL COUNT OBJECT
      an object of FOLDER (PLACE: its source, or its unity batch) uses
      SYMBOL and COUNT - 1 more that only objects of the folders DEFINERS
      (space-separated) define, OBJECT one of them
  holds ARCHIVE FOLDER TO TARGET OBJECT
      the archive of TARGET, of FOLDER, holds OBJECT, an object of TO
      (", within MEMBER" when a member no compile rule made holds it whole)
With --includers, who included a file read, as the compiler records it
when it runs again on the object's source, preprocessing only (its line
markers): one line of OBJECT and REAL, parted by a tab, a line on the
input, the answer a line of the output each, in their order:
  PLACE
      the file whose #include first read REAL in that compile, with the
      include's line (FILE:LINE), or nothing when none did (a file given
      on the command line, -include) or the compile cannot be run again
Fails, saying why, when the build left no records to read.
"""
import concurrent.futures
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

import fileapi


def fail(message):
    print(f"layout check: {message}", file=sys.stderr)
    sys.exit(2)


def run(args, what):
    try:
        return subprocess.run(args, check=True, capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        detail = getattr(e, "stderr", "") or ""
        fail(f"{what} ({e}){': ' + detail.strip()[-2000:] if detail.strip() else ''}")


def jobs_given():
    """How many processes may run at once: the jobs given (KELBO_JOBS)."""
    try:
        return max(1, int(os.environ.get("KELBO_JOBS", "1")))
    except ValueError:
        return 1


def ninja(build, *args):
    return run(["ninja", "-C", build, *args], f"ninja could not read the build folder {build}")


class Places:
    """Real paths named from the tree: a file of the build folder as the
    source path it is made for (a copy as the file it copies), another file
    of the tree as its path there, anything else (the system's files) as
    None."""

    def __init__(self, tree, build):
        self.tree, self.build = tree, build
        self.copies = {}
        self.cache = {}

    def of(self, path, base=None):
        key = (path, base)
        if key not in self.cache:
            real = os.path.realpath(os.path.join(base or self.build, path))
            self.cache[key] = (self.name(real), real)
        return self.cache[key]

    def name(self, real, seen=0):
        made = real
        while made.startswith(self.build + os.sep):
            if made in self.copies and seen < 20:
                return self.name(self.copies[made], seen + 1)
            made = os.path.dirname(made)
            if made in self.copies and seen < 20:
                return self.name(self.copies[made] + real[len(made):], seen + 1)
        for root in (self.build, self.tree):
            if real.startswith(root + os.sep):
                return os.path.relpath(real, root)
        return None

    def shown(self, real):
        """A path as a person finds it: from the tree's top when it is in the
        tree (the build folder's files included), else whole."""
        return os.path.relpath(real, self.tree) if real.startswith(self.tree + os.sep) else real


def top(name):
    """The top folder of a tree path, "." for a file at the tree's root."""
    return name.split(os.sep)[0] if os.sep in name else "."


class Model:
    """CMake's file API reply: the targets, their folders (the real folder,
    a folder reached through a link standing for the folder it links to),
    sources and artifacts."""

    def __init__(self, tree, build, places):
        try:
            model, self.targets = fileapi.code_model(build)
        except fileapi.NoReply as e:
            fail(str(e))
        self.config = model["configurations"][0].get("name", "")
        self.by_name = {t["name"]: t for t in self.targets.values()}
        self.tree, self.build, self.places = tree, build, places
        self.artifacts = {}
        for t in self.targets.values():
            for a in t.get("artifacts", []):
                self.artifacts[os.path.realpath(os.path.join(build, a["path"]))] = t
            t["folder"] = self.folder_of(t)

    def folder_of(self, t):
        source = os.path.realpath(os.path.join(self.tree, t["paths"]["source"]))
        name = self.places.name(source + os.sep + "x")
        return top(name) if name is not None else None

    def frames(self, t, node):
        """A backtrace of the target's, innermost first: (command, file, line)."""
        graph = t.get("backtraceGraph", {})
        out = []
        while node is not None:
            n = graph["nodes"][node]
            if "command" in n:
                out.append((graph["commands"][n["command"]], graph["files"][n["file"]], n.get("line")))
            node = n.get("parent")
        return out


def place_of(frames, default):
    """The outermost call of the build file and, when the work was done
    elsewhere (in a function, an included file), the command that did it."""
    if not frames:
        return default, ""
    place = f"{frames[-1][1]}:{frames[-1][2]}"
    by = f"by {frames[0][0]} at {frames[0][1]}:{frames[0][2]}" if len(frames) > 1 else ""
    return place, by


class Trace:
    """The calls of the tree's build files, as CMake ran them (arguments
    expanded), each with its chain of callers, outermost last."""

    # The calls read; the others are kept only as callers, without their
    # arguments (a build file may pass long texts around).
    READ = {"target_link_libraries", "link_libraries", "add_dependencies", "set_property", "set_target_properties",
            "target_sources", "add_library", "add_executable", "configure_file", "file", "add_custom_command",
            "add_custom_target", "execute_process", "target_link_options", "add_link_options", "set", "string"}

    def __init__(self, path, tree):
        self.calls = []
        stack = {}
        with open(path) as f:
            for line in f:
                r = json.loads(line)
                if "cmd" not in r:
                    continue
                g, depth = r.get("global_frame", r["frame"]), r["frame"]
                r["cmd"] = r["cmd"].lower()
                r["file"] = os.path.relpath(os.path.realpath(r["file"]), tree)
                a = r.get("args", [])
                if r["cmd"] not in self.READ or (r["cmd"] == "file" and a and a[0] not in FILE_COPIES) or \
                        (r["cmd"] in ("set", "string") and not any(LINKER_FLAGS.fullmatch(x) for x in a[:2])):
                    r = {"cmd": r["cmd"], "file": r["file"], "line": r["line"], "args": []}
                stack[g] = r
                chain = [stack[k] for k in range(g, g - depth, -1) if k in stack]
                if r["args"]:
                    self.calls.append((r, chain))

    def frames(self, chain):
        return [(c["cmd"], c["file"], c["line"]) for c in chain]

    def dir_of(self, chain):
        """The source folder the call ran for (that of the build file that
        the outermost caller stands in), from the tree's top."""
        return os.path.dirname(chain[-1]["file"])


def rerun_cmake(tree, build, work):
    """CMake once more on the configured build folder: its link graph and
    the trace of the tree's build files."""
    files = []
    for root, dirs, names in os.walk(tree):
        dirs[:] = [d for d in dirs if d != ".git" and not os.path.exists(os.path.join(root, d, "CMakeCache.txt"))
                   and os.path.realpath(os.path.join(root, d)) != build]
        files += [os.path.join(root, n) for n in names if n == "CMakeLists.txt" or n.endswith(".cmake")]
    options = os.path.join(build, "CMakeGraphVizOptions.cmake")
    kept = options + ".layout"
    if os.path.exists(options):
        shutil.move(options, kept)
    try:
        # One graph, none per target; every item, none left out.
        with open(options, "w") as f:
            f.write("set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)\nset(GRAPHVIZ_GENERATE_DEPENDERS FALSE)\n"
                    "set(GRAPHVIZ_EXTERNAL_LIBS TRUE)\nset(GRAPHVIZ_IGNORE_TARGETS \"\")\n")
        run(["cmake", f"--graphviz={work}/links.dot", "--trace-expand", "--trace-format=json-v1",
             f"--trace-redirect={work}/trace.json", *(f"--trace-source={os.path.realpath(p)}" for p in files),
             build], f"CMake could not run again on the build folder {build}")
    finally:
        os.remove(options)
        if os.path.exists(kept):
            shutil.move(kept, options)
    nodes, edges = {}, {}
    with open(f"{work}/links.dot") as f:
        for line in f:
            m = re.match(r'\s*"(node\d+)" \[ label = "((?:[^"\\]|\\.)*)", shape = (\w+) \];', line)
            if m:
                # A target's aliases follow its name, a line each.
                nodes[m.group(1)] = m.group(2).split("\\n")[0].replace('\\"', '"').replace("\\\\", "\\")
                continue
            m = re.match(r'\s*"(node\d+)" -> "(node\d+)"', line)
            if m:
                edges.setdefault(m.group(1), []).append(m.group(2))
    graph = {}
    for a, bs in edges.items():
        graph.setdefault(nodes[a], []).extend(nodes[b] for b in bs)
    return graph, Trace(f"{work}/trace.json", tree)


FILE_COPIES = {"COPY", "COPY_FILE", "INSTALL", "GENERATE"}
LINKER_FLAGS = re.compile(r"CMAKE_\w*LINKER_FLAGS\w*")
LINK_OPTIONS = re.compile(r"(INTERFACE_)?LINK_(OPTIONS|FLAGS)(_\w+)?|STATIC_LIBRARY_(OPTIONS|FLAGS)(_\w+)?")


COPY_TOOLS = {"copy", "copy_if_different", "create_symlink", "create_hardlink"}


def command_lines(args):
    """The command lines of a custom command: the words after each COMMAND,
    up to the next keyword."""
    lines, words = [], None
    for a in args:
        if a == "COMMAND":
            words = []
            lines.append(words)
        elif re.fullmatch(r"[A-Z][A-Z_]+", a):
            words = None
        elif words is not None:
            words.append(a)
    return lines


def copied_by(words, there):
    """What a command line copies or links, each (from, to): cmake -E copy,
    copy_if_different, create_symlink or create_hardlink, and cp or ln."""
    if len(words) >= 4 and words[1] == "-E" and words[2] in COPY_TOOLS and "cmake" in os.path.basename(words[0]):
        files = words[3:]
    elif words and os.path.basename(words[0]) in ("cp", "ln"):
        files = [w for w in words[1:] if not w.startswith("-")]
    else:
        return []
    if len(files) < 2:
        return []
    *sources, dest = (os.path.join(there, f) for f in files)
    into = len(sources) > 1 or os.path.isdir(dest)
    return [(f, os.path.join(dest, os.path.basename(f)) if into else dest) for f in sources]


def read_copies(trace, tree, build, places):
    """The files made from others: by CMake while configuring
    (configure_file, file(COPY), file(COPY_FILE), file(GENERATE ... INPUT))
    and by a command the build runs that copies or links one."""
    def bdir(src):
        return os.path.join(build, src) if src else build

    for r, chain in trace.calls:
        src = trace.dir_of(chain)
        here, there = os.path.join(tree, src), bdir(src)
        a = r["args"]
        pairs = []
        if r["cmd"] == "configure_file" and len(a) >= 2:
            pairs.append((os.path.join(here, a[0]), os.path.join(there, a[1])))
        elif r["cmd"] == "file" and a:
            if a[0] == "COPY_FILE" and len(a) >= 3:
                pairs.append((os.path.join(here, a[1]), os.path.join(there, a[2])))
            elif a[0] in ("COPY", "INSTALL") and "DESTINATION" in a:
                at = a.index("DESTINATION")
                dest = os.path.join(there, a[at + 1]) if at + 1 < len(a) else there
                for s in a[1:at]:
                    pairs.append((os.path.join(here, s), os.path.join(dest, os.path.basename(s.rstrip("/")))))
            elif a[0] == "GENERATE" and "OUTPUT" in a and "INPUT" in a:
                pairs.append((os.path.join(here, a[a.index("INPUT") + 1]),
                              os.path.join(there, a[a.index("OUTPUT") + 1])))
        elif r["cmd"] in ("add_custom_command", "add_custom_target", "execute_process"):
            for words in command_lines(a):
                pairs += copied_by(words, there)
        for source, made in pairs:
            made, source = os.path.realpath(made), os.path.realpath(source)
            if made != source and "$<" not in made:
                places.copies[made] = source


class Judge:
    def __init__(self, tree, build, floored):
        self.tree, self.build, self.floored = tree, build, floored
        self.places = Places(tree, build)
        self.printed = set()

    def emit(self, *fields):
        line = "\t".join(str(f) for f in fields)
        if line not in self.printed:
            self.printed.add(line)
            print(line)

    def on_floor(self, t):
        return t["folder"] in self.floored

    # The links.

    def load(self, work):
        # Refused before CMake runs again when the folder was configured
        # without the query, rather than passed unread.
        Model(self.tree, self.build, self.places)
        self.graph, self.trace = rerun_cmake(self.tree, self.build, work)
        read_copies(self.trace, self.tree, self.build, self.places)
        self.model = Model(self.tree, self.build, self.places)
        self.aliases, self.imported = {}, {}
        for r, chain in self.trace.calls:
            a = r["args"]
            if r["cmd"] == "add_library" and len(a) >= 3 and a[1] == "ALIAS":
                self.aliases.setdefault(a[2], set()).add(a[0])
            elif r["cmd"] in ("add_library", "add_executable") and "IMPORTED" in a:
                self.imported.setdefault(a[0], [])
        for r, chain in self.trace.calls:
            a, src = r["args"], os.path.join(self.tree, self.trace.dir_of(chain))
            if r["cmd"] == "set_target_properties" and "PROPERTIES" in a:
                at = a.index("PROPERTIES")
                props = list(zip(a[at + 1::2], a[at + 2::2]))
                names = a[:at]
            elif r["cmd"] == "set_property" and len(a) > 1 and a[0] == "TARGET" and "PROPERTY" in a:
                at = a.index("PROPERTY")
                names = [n for n in a[1:at] if n not in ("APPEND", "APPEND_STRING")]
                props = [(a[at + 1], v) for v in a[at + 2:]] if at + 1 < len(a) else []
            else:
                continue
            for n in names:
                if n in self.imported:
                    for k, v in props:
                        if re.match(r"IMPORTED_(LOCATION|OBJECTS|IMPLIB)", k):
                            self.imported[n] += [os.path.join(src, p) for p in v.split(";") if p]

    def resolve(self, item):
        """What a link item stands for: (name shown, folder or "." for the
        root), or None for what is not the tree's (the system's libraries,
        flags)."""
        t = self.model.by_name.get(item)
        if t is not None:
            return item, t["folder"]
        if item.startswith("-l") or item.startswith("-Wl,-l"):
            lib = item.split("-l", 1)[1]
            for real, t in self.model.artifacts.items():
                base = os.path.basename(real)
                if base in (f"lib{lib}.a", f"lib{lib}.so") or base.startswith(f"lib{lib}.so."):
                    return t["name"], t["folder"]
            return None
        if item.startswith("-") or not os.path.isabs(item):
            return None
        real = os.path.realpath(item)
        if real in self.model.artifacts:
            t = self.model.artifacts[real]
            return t["name"], t["folder"]
        name = self.places.name(real)
        return (self.places.shown(real), top(name)) if name is not None else None

    def mentions(self, args, item):
        """Whether a call's arguments name a link item, however spelled: the
        target, an alias, a generator expression naming it, its file, -l and
        its name."""
        t = self.model.by_name.get(item)
        if t is None and os.path.isabs(item):
            t = self.model.artifacts.get(os.path.realpath(item))
        names, files = {item}, set()
        if os.path.isabs(item):
            files.add(os.path.realpath(item))
        if t is not None:
            names |= {t["name"]} | self.aliases.get(t["name"], set())
            files |= {os.path.realpath(os.path.join(self.build, a["path"])) for a in t.get("artifacts", [])}
        bases = {os.path.basename(f) for f in files}
        for a in args:
            for part in a.split(";"):
                if part in names or (os.path.isabs(part) and os.path.realpath(part) in files):
                    return True
                if "$<" in part and any(re.search(rf"(?<![\w.+-])(?<!::){re.escape(n)}(?![\w.:+-])", part) for n in names):
                    return True
                if part.startswith("-l") and any(b == f"lib{part[2:]}.a" or b.startswith(f"lib{part[2:]}.so")
                                                 for b in bases):
                    return True
        return False

    def link_place(self, owner, item):
        """Where owner's link to item was asked for, from the trace, and
        how: "links", or "depends on" for an order of building alone
        (which CMake's graph shows as a link too)."""
        target = self.model.by_name.get(owner)
        home = target["paths"]["source"] if target else None
        order = None
        for r, chain in self.trace.calls:
            a = r["args"]
            if r["cmd"] == "add_dependencies" and a and a[0] == owner and self.mentions(a[1:], item):
                order = order or place_of(self.trace.frames(chain), "")
            if r["cmd"] in ("target_sources", "add_library", "add_executable") and a and a[0] == owner and \
                    any("TARGET_OBJECTS" in x for x in a) and self.mentions(a[1:], item):
                # Its objects taken as sources: judged with the sources.
                return "", "", None
            if r["cmd"] == "target_link_libraries" and a and a[0] == owner and self.mentions(a[1:], item):
                return place_of(self.trace.frames(chain), "") + ("links",)
            if r["cmd"] == "link_libraries" and self.mentions(a, item):
                d = self.trace.dir_of(chain)
                if home is not None and (d in ("", ".") or home == d or home.startswith(d + "/")):
                    return place_of(self.trace.frames(chain), "") + ("links",)
            if r["cmd"] in ("set_property", "set_target_properties") and owner in a and \
                    any("LINK_LIBRARIES" in x for x in a) and self.mentions(a, item):
                return place_of(self.trace.frames(chain), "") + ("links",)
        if order is not None:
            return order + ("depends on",)
        if target is not None:
            return place_of(self.model.frames(target, target.get("backtrace")), f"{home}/CMakeLists.txt") + ("links",)
        return "", "", "links"

    def links(self):
        """Every link of a target of a floor, followed through what stands
        on no floor (targets of the root, imported targets)."""
        self.reach, self.linked = {}, set()
        for t in self.model.targets.values():
            if not self.on_floor(t) or t["name"] not in self.graph:
                continue
            seen = {t["name"]}
            todo = [(t["name"], d, None) for d in self.graph.get(t["name"], [])]
            while todo:
                owner, item, first = todo.pop(0)
                if item in seen:
                    continue
                seen.add(item)
                via = first or (owner, item)
                u = self.model.by_name.get(item)
                if u is not None and self.on_floor(u):
                    if u["folder"] != t["folder"]:
                        self.report_link(t, item, u["folder"], via)
                    continue
                if u is not None:
                    # A target on no floor is judged as the one that links it.
                    self.reach.setdefault(item, {}).setdefault(t["folder"], t["name"])
                elif item in self.imported:
                    for path in self.imported[item]:
                        found = self.resolve(path)
                        if found and found[1] != t["folder"]:
                            self.report_link(t, found[0], found[1], via)
                else:
                    found = self.resolve(item)
                    if found and found[1] != t["folder"]:
                        self.report_link(t, found[0], found[1], via)
                todo += [(item, d, via) for d in self.graph.get(item, [])]
        self.link_options()
        # Built after a target of another folder.
        for t in self.model.targets.values():
            if not self.on_floor(t):
                continue
            for d in t.get("dependencies", []):
                u = self.model.targets.get(d["id"])
                frames = self.model.frames(t, d.get("backtrace"))
                if u is None or not frames or frames[0][0] != "add_dependencies":
                    continue
                if u["folder"] != t["folder"] and (t["name"], u["name"]) not in self.linked:
                    place, by = place_of(frames, "")
                    self.emit("link", place, t["folder"], t["name"], u["name"], u["folder"], "depends on", by)

    def link_options(self):
        """A library of the tree named among a target's link options or
        flags (target_link_options, the LINK_OPTIONS, LINK_FLAGS and
        STATIC_LIBRARY_OPTIONS properties, add_link_options and the
        CMAKE_..._LINKER_FLAGS of a folder for the targets made in it):
        by file, by -l flag, or by $<TARGET_FILE:...>."""
        for r, chain in self.trace.calls:
            a, cmd = r["args"], r["cmd"]
            owners, values = [], []
            if cmd == "target_link_options" and a:
                owners, values = [a[0]], a[1:]
            elif cmd == "set_property" and a[:1] == ["TARGET"] and "PROPERTY" in a:
                at = a.index("PROPERTY")
                if at + 1 < len(a) and LINK_OPTIONS.fullmatch(a[at + 1]):
                    owners, values = [n for n in a[1:at] if n not in ("APPEND", "APPEND_STRING")], a[at + 2:]
            elif cmd == "set_target_properties" and "PROPERTIES" in a:
                at = a.index("PROPERTIES")
                values = [v for k, v in zip(a[at + 1::2], a[at + 2::2]) if LINK_OPTIONS.fullmatch(k)]
                owners = a[:at] if values else []
            elif cmd in ("add_link_options", "set", "string"):
                d = self.trace.dir_of(chain)
                owners = [t["name"] for t in self.model.targets.values()
                          if d in ("", ".") or t["paths"]["source"] == d or t["paths"]["source"].startswith(d + "/")]
                values = a if cmd == "add_link_options" else a[1:] if cmd == "set" else a[2:]
            for owner in owners:
                t = self.model.by_name.get(owner)
                if t is None or not self.on_floor(t):
                    continue
                for word in self.option_words(values):
                    found = self.resolve(word)
                    if found and found[1] != t["folder"]:
                        place, by = place_of(self.trace.frames(chain), "")
                        self.linked.add((t["name"], found[0]))
                        self.emit("link", place, t["folder"], t["name"], found[0], found[1], "links",
                                  f"through {self.shown_item(word)}")

    def option_words(self, values):
        for v in values:
            for name in re.findall(r"\$<TARGET(?:_LINKER)?_FILE:([^>]+)>", v):
                yield name
            for word in re.split(r"[\s,;]+", v):
                word = re.sub(r"^(LINKER:|-Wl,|-Xlinker)", "", word)
                if word.startswith("-l") or os.path.isabs(word):
                    yield word

    def report_link(self, t, linked, to, via):
        owner, item = via
        self.linked.add((t["name"], linked))
        place, by, how = self.link_place(owner, item)
        if how is None:
            return
        if owner != t["name"]:
            by = f"through {self.shown_item(owner)}"
        elif item != linked:
            by = f"through {self.shown_item(item)}"
        self.emit("link", place, t["folder"], t["name"], linked, to, how, by)

    def shown_item(self, item):
        return self.places.shown(os.path.realpath(item)) if os.path.isabs(item) else item

    # What each target builds from and reads.

    def folders(self, t):
        """The folders a target is judged as, each with the name it is shown
        by: its own on a floor, or those of the targets of a floor that link
        it."""
        if self.on_floor(t):
            return {t["folder"]: t["name"]}
        return {f: f"{t['name']} (linked by {by})" for f, by in self.reach.get(t["name"], {}).items()}

    def sources(self):
        self.own, self.compiled = {}, {}
        for t in self.model.targets.values():
            folders = self.folders(t)
            listed, compiled = set(), set()
            for s in t.get("sources", []):
                name, real = self.places.of(s["path"], self.tree)
                listed.add(real)
                if "compileGroupIndex" in s:
                    # A unity batch's sources are compiled through its file.
                    compiled |= {real, *batch_sources(real)}
                if name is None:
                    continue
                for folder, label in folders.items():
                    if top(name) != folder:
                        place, by = place_of(self.model.frames(t, s.get("backtrace")),
                                             f"{t['paths']['source']}/CMakeLists.txt")
                        shown = s["path"] if self.places.shown(real) == s["path"] else \
                            f"{s['path']}, which is {self.places.shown(real)}"
                        self.emit("compile", place, folder, name, label, shown + (f"; {by}" if by else ""))
            self.own[t["name"]] = listed
            self.compiled[t["name"]] = compiled

    def reads(self):
        objects = {}
        prefixes = []
        for t in self.model.targets.values():
            b = t["paths"]["build"]
            prefixes.append(((b + "/" if b != "." else "") + f"CMakeFiles/{t['name']}.dir/", t))
        for line in ninja(self.build, "-t", "targets", "all").splitlines():
            out, _, rule = line.rpartition(": ")
            if re.match(r"\S+_COMPILER__", rule):
                for prefix, t in prefixes:
                    if out.startswith(prefix):
                        objects[out] = t
                        break
        if not objects:
            fail(f"the build folder {self.build} compiles nothing (built with Ninja?)")
        read, seen = 0, set()
        t = None
        for line in ninja(self.build, "-t", "deps").splitlines():
            if not line.startswith(" "):
                obj = line.partition(": #deps")[0] if ": #deps" in line else None
                t = objects.get(obj)
                folders = self.folders(t) if t is not None else {}
                place = None
                continue
            if t is None or not line.strip():
                continue
            read += 1
            name, real = self.places.of(line.strip())
            if place is None or real in self.compiled.get(t["name"], ()):
                # The source compiled that reaches the next files first (a
                # unity batch reads its sources one after another); a
                # header the target lists among its sources is read by one.
                place = self.places.shown(real)
            if name is None or real in self.own.get(t["name"], ()):
                continue
            for folder in folders:
                if top(name) != folder and (folder, name) not in seen:
                    seen.add((folder, name))
                    self.emit("read", place, folder, name, obj, real)
        if read == 0:
            fail(f"Ninja kept no record of the headers read in {self.build} (build it first)")


# The symbols: what each folder's objects define and use.

UNITY = re.compile(r"/Unity/unity_[0-9]+_[a-z]+\.[a-z]+$")
UNITY_SOURCE = re.compile(r'^#include "([^"]+)"\s*$', re.M)


def batch_sources(real):
    """The sources a compiled file stands for: a unity batch's, read from
    its file (real paths), or the file itself."""
    if UNITY.search(real):
        try:
            with open(real, errors="replace") as f:
                return [os.path.realpath(os.path.join(os.path.dirname(real), s))
                        for s in UNITY_SOURCE.findall(f.read())]
        except OSError:
            pass
    return [real]
# What an object defines for another to use (nm's letters): code, data,
# read-only data, uninitialised data, small data, an indirect function; and
# the weak and vague-linkage definitions (a weak function or object, a
# template's instance, a vtable or typeinfo, a unique global). An object
# that uses an inline function or a template's instance it can see makes
# its own; one that uses such a definition without making it (an explicit
# instantiation it only declares, a weak function, a class's vtable and
# typeinfo made only beside its key function) takes another object's. The
# object's local names are no one's to use.
STRONG = set("TDBRGSCi")
DEFINED = STRONG | set("WVu")
# What it uses without defining: undefined, weakly undefined.
USED = set("Uwv")


def ninja_words(line):
    """The words of a line of a Ninja file, its escapes undone ("$ ", "$:",
    "$$"); ":", "|" and "||" standing alone are words of their own."""
    words, word, i = [], "", 0
    while i < len(line):
        c = line[i]
        if c == "$" and i + 1 < len(line):
            word += line[i + 1]
            i += 2
            continue
        if c in " :":
            if word:
                words.append(word)
                word = ""
            if c == ":":
                words.append(":")
            i += 1
            continue
        word += c
        i += 1
    if word:
        words.append(word)
    return words


def compile_edges(build):
    """Every object a compile rule of the build makes (C, C++, assembler),
    with the sources it is made from: (object, [input, ...]), the paths as
    Ninja names them."""
    edges = []
    with open(os.path.join(build, "build.ninja"), errors="replace") as f:
        text = f.read().replace("$\n", "")
    for line in text.splitlines():
        if not line.startswith("build "):
            continue
        words = ninja_words(line[6:])
        if ":" not in words:
            continue
        at = words.index(":")
        outs, rest = words[:at], words[at + 1:]
        if not rest or not re.match(r"\S+_COMPILER__", rest[0]):
            continue
        inputs = []
        for w in rest[1:]:
            if w in ("|", "||", "|@"):
                break
            inputs.append(w)
        for o in outs:
            if o not in ("|", "|@"):
                edges.append((o, inputs))
                break
    return edges


def archive_members(path):
    """The members of an archive (GNU or BSD ar, thin or not): (name, size,
    offset of the data, or the member's file for a thin archive)."""
    out = []
    with open(path, "rb") as f:
        magic = f.read(8)
        thin = magic == b"!<thin>\n"
        if magic != b"!<arch>\n" and not thin:
            return out
        names = b""
        while True:
            header = f.read(60)
            if len(header) < 60:
                break
            name, size = header[:16].decode("latin-1").rstrip(), int(header[48:58].decode("latin-1").strip() or 0)
            data = f.tell()
            if name == "//":
                names = f.read(size)
            elif name not in ("/", "/SYM64/", "__.SYMDEF", "__.SYMDEF SORTED"):
                if name.startswith("#1/"):
                    # BSD: the name at the start of the data.
                    n = int(name[3:])
                    name = f.read(n).decode("latin-1").rstrip("\0")
                    size, data = size - n, data + n
                elif name.startswith("/") and name[1:].isdigit():
                    start = int(name[1:])
                    name = names[start:names.index(b"\n", start)].decode("latin-1").rstrip("/")
                else:
                    name = name.rstrip("/")
                if thin:
                    out.append((name, size, os.path.join(os.path.dirname(path), name)))
                else:
                    out.append((name, size, data))
            if not (thin and name not in ("/", "//", "/SYM64/")):
                f.seek(data + size + (size & 1))
    return out


class Symbols:
    """The objects of the build, each standing for the folders of the
    sources it is made from (a unity batch's sources, a generated file's
    folder, a copy's original), and the symbols each defines and uses;
    and what each static library's archive holds."""

    def __init__(self, tree, build, floored):
        self.tree, self.build, self.floored = tree, build, floored
        self.places = Places(tree, build)
        self.model = Model(tree, build, self.places)

    def folders_of(self, inputs):
        out = set()
        for i in inputs:
            for s in batch_sources(os.path.realpath(os.path.join(self.build, i))):
                name = self.places.name(s)
                if name is not None:
                    out.add(top(name))
        return out

    def load(self, work):
        self.objects = {}    # real path: (folders, place)
        self.sizes = {}      # (base name, size): [real path, ...]
        dirs = []
        for t in self.model.targets.values():
            b = t["paths"]["build"]
            dirs.append(((b + "/" if b != "." else "") + f"CMakeFiles/{t['name']}.dir/", t))
        for obj, inputs in compile_edges(self.build):
            real = os.path.realpath(os.path.join(self.build, obj))
            if not os.path.exists(real):
                continue
            # A source outside the tree and the build folder stands for the
            # folder of the target that compiles it.
            folders = self.folders_of(inputs) or {t["folder"] for d, t in dirs if obj.startswith(d) and t["folder"]}
            if not folders:
                continue
            place = self.places.shown(os.path.realpath(os.path.join(self.build, inputs[0]))) if inputs else obj
            self.objects[real] = (folders, place)
            self.sizes.setdefault((os.path.basename(real), os.path.getsize(real)), []).append(real)
        if not self.objects:
            fail(f"the build folder {self.build} holds no object of the tree (built with Ninja?)")
        # The archives' members: those a compile rule made (holds), those
        # none made (members), and their extracted files (extras).
        self.holds, self.members, self.extras, self.extra = [], [], set(), 0
        for t in self.model.targets.values():
            if t.get("type") != "STATIC_LIBRARY" or not t.get("artifacts"):
                continue
            archive = os.path.realpath(os.path.join(self.build, t["artifacts"][0]["path"]))
            if os.path.exists(archive):
                t["archive"] = self.places.shown(archive)
                self.archive(archive, t, os.path.realpath(os.path.join(self.build, t["paths"]["build"], "CMakeFiles",
                                                                     t["name"] + ".dir")), work)
        self.read_symbols()

    def archive(self, path, t, own_dir, work):
        """The members of an archive of t: each the object of the build it
        is a copy of (standing for the folders of its sources, whichever
        target compiled it), or, made by no compile rule, an object of t's
        own folder; an archive inside it read the same way."""
        for name, size, data in archive_members(path):
            if isinstance(data, str):
                real = os.path.realpath(data)
                found = real if real in self.objects else None
            else:
                found = self.member_object(path, name, size, data, own_dir)
            if found is not None:
                self.holds.append((t, found, None))
                continue
            self.extra += 1
            real = os.path.join(work, f"{self.extra}-{name}")
            if isinstance(data, str):
                shutil.copyfile(data, real)
            else:
                with open(path, "rb") as f, open(real, "wb") as o:
                    f.seek(data)
                    o.write(f.read(size))
            with open(real, "rb") as f:
                nested = f.read(8) in (b"!<arch>\n", b"!<thin>\n")
            if nested:
                self.archive(real, t, own_dir, work)
            else:
                self.objects[real] = ({t["folder"]} if t["folder"] else set(), f"{self.places.shown(path)}({name})")
                self.members.append((t, real, None))
                self.extras.add(real)

    def member_object(self, archive, name, size, data, own_dir):
        """The object of the build a member is a copy of: the target's own
        when one has its name and size, else another's with the same
        bytes; None for a member no compile rule made."""
        candidates = self.sizes.get((name, size), [])
        for c in candidates:
            if c.startswith(own_dir + os.sep):
                return c
        if not candidates:
            return None
        with open(archive, "rb") as f:
            f.seek(data)
            content = f.read(size)
        for c in candidates:
            with open(c, "rb") as g:
                if g.read() == content:
                    return c
        return None

    def read_symbols(self):
        """nm over every object, in as many processes at once as the jobs
        given (KELBO_JOBS) allow."""
        self.defines, self.uses, self.symbols, self.strong = {}, {}, {}, {}
        paths = sorted(self.objects)
        jobs = jobs_given()
        parts = [paths[i::jobs] for i in range(jobs) if paths[i::jobs]]
        with tempfile.TemporaryDirectory() as work:
            running = []
            for i, part in enumerate(parts):
                # The paths in a file of their own (nm reads @FILE), its
                # output in another.
                names, out = os.path.join(work, f"{i}.in"), open(os.path.join(work, f"{i}.out"), "w+")
                with open(names, "w") as f:
                    f.write("\n".join('"' + p.replace("\\", "\\\\").replace('"', '\\"') + '"' for p in part))
                running.append((subprocess.Popen(["nm", "-A", "-P", "-g", "@" + names], stdout=out,
                                                 stderr=subprocess.PIPE, text=True, errors="replace"), out))
            outputs = []
            for process, out in running:
                error = process.communicate()[1]
                out.seek(0)
                text = out.read()
                out.close()
                # A member that is no object (a text, an archive nm cannot
                # read) is passed by.
                if process.returncode != 0 and not text:
                    fail(f"nm could not read the build's objects: {error.strip()[-2000:]}")
                outputs.append(text)
        for out in outputs:
            for line in out.splitlines():
                path, _, rest = line.partition(": ")
                if path not in self.objects and path.endswith("]"):
                    continue
                fields = rest.split()
                if len(fields) < 2:
                    continue
                symbol, kind = fields[0], fields[1]
                if kind in USED:
                    self.uses.setdefault(path, []).append(symbol)
                elif kind in DEFINED:
                    self.defines.setdefault(symbol, []).append(path)
                    self.symbols.setdefault(path, set()).add(symbol)
                    if kind in STRONG:
                        self.strong.setdefault(path, set()).add(symbol)
        self.prelinked()

    def prelinked(self):
        """An archive's member that holds another folder's object whole
        (prelinked into it by `ld -r`, made by no compile rule or over an
        object a compile rule made): every symbol that object defines, the
        member defines too. The archive holds that object, the member
        stands for its folder as well, and the symbols they share are that
        object's, not the library's own."""
        compiled = {p for p in self.objects if p not in self.extras}
        for t, member, _ in list(self.holds) + self.members:
            library = t["folder"]
            here = self.symbols.get(member, set())
            candidates = {d for s in self.strong.get(member, ()) for d in self.defines.get(s, ())
                          if d != member and d in compiled and library not in self.objects[d][0]}
            for other in sorted(candidates):
                if not self.strong.get(other) or not self.symbols[other] <= here:
                    continue
                if member in self.extras:
                    folders, place = self.objects[member]
                    self.objects[member] = (folders | self.objects[other][0], place)
                self.holds.append((t, other, member))
                for s in self.symbols[other]:
                    self.defines[s] = [d for d in self.defines[s] if d != member]

    def report(self):
        """One record for each object of a folder on a floor and each set of
        other folders that alone define symbols it uses; one for each
        object an archive holds that another folder's sources made."""
        records = []
        for path, symbols in sorted(self.uses.items()):
            folders, place = self.objects.get(path, (set(), path))
            judged = sorted(folders & self.floored)
            if not judged:
                continue
            grouped = {}
            for s in symbols:
                by = self.defines.get(s)
                if not by:
                    continue
                definers = set().union(*(self.objects[d][0] for d in by))
                if definers & folders:
                    continue
                key = tuple(sorted(definers))
                if key in grouped:
                    grouped[key][1] += 1
                else:
                    grouped[key] = [s, 1, by[0]]
            for key, (s, count, where) in sorted(grouped.items()):
                for folder in judged:
                    records.append(["uses", place, folder, " ".join(key), s, count, self.places.shown(where)])
        for t, member, within in self.holds:
            folders, _ = self.objects[member]
            shown = self.places.shown(member)
            if within is not None:
                # The object prelinked into another: as the archive names it.
                shown += f", within {self.objects[within][1] if within in self.extras else self.places.shown(within)}"
            if t["folder"] in self.floored:
                for folder in sorted(folders - {t["folder"]}):
                    records.append(["holds", t["archive"], t["folder"], folder, t["name"], shown])
        # The symbols as the source spells them.
        names = [r[4] for r in records if r[0] == "uses"]
        if names:
            shown = subprocess.run(["c++filt"], input="\n".join(names) + "\n", capture_output=True,
                                   text=True).stdout.splitlines()
            if len(shown) == len(names):
                it = iter(shown)
                for r in records:
                    if r[0] == "uses":
                        r[4] = next(it)
        for r in records:
            print("\t".join(str(f) for f in r))


# Who included what: the compiler's line markers, preprocessing only.

# A line marker of the preprocessor: # LINE "FILE" FLAGS (1: a file
# entered, 2: back in the file that included it).
MARKER = re.compile(r'^# (\d+) "((?:[^"\\]|\\.)*)"((?: \d)*)\s*$')
# The words of a compile command that write a file (the object, its
# dependencies) or compile: left out of the preprocessing, with the word
# after them where they take one.
WRITES = {"-c": 0, "-MD": 0, "-MMD": 0, "-o": 1, "-MF": 1, "-MT": 1, "-MQ": 1}


def preprocess_command(build, obj):
    """The command that compiled obj, preprocessing only to standard
    output; None when it is no single command of its own."""
    try:
        done = subprocess.run(["ninja", "-C", build, "-t", "commands", "-s", obj], capture_output=True, text=True)
        text = done.stdout.strip()
        words = shlex.split(text) if done.returncode == 0 else []
    except (OSError, ValueError):
        return None
    if not words or "\n" in text or any(w in ("&&", "||", ";", "|") for w in words):
        return None
    out, skip = [], 0
    for w in words:
        if skip:
            skip -= 1
        elif w in WRITES:
            skip = WRITES[w]
        elif not re.match(r"-(o|MF|MT|MQ).", w):
            out.append(w)
    return out + ["-E"]


def includers(build, obj, wanted):
    """For each real path wanted, the file that first included it in the
    compile of obj and the include's line: {real: (real of the includer,
    line)}, from the line markers of the preprocessor run again."""
    found = {}
    command = preprocess_command(build, obj)
    if command is None:
        return found
    try:
        p = subprocess.Popen(command, cwd=build, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             text=True, errors="replace")
    except OSError:
        return found
    stack, entered = [], set()
    with p:
        for line in p.stdout:
            if not line.startswith("# "):
                continue
            m = MARKER.match(line)
            if not m:
                continue
            number, path, flags = int(m.group(1)), re.sub(r"\\(.)", r"\1", m.group(2)), m.group(3).split()
            if "1" in flags:
                stack.append(path)
            elif "2" in flags and stack:
                # Back in the includer at the line after the include.
                child = os.path.realpath(os.path.join(build, stack.pop()))
                if child in wanted and child not in entered:
                    entered.add(child)
                    if not path.startswith("<"):
                        found[child] = (os.path.realpath(os.path.join(build, path)), number - 1)
                    if entered >= wanted:
                        p.kill()
                        break
    return found


def report_includers(tree, build):
    asked = [line.rstrip("\n").split("\t") for line in sys.stdin if line.strip()]
    wanted = {}
    for obj, real in asked:
        wanted.setdefault(obj, set()).add(real)
    places = Places(tree, build)
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs_given()) as pool:
        found = dict(zip(wanted, pool.map(lambda obj: includers(build, obj, wanted[obj]), wanted)))
    for obj, real in asked:
        by = found[obj].get(real)
        print(f"{places.shown(by[0])}:{by[1]}" if by else "")


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--includers":
        report_includers(os.path.realpath(sys.argv[2]), os.path.realpath(sys.argv[3]))
        return
    symbols = len(sys.argv) > 1 and sys.argv[1] == "--symbols"
    args = sys.argv[2:] if symbols else sys.argv[1:]
    if len(args) < 2:
        fail("usage: layout-build.py [--symbols] TREE BUILD FOLDER... | --includers TREE BUILD")
    tree, build = os.path.realpath(args[0]), os.path.realpath(args[1])
    if symbols:
        s = Symbols(tree, build, set(args[2:]))
        with tempfile.TemporaryDirectory() as work:
            s.load(work)
            s.report()
        return
    judge = Judge(tree, build, set(args[2:]))
    with tempfile.TemporaryDirectory() as work:
        judge.load(work)
    judge.links()
    judge.sources()
    judge.reads()


main()
