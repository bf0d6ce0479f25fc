#!/usr/bin/env bash
# Every package the build asks for is named in the README's dependency
# table, every Debian package of that table is installed by
# scripts/install-deps.sh, and every package install-deps.sh installs is in
# that table, so that a person can install by hand what the scripts install.
#
# What the build asks for, read from every CMakeLists.txt and .cmake file as
# CMake reads them (commands in any case, quoted and bracket arguments,
# comments): find_package's package and its components (after COMPONENTS,
# OPTIONAL_COMPONENTS or REQUIRED); pkg_check_modules' and
# pkg_search_module's modules; what find_library, find_path, find_file and
# find_program look for; check_include_file's headers and
# check_library_exists' library; and a library linked by its bare name
# (target_link_libraries, link_libraries, the DEPS of the project's own
# functions) that is none of the build's targets.
#
# The README's table ("## Dependencies"): one row per package, its second
# column the names the build asks for (`Qt6` (Core, Widgets), `zint`,
# `zint.h`; empty for what only runs), its third the Debian packages. Names
# are matched whole and exactly: a component only in its package's
# parentheses.
#
# Lists every gap and fails when there is one.
# Usage: check-deps.sh [TREE]   (the source tree; this one by default)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
exec python3 - <<'PY'
import os
import re
import sys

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


def build_files():
    """Every CMakeLists.txt and .cmake file of the tree; build trees (a
    CMakeCache.txt in the folder) left out, wherever they stand."""
    for root, dirs, files in os.walk("."):
        dirs[:] = sorted(d for d in dirs if d != ".git" and not os.path.exists(os.path.join(root, d, "CMakeCache.txt")))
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


def is_option(word, words):
    return word in words or word.startswith("NO_")


def asks(files):
    """What the build asks for: (place, name, components)."""
    parsed = []
    for f in files:
        with open(f, errors="replace") as fh:
            parsed.append((f, commands(fh.read())))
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
    for m in re.finditer(r"PACKAGES\+?=\(([^)]*)\)", text):
        body = m.group(1)
        for w in re.finditer(r"#[^\n]*|\S+", body):
            if not w.group(0).startswith("#"):
                out.setdefault(w.group(0), text.count("\n", 0, m.start(1) + w.start()) + 1)
    return out


rows = readme_rows()
to_install = installed()
named = {}
for number, what, names, packages in rows:
    for name, components in names.items():
        named[name] = (components, packages)

# Each thing the build asks for: a row that names it, and each of its
# components in that name's parentheses.
for place, name, components in asks(build_files()):
    if name not in named:
        report(f"{place}: the build asks for {name}, which the README's dependency table does not name")
        continue
    for c in components:
        if c not in named[name][0]:
            report(f"{place}: the build asks for {name} {c}, which the README's row of {name} does not name")

# Each row gives Debian packages, each installed by install-deps.sh.
for number, what, names, packages in rows:
    if not packages:
        report(f'README.md:{number}: the dependency table\'s row "{what}" gives no Debian package')
    for p in packages:
        if p not in to_install:
            report(f"README.md:{number}: the dependency table names the Debian package {p}, "
                   "which scripts/install-deps.sh does not install")

# Each package install-deps.sh installs is in the table.
in_table = {p for row in rows for p in row[3]}
for p, line in sorted(to_install.items(), key=lambda x: x[1]):
    if p not in in_table:
        report(f"scripts/install-deps.sh:{line}: it installs {p}, which the README's dependency table does not name")

if found:
    print("dependency check: the build, the README and scripts/install-deps.sh disagree (see above)", file=sys.stderr)
    sys.exit(1)
print("dependency check: every package the build asks for is in the README, and every package of the README is "
      "installed by scripts/install-deps.sh and no other")
PY
