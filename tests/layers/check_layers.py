#!/usr/bin/env python3
"""Checks that every library links and every file includes only what its
layer may.

Usage: check_layers.py SOURCE_ROOT DECLARED_FILE BUILT_FILE

DECLARED_FILE (allowed_links.txt beside this script) declares each library
and program with its folder and the targets it may link; BUILT_FILE (written
by tests/layers/CMakeLists.txt) is what the build links. A link the build
makes that is not declared is a fault, so an upward target_link_libraries
fails as well as an upward include. A folder may include the headers of its
own folder and of the folders it may link, directly or through the libraries
they link; Qt headers only when it links Qt, GL and X headers only
when it links GL or X. The core folders link neither. Every folder of the program's
sources belongs to a declared library. The include directories refuse most
wrong includes already; this also catches headers found on the system paths
(<GL/gl.h>) and paths that climb out of a folder. Prints one line per fault
and exits 1 when there is any.
"""

import os
import re
import sys

# The Qt-free, GL-free core both programs can build on.
CORE_FOLDERS = ("common", "cost", "calc/plan", "calc/variants", "calc/batch", "town/model", "town/check",
                "town/plan", "town/export", "town/setup", "town/propose", "viewer/picture")
# Folders that hold no library of the programs.
OUTSIDE_FOLDERS = ("tests", "bench", "tools", "debian", "cmake", "assets", "data", "scripts")

# The forms the calculator opens with know no side window: they offer the
# side windows' items (side_window_items.h) and the application opens them.
FORMS_WITHOUT_SIDE_WINDOWS = ("calc/forms/input_form", "calc/forms/results_form")
SIDE_WINDOW_HEADERS = ("routes_form.h", "variants_form.h")

QT_HEADER = re.compile(r"^(Q[A-Za-z]|Qt[A-Za-z]*/)")
GL_HEADER = re.compile(r"^(GL|EGL|KHR|GLES\d*|X11)/")
QT_TARGET = re.compile(r"^Qt\d*::")
GL_TARGET = re.compile(r"^(OpenGL|GLUT|X11)::")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".c", ".cpp", ".h", ".hpp")


def read_layers(path):
    """folder -> set of linked target names; target -> folder."""
    links, folder_of = {}, {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            target, folder, linked = line.split("\t")
            folder_of[target] = folder
            links.setdefault(folder, set()).update(x for x in linked.split(",") if x)
    return links, folder_of


def closure(folder, links, folder_of):
    """The folders and the outside targets that `folder` reaches."""
    folders, outside, todo = {folder}, set(), [folder]
    while todo:
        for target in links.get(todo.pop(), ()):
            if target in folder_of:
                if folder_of[target] not in folders:
                    folders.add(folder_of[target])
                    todo.append(folder_of[target])
            else:
                outside.add(target)
    return folders, outside


def files_of(root, folder):
    here = os.path.join(root, folder)
    for name in sorted(os.listdir(here)):
        if name.endswith(SOURCE_SUFFIXES) and os.path.isfile(os.path.join(here, name)):
            yield os.path.join(folder, name)


def read_targets(path):
    """target -> (folder, set of linked targets)."""
    targets = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line:
                target, folder, linked = line.split("\t")
                targets[target] = (folder, {x for x in linked.split(",") if x})
    return targets


def link_faults(declared_path, built_path):
    """Links the build makes that the declared layers do not allow."""
    declared, built = read_targets(declared_path), read_targets(built_path)
    faults = []
    for target, (folder, linked) in sorted(built.items()):
        if target not in declared:
            faults.append(f"{target} ({folder}): a library that allowed_links.txt does not declare")
            continue
        for link in sorted(linked - declared[target][1]):
            faults.append(f"{target} ({folder}) links {link}, which its layer may not")
    return faults


def source_folder_faults(root, links):
    """Folders with sources that belong to no declared library."""
    faults = []
    for here, subfolders, names in os.walk(root):
        folder = os.path.relpath(here, root)
        top = folder.split(os.sep)[0]
        if folder == ".":
            continue
        if top.startswith(".") or top.startswith("build") or top in OUTSIDE_FOLDERS:
            subfolders[:] = []
            continue
        if folder != "." and folder not in links and any(n.endswith(SOURCE_SUFFIXES) for n in names):
            faults.append(f"{folder}: sources outside any declared library")
    return faults


def check(root, declared_path, built_path):
    links, folder_of = read_layers(declared_path)
    folders = sorted(links)
    # Which folders hold a header of a given name.
    holders = {}
    for folder in folders:
        for path in files_of(root, folder):
            holders.setdefault(os.path.basename(path), set()).add(folder)

    faults = link_faults(declared_path, built_path) + source_folder_faults(root, links)
    for folder in CORE_FOLDERS:
        if folder not in links:
            faults.append(f"{folder}: core folder has no library")
            continue
        _, outside = closure(folder, links, folder_of)
        for target in sorted(outside):
            if QT_TARGET.match(target) or GL_TARGET.match(target):
                faults.append(f"{folder}: core library links {target}")

    for folder in folders:
        reach, outside = closure(folder, links, folder_of)
        links_qt = any(QT_TARGET.match(t) for t in outside)
        links_gl = any(GL_TARGET.match(t) for t in outside)
        core = folder in CORE_FOLDERS
        for path in files_of(root, folder):
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                lines = f.readlines()
            for number, line in enumerate(lines, 1):
                found = INCLUDE.match(line)
                if not found:
                    continue
                kind, name = found.groups()
                where = f"{path}:{number}"
                if QT_HEADER.match(name) and (core or not links_qt):
                    faults.append(f"{where}: includes Qt header <{name}> in {folder}, which links no Qt")
                if GL_HEADER.match(name) and (core or not links_gl):
                    faults.append(f"{where}: includes GL header <{name}> in {folder}, which links no GL")
                if kind != '"':
                    continue
                if (os.path.splitext(path)[0] in FORMS_WITHOUT_SIDE_WINDOWS
                        and os.path.basename(name) in SIDE_WINDOW_HEADERS):
                    faults.append(f'{where}: includes "{name}" of a side window; the application'
                                  " opens the side windows (side_window_items.h)")
                    continue
                beside = os.path.normpath(os.path.join(folder, name))
                if os.path.isfile(os.path.join(root, beside)):
                    owner = os.path.dirname(beside)
                    if owner not in reach:
                        faults.append(f'{where}: includes "{name}" of {owner}, which {folder} does not link')
                    continue
                owners = holders.get(os.path.basename(name), set())
                if owners and not owners & reach:
                    faults.append(f'{where}: includes "{name}" of {", ".join(sorted(owners))},'
                                  f" which {folder} does not link")
    return faults


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    faults = check(sys.argv[1], sys.argv[2], sys.argv[3])
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
