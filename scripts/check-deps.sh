#!/usr/bin/env bash
# Every package the build uses is named in the README's dependency table,
# every Debian package of that table is installed by scripts/install-deps.sh,
# every package installed anywhere in the tree is in that table, and the
# table names nothing the build does not use, so that a person can install
# by hand what the scripts install.
#
# Before the build, what the build asks for, read from every CMakeLists.txt
# and .cmake file as CMake reads them (commands in any case, quoted and
# bracket arguments, comments): find_package's package and its components
# (after COMPONENTS, OPTIONAL_COMPONENTS or REQUIRED); pkg_check_modules' and
# pkg_search_module's modules; what find_library, find_path, find_file and
# find_program look for; check_include_file's headers and
# check_library_exists' library; a library linked by its bare name
# (target_link_libraries, link_libraries, the DEPS of the project's own
# functions) that is none of the build's targets, and by a -l flag wherever
# it stands (link options, linker flags, link properties); a program a custom
# command or execute_process runs by its bare name; and what the build
# would download itself (FetchContent, ExternalProject, file(DOWNLOAD)),
# which no table makes right. Each name of the table's build column must be
# asked for; what comes with the compilers and the C library (m, Threads,
# pthread, dl, rt, ...) needs no row. Every `apt-get install` of the tree's
# scripts is read too.
#
# With --build BUILD, after the build, what it really used, each file mapped
# to the Debian package that holds it: every header of the system that an
# object read (Ninja's records), every library of a link line (CMake's file
# API), every program CMake found or the build runs (the cache, the custom
# commands, Qt's code generators); and what the tree uses when it runs,
# each as Debian finds it: every script's interpreter (its first line), the
# Python and Perl modules the scripts import (a .py or .pl file, a heredoc,
# -c/-e text given to the interpreter in any quotes, Python's -m, Perl's -M
# and -m, each of every interpreter a script starts; found by
# /usr/bin/python3, which runs this check and the scripts, and
# /usr/bin/perl), the programs the code starts by a name or a path written
# in it (QProcess, QStandardPaths::findExecutable, a path of Debian's
# program folders) and the libraries it loads by name (dlopen, QLibrary).
# Each must come from a package that scripts/install-deps.sh installs, one
# those depend on, or one Debian installs everywhere (Essential); and each Debian
# package of the table must hold something the build used, a program the
# tree's scripts, sources or tests name (by its own name too), or a font
# they name (itself, or through the packages it stands for), unless another
# package of the table brings it anyway.
#
# The README's table ("## Dependencies"): one row per package, its second
# column the names the build asks for (`Qt6` (Core, Widgets), `zint`,
# `zint.h`; empty for what only runs), its third the Debian packages. Names
# are matched whole and exactly: a component only in its package's
# parentheses.
#
# Lists every gap and fails when there is one.
# Usage: check-deps.sh [--build BUILD] [TREE]   (the source tree; this one by default)
set -euo pipefail
build=
if [ "${1:-}" = --build ]; then
  build=$(realpath "$2")
  shift 2
fi
scripts=$(cd "$(dirname "$0")" && pwd)
cd "${1:-$(dirname "$0")/..}"
exec /usr/bin/python3 - "$build" "$scripts" <<'PY'
import ast
import glob
import importlib.util
import itertools
import json
import os
import re
import shlex
import shutil
import subprocess
import sys

# The words of a script as the shell reads them (scripts/shellwords.py,
# beside this check).
sys.path.insert(0, sys.argv[2])
import shellwords

found = False


def report(message):
    global found
    print(message, file=sys.stderr)
    found = True


def commands(text):
    """The commands of a CMake file: (lower-case name, line, arguments),
    unquoted arguments split at ';' as CMake splits them."""
    i, n, line = 0, len(text), 1
    out = []

    def skip_comment(i):
        m = re.match(r"#\[(=*)\[", text[i:])
        if m:
            end = text.find("]" + m.group(1) + "]", i + len(m.group(0)))
            return n if end < 0 else end + len(m.group(1)) + 2
        end = text.find("\n", i)
        return n if end < 0 else end

    while i < n:
        c = text[i]
        if c == "#":
            i = skip_comment(i)
            continue
        m = re.compile(r"([A-Za-z_][A-Za-z0-9_]*)[ \t]*\(").match(text, i)
        if not m:
            i += 1
            continue
        name, at = m.group(1).lower(), text.count("\n", 0, i) + 1
        i, depth, args = m.end(), 1, []
        while i < n and depth:
            c = text[i]
            if c.isspace():
                i += 1
            elif c == "#":
                i = skip_comment(i)
            elif c == "(":
                depth += 1
                i += 1
            elif c == ")":
                depth -= 1
                i += 1
            elif c == '"':
                j = i + 1
                while j < n and text[j] != '"':
                    j += 2 if text[j] == "\\" else 1
                args.append(text[i + 1:j])
                i = j + 1
            elif re.match(r"\[(=*)\[", text[i:i + 40]):
                eq = re.match(r"\[(=*)\[", text[i:]).group(1)
                end = text.find("]" + eq + "]", i)
                end = n if end < 0 else end
                args.append(text[i + len(eq) + 2:end])
                i = end + len(eq) + 2
            else:
                m2 = re.compile(r'(?:\\.|\$<[^>]*>|[^\s()#"\\])+').match(text, i)
                if not m2:
                    i += 1
                    continue
                args.extend(a for a in m2.group(0).split(";") if a)
                i = m2.end()
        out.append((name, at, args))
    return out


def build_tree(path):
    """A folder CMake built in: its cache, and the CMakeFiles folder it
    makes beside it (a stray CMakeCache.txt alone makes no build tree)."""
    return os.path.isfile(os.path.join(path, "CMakeCache.txt")) and os.path.isdir(os.path.join(path, "CMakeFiles"))


def build_files():
    """Every CMakeLists.txt and .cmake file of the tree; build trees left
    out, wherever they stand."""
    for root, dirs, files in os.walk("."):
        dirs[:] = sorted(d for d in dirs if d != ".git" and not build_tree(os.path.join(root, d)))
        for f in sorted(files):
            if f == "CMakeLists.txt" or f.endswith(".cmake"):
                yield os.path.normpath(os.path.join(root, f))


FIND_PACKAGE_WORDS = {"EXACT", "QUIET", "MODULE", "CONFIG", "NO_MODULE", "REQUIRED", "COMPONENTS", "OPTIONAL_COMPONENTS",
                      "GLOBAL", "NO_POLICY_SCOPE", "BYPASS_PROVIDER", "NAMES", "CONFIGS", "HINTS", "PATHS",
                      "PATH_SUFFIXES", "REGISTRY_VIEW"}
FIND_WORDS = {"NAMES", "HINTS", "PATHS", "PATH_SUFFIXES", "DOC", "NAMES_PER_DIR", "REQUIRED", "OPTIONAL", "ENV",
              "REGISTRY_VIEW", "VALIDATOR", "CMAKE_FIND_ROOT_PATH_BOTH", "ONLY_CMAKE_FIND_ROOT_PATH"}
PKG_WORDS = {"REQUIRED", "QUIET", "NO_CMAKE_PATH", "NO_CMAKE_ENVIRONMENT_PATH", "IMPORTED_TARGET", "GLOBAL"}
LINK_WORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "LINK_PUBLIC", "LINK_PRIVATE", "LINK_INTERFACE_LIBRARIES", "debug",
              "optimized", "general"}


# What comes with the compiler and the C library (the table's compilers
# bring them): the threads, the maths library, the C library's other parts
# and the compiler's own runtime, asked for without a row of the table.
WITH_COMPILER = {"Threads", "m", "c", "dl", "rt", "pthread", "util", "resolv", "stdc++", "gcc_s", "atomic"}


def is_option(word, words):
    return word in words or word.startswith("NO_")


LINK_FLAG_COMMANDS = {"target_link_options", "add_link_options", "set", "string", "list", "set_property",
                      "set_target_properties", "set_directory_properties", "target_link_directories"}
DOWNLOADS = {"fetchcontent_declare", "fetchcontent_populate", "fetchcontent_makeavailable", "externalproject_add"}


def downloads(files):
    """What the build would download itself: (place, name, how)."""
    for f, cmds in files:
        for name, line, args in cmds:
            if name in DOWNLOADS and args:
                yield f"{f}:{line}", args[0], name
            elif name == "file" and args and args[0] == "DOWNLOAD" and len(args) > 1:
                yield f"{f}:{line}", args[1], "file(DOWNLOAD)"


def link_flags(args):
    """The libraries -l flags name in a command's arguments (alone, after
    -Wl, or LINKER:, in a string of flags)."""
    for a in args:
        for word in re.split(r"[\s,;]+", a):
            m = re.fullmatch(r"(?:LINKER:)?-l(:?[A-Za-z0-9_.+-]+)", word)
            if m and "$" not in word:
                yield m.group(1)


def parse(files):
    parsed = []
    for f in files:
        with open(f, errors="replace") as fh:
            parsed.append((f, commands(fh.read())))
    return parsed


def asks(parsed):
    """What the build asks for: (place, name, components)."""
    # The build's own targets, and its own functions (their first argument
    # a target, their DEPS linked).
    targets, functions = set(), set()
    for _, cmds in parsed:
        for name, _, args in cmds:
            if name in ("add_library", "add_executable") and args:
                targets.add(args[0])
            elif name in ("function", "macro") and args:
                functions.add(args[0].lower())
    for _, cmds in parsed:
        for name, _, args in cmds:
            if name in functions and args:
                targets.add(args[0])
    for f, cmds in parsed:
        for name, line, args in cmds:
            place = f"{f}:{line}"
            if name == "find_package" and args:
                components, taking = [], False
                for a in args[1:]:
                    if a in ("REQUIRED", "COMPONENTS", "OPTIONAL_COMPONENTS"):
                        taking = True
                    elif is_option(a, FIND_PACKAGE_WORDS):
                        taking = False
                    elif taking and "$" not in a:
                        components.append(a)
                yield place, args[0], components
            elif name in ("pkg_check_modules", "pkg_search_module"):
                skip = False
                for a in args[1:]:
                    if skip or is_option(a, PKG_WORDS):
                        skip = False
                        continue
                    if re.match(r"[<>=]", a):
                        skip = not re.search(r"\d", a)
                        continue
                    module = re.split(r"\s*[<>=]", a)[0].strip()
                    if module and "$" not in module:
                        yield place, module, []
            elif name in ("find_library", "find_path", "find_file", "find_program") and len(args) > 1:
                if "NAMES" in args:
                    names = []
                    for a in args[args.index("NAMES") + 1:]:
                        if is_option(a, FIND_WORDS):
                            break
                        names.append(a)
                else:
                    names = [args[1]]
                for a in names:
                    if "$" not in a:
                        yield place, a, []
            elif name in ("check_include_file", "check_include_file_cxx", "check_include_files", "check_library_exists") \
                    and args:
                for a in args[0].split(";") if name == "check_include_files" else args[:1]:
                    if "$" not in a:
                        yield place, a, []
            elif name in LINK_FLAG_COMMANDS:
                for lib in link_flags(args):
                    if lib not in targets:
                        yield place, lib, []
            elif name in ("add_custom_command", "add_custom_target", "execute_process"):
                # The program each COMMAND runs, when it is named as it
                # stands (not a variable, a path or a target of the build).
                for at, a in enumerate(args[:-1]):
                    tool = args[at + 1]
                    if a == "COMMAND" and re.fullmatch(r"[A-Za-z0-9_.+-]+", tool) and tool not in targets:
                        yield place, tool, []
            else:
                if name in ("target_link_libraries", "link_libraries"):
                    items = args[1:] if name == "target_link_libraries" else args
                elif name in functions and "DEPS" in args:
                    # Up to the function's next keyword.
                    items = []
                    for a in args[args.index("DEPS") + 1:]:
                        if re.fullmatch(r"[A-Z_]+", a):
                            break
                        items.append(a)
                else:
                    continue
                for a in items:
                    if a.startswith("-l"):
                        a = a[2:]
                    elif a in LINK_WORDS or a in targets or re.search(r"::|[$/]|^-", a):
                        continue
                    yield place, a, []


def readme_rows():
    """The README's dependency table: (line, what, {name: components},
    packages)."""
    if not os.path.exists("README.md"):
        return []
    rows, on, n = [], False, 0
    with open("README.md") as fh:
        for number, line in enumerate(fh, 1):
            if line.startswith("## "):
                on = line.startswith("## Dependencies")
                n = 0
                continue
            if not on or not line.startswith("|"):
                continue
            n += 1
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if n <= 2 or len(cells) < 3:
                continue
            names = {}
            for m in re.finditer(r"`([^`]+)`(?:\s*\(([^)]*)\))?", cells[1]):
                names[m.group(1)] = [c.strip() for c in (m.group(2) or "").split(",") if c.strip()]
            packages = [p.strip().strip("`") for p in cells[2].split(",") if p.strip().strip("`")]
            rows.append((number, cells[0], names, packages))
    return rows


def installed():
    """The packages install-deps.sh installs, from its PACKAGES lists, each
    with its line."""
    path = "scripts/install-deps.sh"
    if not os.path.exists(path):
        return {}
    with open(path) as fh:
        text = fh.read()
    out = {}
    for m in PACKAGE_LISTS.finditer(text):
        body = m.group(1)
        for w in re.finditer(r"#[^\n]*|\S+", body):
            if not w.group(0).startswith("#"):
                out.setdefault(w.group(0), text.count("\n", 0, m.start(1) + w.start()) + 1)
    return out


PACKAGE_LISTS = re.compile(r"PACKAGES\+?=\(([^)]*)\)")


def scripts():
    """The tree's shell scripts (by name or by their first line), build
    trees, Git's folder and tests/ (whose cases write such scripts as their
    data) left out: (path, text)."""
    for root, dirs, files in os.walk("."):
        dirs[:] = sorted(d for d in dirs if d != ".git" and os.path.join(root, d) != "./tests"
                         and not build_tree(os.path.join(root, d)))
        for f in sorted(files):
            path = os.path.normpath(os.path.join(root, f))
            try:
                with open(path, errors="replace") as fh:
                    text = fh.read(200000)
            except OSError:
                continue
            if f.endswith(".sh") or re.match(r"#!.*\b(ba|da|z)?sh\b", text):
                yield path, text


def apt_installs():
    """Every package an `apt-get install` or `apt install` of the tree's
    scripts names as it is written (a name made by the shell is read from
    install-deps.sh's lists): (place, package)."""
    for path, text in scripts():
        # Comments left out.
        text = re.sub(r"(?m)(^|\s)#.*$", lambda c: c.group(1) + " " * (len(c.group(0)) - len(c.group(1))), text)
        for m in re.finditer(r"\bapt(?:-get)?\s+((?:-\S+\s+)*)install[ \t]((?:\\\n|[^\n;&|)`])*)", text):
            for w in re.finditer(r"\S+", m.group(2).replace("\\\n", " \n")):
                word = w.group(0).strip("'\"")
                if word.startswith("-") or "$" in word or not re.fullmatch(r"[a-z0-9][a-z0-9+.:-]*", word):
                    continue
                yield f"{path}:{text.count(chr(10), 0, m.start(2) + w.start()) + 1}", word


BUILD = sys.argv[1] if len(sys.argv) > 1 else ""
rows = readme_rows()
to_install = installed()
named = {}
for number, what, names, packages in rows:
    for name, components in names.items():
        named[name] = (components, packages)
in_table = {p for row in rows for p in row[3]}


def before_build():
    parsed = parse(build_files())
    asked = {}
    # Each thing the build asks for: a row that names it, and each of its
    # components in that name's parentheses.
    for place, name, components in asks(parsed):
        asked.setdefault(name, set()).update(components)
        if name not in named and name in WITH_COMPILER:
            continue
        if name not in named:
            report(f"{place}: the build asks for {name}, which the README's dependency table does not name")
            continue
        for c in components:
            if c not in named[name][0]:
                report(f"{place}: the build asks for {name} {c}, which the README's row of {name} does not name")
    for place, name, how in downloads(parsed):
        report(f"{place}: the build would download {name} itself ({how}); what it uses comes from the Debian "
               "packages of the README's dependency table")

    # Each row gives Debian packages, each installed by install-deps.sh,
    # and names only what the build asks for.
    for number, what, names, packages in rows:
        if not packages:
            report(f'README.md:{number}: the dependency table\'s row "{what}" gives no Debian package')
        for p in packages:
            if p not in to_install:
                report(f"README.md:{number}: the dependency table names the Debian package {p}, "
                       "which scripts/install-deps.sh does not install")
        for name, components in names.items():
            if name not in asked:
                report(f"README.md:{number}: the dependency table names {name}, which the build does not ask for")
                continue
            for c in components:
                if c not in asked[name]:
                    report(f"README.md:{number}: the dependency table names {name} {c}, "
                           "which the build does not ask for")

    # Each package installed anywhere is in the table.
    for p, line in sorted(to_install.items(), key=lambda x: x[1]):
        if p not in in_table:
            report(f"scripts/install-deps.sh:{line}: it installs {p}, which the README's dependency table does not name")
    for place, p in apt_installs():
        if p not in in_table:
            report(f"{place}: it installs {p}, which the README's dependency table does not name")


class Debian:
    """The installed Debian packages: which holds each file, what each
    depends on."""

    def __init__(self):
        self.owner = {}
        for lst in glob.glob("/var/lib/dpkg/info/*.list"):
            package = os.path.basename(lst)[:-5].split(":")[0]
            with open(lst, errors="replace") as fh:
                for line in fh:
                    self.owner.setdefault(line.rstrip("\n"), package)
        fields = "${Package}\t${Status}\t${Depends}\t${Pre-Depends}\t${Provides}\t${Essential}\n"
        out = subprocess.run(["dpkg-query", "-W", "-f", fields], capture_output=True, text=True).stdout
        self.depends, providers, self.essential = {}, {}, set()
        for line in out.splitlines():
            name, status, depends, pre, provides, essential = (line.split("\t") + [""] * 6)[:6]
            if not status.endswith(" installed"):
                continue
            if essential == "yes":
                self.essential.add(name)
            self.depends[name] = [[re.split(r"[\s(:]", alt.strip())[0] for alt in group.split("|")]
                                  for group in f"{depends},{pre}".split(",") if group.strip()]
            providers.setdefault(name, set()).add(name)
            for v in provides.split(","):
                if v.strip():
                    providers.setdefault(re.split(r"[\s(:]", v.strip())[0], set()).add(name)
        self.providers = providers

    def package_of(self, path):
        """The package that holds a file, following its links (Debian's
        alternatives, a library's versioned name) and the merged /usr."""
        seen = 0
        while seen < 40:
            seen += 1
            for p in (path, re.sub(r"^/usr/(lib|lib64|bin|sbin)/", r"/\1/", path),
                      re.sub(r"^/(lib|lib64|bin|sbin)/", r"/usr/\1/", path)):
                if p in self.owner:
                    return self.owner[p]
            if not os.path.islink(path):
                break
            path = os.path.normpath(os.path.join(os.path.dirname(path), os.readlink(path)))
        real = os.path.realpath(path)
        return self.owner.get(real) if real != path else None

    def closure(self, packages):
        """The packages installing these brings: each with what it depends
        on, every installed choice of an alternative."""
        out, todo = set(), list(packages)
        while todo:
            p = todo.pop()
            for name in self.providers.get(p, {p}):
                if name in out:
                    continue
                out.add(name)
                for group in self.depends.get(name, []):
                    for alt in group:
                        todo.extend(self.providers.get(alt, ()))
        return out


def used_files(build):
    """What the build used of the system: (place, what it did, path)."""
    tree = os.path.realpath(".")
    inside = (tree + os.sep, build + os.sep)
    # The headers each object read.
    out = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True)
    if out.returncode != 0:
        report(f"dependency check: ninja could not read the build folder {build}: {out.stderr.strip()}")
        return
    source, reals, seen = None, {}, set()
    for line in out.stdout.splitlines():
        if not line.startswith(" "):
            source = None
            continue
        path = line.strip()
        if not path:
            continue
        if path not in reals:
            reals[path] = os.path.realpath(os.path.join(build, path))
        real = reals[path]
        if source is None:
            source = os.path.relpath(real, tree) if real.startswith(tree + os.sep) else real
        if not real.startswith(inside) and real not in seen:
            # Each file once, with the first source that read it.
            seen.add(real)
            yield source, "the build reads", os.path.normpath(os.path.join(build, path))
    # The libraries of every link line, a -l flag found where the linker
    # looks.
    replies = sorted(glob.glob(os.path.join(build, ".cmake/api/v1/reply/index-*.json")))
    if replies:
        reply = os.path.dirname(replies[-1])
        with open(replies[-1]) as fh:
            model = json.load(fh).get("reply", {}).get("codemodel-v2", {}).get("jsonFile")
        if model:
            with open(os.path.join(reply, model)) as fh:
                targets = json.load(fh)["configurations"][0]["targets"]
            for t in targets:
                with open(os.path.join(reply, t["jsonFile"])) as fh:
                    target = json.load(fh)
                fragments = target.get("link", {}).get("commandFragments", [])
                dirs = [f["fragment"][2:] for f in fragments if f["fragment"].startswith("-L")]
                dirs += ["/usr/local/lib", "/usr/lib/x86_64-linux-gnu", "/lib/x86_64-linux-gnu", "/usr/lib", "/lib"]
                home = target["paths"]["source"]
                place = f"{'' if home == '.' else home + '/'}CMakeLists.txt ({t['name']})"
                for f in fragments:
                    for word in shlex.split(f["fragment"]):
                        for lib in [word[2:]] if word.startswith("-l") else \
                                re.findall(r"-l([^,]+)", word) if word.startswith("-Wl,") else []:
                            names = [lib[1:]] if lib.startswith(":") else [f"lib{lib}.so", f"lib{lib}.a"]
                            found = [os.path.join(d, n) for d in dirs for n in names if os.path.exists(os.path.join(d, n))]
                            yield place, "the build links", found[0] if found else f"-l{lib}"
                        if os.path.isabs(word) and not os.path.realpath(word).startswith(inside):
                            yield place, "the build links", word
    # The programs CMake found, the custom commands' programs, and Qt's
    # code generators.
    with open(os.path.join(build, "CMakeCache.txt"), errors="replace") as fh:
        for line in fh:
            m = re.match(r"([^:#/]+):(FILEPATH|INTERNAL)=(/.+)$", line.rstrip("\n"))
            if m and (m.group(2) == "FILEPATH" or m.group(1) == "CMAKE_COMMAND") and os.path.isfile(m.group(3)) \
                    and os.access(m.group(3), os.X_OK) and not re.search(r"\.(so|a)(\.|$)", m.group(3)):
                yield "CMakeCache.txt", "the build runs", m.group(3)
    with open(os.path.join(build, "build.ninja"), errors="replace") as fh:
        text = fh.read()
    for m in re.finditer(r"^build ([^:\n]*?)(?<!\$): CUSTOM_COMMAND.*\n((?:  .*\n)*)", text, re.M):
        command = re.search(r"^  COMMAND = (.*)$", m.group(2), re.M)
        if not command:
            continue
        first = m.group(1).split()[0].replace("$ ", " ") if m.group(1).split() else ""
        place = os.path.relpath(os.path.join(build, first), tree) if first else "build.ninja"
        for part in re.split(r"&&|\|\||;|\|", command.group(1)):
            try:
                words = shlex.split(part)
            except ValueError:
                continue
            while words and re.fullmatch(r"\w+=.*", words[0]):
                words.pop(0)
            if not words or words[0] in ("cd", ":", "true", "exit", "echo", "test", "["):
                continue
            program = words[0] if os.path.isabs(words[0]) else shutil.which(words[0]) or words[0]
            if os.path.isabs(program) and os.path.realpath(program).startswith(inside):
                continue
            yield place, "the build runs", program
    for info in glob.glob(os.path.join(build, "**", "AutogenInfo.json"), recursive=True)[:1]:
        with open(info) as fh:
            for key, value in json.load(fh).items():
                if key.endswith("_EXECUTABLE") and isinstance(value, str) and value:
                    yield "CMakeCache.txt", "the build runs", value


# Where Debian puts programs and shared libraries: a program or library
# the code names without its folder is looked for there (whatever PATH a
# person has in front of them).
PROGRAM_FOLDERS = ["/usr/sbin", "/usr/bin", "/sbin", "/bin"]
LIBRARY_FOLDERS = ["/usr/lib/x86_64-linux-gnu", "/lib/x86_64-linux-gnu", "/usr/lib", "/lib"]
# A string literal, bare or in Qt's string makers.
LITERAL = r'(?:QStringLiteral|QLatin1String|QString::fromLatin1|QString::fromUtf8|QString)?\s*\(?\s*"([^"\\\n]+)"'
# What starts a program named by a literal: Qt's QProcess (start,
# startDetached, execute, setProgram) and QStandardPaths::findExecutable.
STARTS = re.compile(r"\b(?:findExecutable|start|startDetached|execute|setProgram)\s*\(\s*" + LITERAL)
# What loads a library named by a literal: dlopen, QLibrary.
LOADS = re.compile(r"\b(?:dlopen\s*\(|QLibrary\s*(?:\w+\s*)?[({])\s*" + LITERAL)
# A program of Debian's folders named by its whole path.
PROGRAM_PATH = re.compile(r'"((?:/usr)?/s?bin/[A-Za-z0-9_.+-]+)"')
CODE = re.compile(r"\.(c|cc|cpp|cxx|h|hh|hpp|hxx)$")
# The scripts' Python and Perl: a heredoc given to the interpreter, and the
# words after its name (interpreter_options).
PY_HEREDOC = re.compile(r"python3?\b[^\n]*?<<-?\s*(['\"]?)(\w+)\1[^\n]*\n(.*?)\n\s*\2[ \t]*$", re.S | re.M)
# An interpreter a script starts: a word of its code that names it.
INTERPRETER = re.compile(r"(?:.*/)?(python3?|perl)")
PL_USE = re.compile(r"^[ \t]*(?:use|require)\s+([A-Za-z_][\w:]*)", re.M)


def program_path(name):
    """The file of a program named by its path or, bare, in Debian's
    folders; None when there is none."""
    if os.path.isabs(name):
        return name if os.path.exists(name) else None
    for d in PROGRAM_FOLDERS:
        path = os.path.join(d, name)
        if os.path.isfile(path) and os.access(path, os.X_OK):
            return path
    return None


def library_path(name):
    if os.path.isabs(name):
        return name if os.path.exists(name) else None
    for d in LIBRARY_FOLDERS:
        if os.path.exists(os.path.join(d, name)):
            return os.path.join(d, name)
    return None


def tree_files():
    """The tree's files, build trees and Git's folder left out."""
    for root, dirs, names in os.walk("."):
        dirs[:] = sorted(d for d in dirs if d != ".git" and not build_tree(os.path.join(root, d)))
        for f in sorted(names):
            yield os.path.normpath(os.path.join(root, f))


def line_of(text, at):
    return text.count("\n", 0, at) + 1


def python_imports(code, first_line):
    """The top modules a Python text imports (relative imports left out):
    (line, module)."""
    try:
        tree = ast.parse(code)
    except SyntaxError:
        return
    for node in ast.walk(tree):
        if isinstance(node, ast.Import):
            for a in node.names:
                yield first_line + node.lineno - 1, a.name.split(".")[0]
        elif isinstance(node, ast.ImportFrom) and node.module and not node.level:
            yield first_line + node.lineno - 1, node.module.split(".")[0]


def interpreter_options(interpreter, words):
    """What a script gives Python or Perl on its command line, the words
    after the interpreter's name (shellwords.words): ("code", text) for
    Python's -c and Perl's -e and -E, ("module", name) for Python's -m and
    Perl's -M and -m; up to the first word that is no option (a script) or
    the command's end."""
    # The options whose value may be the next word.
    takes = "eEmMI" if interpreter == "perl" else "cmWX"
    out = []
    words = iter(words)
    word = next(words, shellwords.END)
    while word.startswith("-") and word not in ("-", "--"):
        option, value = word[1:2], word[2:]
        if interpreter == "perl" and option not in takes:
            # Perl's switches cluster: -ne, -lane, -wMstrict.
            at = next((i for i, c in enumerate(word[1:], 1) if c in "eEmM"), None)
            if at is not None:
                option, value = word[at], word[at + 1:]
        if option in takes and not value:
            value = next(words, "")
        if option in "cEe" and option in takes:
            out.append(("code", value))
            if interpreter != "perl":
                break
        elif option in "mM":
            name = re.match(r"-?([A-Za-z_][\w:.]*)", value)
            if name:
                out.append(("module", name.group(1)))
            if interpreter != "perl":
                break
        word = next(words, shellwords.END)
    return out


def run_time_uses():
    """What the tree uses of the system when it runs, beside the build:
    the programs the code starts and the libraries it loads by a name
    written in it, each script's interpreter and the Python and Perl
    modules the scripts import. (place, what it does, path or None)."""
    tree = os.path.realpath(".")
    python, perl = [], []
    for path in tree_files():
        try:
            with open(path, errors="replace") as fh:
                text = fh.read(400000)
        except OSError:
            continue
        if CODE.search(path):
            for pattern, what, find in ((STARTS, "the code starts", program_path),
                                        (LOADS, "the code loads", library_path)):
                for m in pattern.finditer(text):
                    name = m.group(1)
                    if re.fullmatch(r"[A-Za-z0-9_.+-]+|/[^\s]+", name):
                        yield f"{path}:{line_of(text, m.start(1))}", f"{what} {name}", find(name)
            for m in PROGRAM_PATH.finditer(text):
                yield f"{path}:{line_of(text, m.start(1))}", f"the code starts {m.group(1)}", program_path(m.group(1))
            continue
        first = text.split("\n", 1)[0]
        shebang = re.match(r"#!\s*(\S+)(?:\s+(\S+))?", first)
        if shebang:
            program = shebang.group(2) if os.path.basename(shebang.group(1)) == "env" and shebang.group(2) \
                else shebang.group(1)
            yield f"{path}:1", f"the script runs {program}", program_path(program)
            if os.path.basename(shebang.group(1)) == "env":
                yield f"{path}:1", "the script runs /usr/bin/env", program_path("/usr/bin/env")
        interpreter = os.path.basename(shebang.group(2) or shebang.group(1)) if shebang else ""
        if path.endswith(".py") or interpreter.startswith("python"):
            python += [(path, line, m) for line, m in python_imports(text, 1)]
        elif path.endswith(".pl") or interpreter == "perl":
            perl += [(path, line_of(text, m.start(1)), m.group(1)) for m in PL_USE.finditer(text)]
        elif path.endswith(".sh") or interpreter in ("sh", "bash", "dash"):
            for m in PY_HEREDOC.finditer(text):
                python += [(path, line, mod) for line, mod in python_imports(m.group(3), line_of(text, m.start(3)))]
            code = shellwords.placed(text)
            for at, (word, offset) in enumerate(code):
                m = INTERPRETER.fullmatch(word)
                if not m:
                    continue
                line = line_of(text, offset)
                for kind, what in interpreter_options(m.group(1), [w for w, _ in code[at + 1:at + 40]]):
                    if kind == "module" and m.group(1) == "perl":
                        perl.append((path, line, what))
                    elif kind == "module":
                        python.append((path, line, what.split(".")[0]))
                    elif m.group(1) == "perl":
                        perl += [(path, line, u.group(1)) for u in PL_USE.finditer(what)]
                    else:
                        python += [(path, line, mod) for _, mod in python_imports(what, 1)]
    # Python's modules as Debian's interpreter finds them (this check runs
    # on it, as the scripts do): built into it, of the tree, or a file.
    for path, line, module in python:
        if module in sys.builtin_module_names or os.path.exists(os.path.join(os.path.dirname(path), module + ".py")) \
                or os.path.isdir(os.path.join(os.path.dirname(path), module)):
            continue
        try:
            spec = importlib.util.find_spec(module)
        except (ImportError, ValueError):
            spec = None
        origin = spec and (spec.origin if spec.origin not in (None, "namespace") else
                           next(iter(spec.submodule_search_locations or []), None))
        if origin in ("built-in", "frozen") or (origin and os.path.realpath(origin).startswith(tree + os.sep)):
            continue
        yield f"{path}:{line}", f"the script imports {module}", origin
    # Perl's modules as Debian's Perl finds them.
    names = sorted({m for _, _, m in perl if not re.fullmatch(r"v?[\d._]+", m)})
    found = {}
    if names:
        out = subprocess.run(["/usr/bin/perl", "-e", 'for my $m (@ARGV) { (my $f = "$m.pm") =~ s{::}{/}g; '
                              'my $p = eval { local $SIG{__WARN__} = sub {}; require $f; $INC{$f} }; '
                              'print "$m\\t", ($p // ""), "\\n" }', *names], capture_output=True, text=True).stdout
        for line in out.splitlines():
            m, _, p = line.partition("\t")
            found[m] = p or None
    for path, line, module in perl:
        if module in found:
            yield f"{path}:{line}", f"the script imports {module}", found[module]


def after_build(build):
    debian = Debian()
    allowed = debian.closure(to_install) | debian.essential
    used, said = set(), set()
    for place, what, path in itertools.chain(used_files(build), run_time_uses()):
        package = debian.package_of(path) if path and os.path.isabs(path) else None
        # What was used, with the file found for it.
        if path and what.startswith("the build "):
            shown = f"{what} {path}"
        elif path and not what.endswith(" " + path):
            shown = f"{what} ({path})"
        else:
            shown = what
        if package is None:
            key = ("none", shown)
            if key not in said:
                said.add(key)
                report(f"{place}: {shown}, which no installed Debian package holds")
            continue
        used.add(package)
        if package not in allowed and ("pkg", package) not in said:
            said.add(("pkg", package))
            report(f"{place}: {shown}, of the Debian package {package}, which scripts/install-deps.sh "
                   "does not install (nor a package it installs depends on)")
    # Each Debian package of the table is used: it holds something the
    # build used, a program the tree runs (named in its scripts, sources or
    # tests) or a font it names; or, holding none of these kinds of files
    # (a package that stands for others), it depends on one that is used.
    text = tree_text()
    words = {w.rstrip(".") for w in re.findall(r"[\w.+-]+", text)}
    files = {}
    for f, o in debian.owner.items():
        files.setdefault(o, []).append(f)

    def serves(p, depth=0):
        if p in used or p in words:
            # Used by the build, or a program of its own name the tree runs.
            return True
        working = False
        for f in files.get(p, []):
            if re.match(r"/(usr/)?(s?bin|lib|lib64|libexec|include)/|/usr/share/fonts/", f) and not os.path.isdir(f):
                working = True
            if re.search(r"/s?bin/[^/]+$", f) and os.path.basename(f) in words:
                return True
            font = re.match(r"/usr/share/fonts/.*/([A-Za-z]+)[^/]*\.(ttf|otf|pfb)$", f)
            if font and re.sub(r"[^a-z]", "", font.group(1).lower()) in text_letters(text):
                return True
        return not working and depth < 3 and any(serves(a, depth + 1) for g in debian.depends.get(p, []) for a in g)

    # One that another package of the table brings anyway installs nothing
    # more.
    for number, what, names, packages in rows:
        for p in packages:
            if p in debian.depends and not serves(p) and p not in debian.closure(set(to_install) - {p}):
                report(f"README.md:{number}: the dependency table names the Debian package {p}, which nothing "
                       "the build or the tree uses comes from")


def tree_text():
    """The text of the tree's code, scripts and tests, where the programs it
    runs are named: the README, docs/ and install-deps.sh's lists left out."""
    parts = []
    for root, dirs, names in os.walk("."):
        dirs[:] = sorted(d for d in dirs if d not in (".git", "docs") and not build_tree(os.path.join(root, d)))
        for f in sorted(names):
            path = os.path.normpath(os.path.join(root, f))
            if path == "README.md":
                continue
            try:
                with open(path, errors="replace") as fh:
                    t = fh.read(400000)
            except OSError:
                continue
            if path == os.path.join("scripts", "install-deps.sh"):
                t = PACKAGE_LISTS.sub("", t)
            parts.append(t)
    return "\n".join(parts)


_letters = {}


def text_letters(text):
    if "t" not in _letters:
        _letters["t"] = re.sub(r"[^a-z]", "", text.lower())
    return _letters["t"]


if BUILD:
    after_build(BUILD)
else:
    before_build()

if found:
    print("dependency check: the build, the README and scripts/install-deps.sh disagree (see above)", file=sys.stderr)
    sys.exit(1)
if BUILD:
    print("dependency check: every file of the system the build used comes from a package scripts/install-deps.sh "
          "installs, and every package of the README is used")
else:
    print("dependency check: every package the build asks for is in the README, and every package of the README is "
          "installed by scripts/install-deps.sh and no other")
PY
