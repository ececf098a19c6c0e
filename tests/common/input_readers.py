#!/usr/bin/python3
"""The reader's table for inputs: every mode of both programs that reads a
file, against the inputs that no reader may hold or wait on.

Every row puts one hazard in place of one input file (town.fig, mars.dat or
the variants file): an endless device, a FIFO that no one will ever write,
a folder, a file far past the bound of its kind. Every column is one mode
that reads it. Each cell runs the mode as a process in a scratch folder
holding copies of the shipped town, and holds its outcome against the same
mode run with that file missing: the same exit status, the same lines and
the same files left, but for the line that says why the file is not read,
which names the file and the reason. A run that does not end before the
hang guard fails the cell (and is killed) instead of hanging the table.

Usage:
  input_readers.py --as root|user ROUTEMAP BUSCALC DATA_DIR [--row TEXT] [--column NAME]
--as user runs every program as nobody (setpriv) when the table runs as
root, in folders nobody owns; a table not run as root is a user already.
"""

import argparse
import concurrent.futures
import dataclasses
import os
import re
import shutil
import subprocess
import sys
import tempfile

NOBODY = 65534
# A hung run is stopped, never a measure of speed: a refusal takes no time.
HANG_GUARD_SECONDS = 30
# The file: far past every bound, sparse so that it costs no disk.
HUGE_BYTES = 1536 * 1024 * 1024

VARIANTS = "v.json"
# One variant with routes, so that the variants' run reads the town too.
VARIANTS_TEXT = '{"variants": [{"name": "a", "route-buses": "2,2,2,1,1,1"}]}\n'


@dataclasses.dataclass(frozen=True)
class Column:
    name: str
    program: str  # "routemap" or "buscalc"
    words: tuple
    reads: tuple  # the input files it reads


COLUMNS = [
    Column("routemap --export", "routemap", ("--export",), ("town.fig", "mars.dat")),
    Column("routemap --check", "routemap", ("--check",), ("town.fig", "mars.dat")),
    Column("routemap --shortest", "routemap", ("--shortest",), ("town.fig", "mars.dat")),
    Column("routemap --svg", "routemap", ("--svg", "map.svg"), ("town.fig", "mars.dat")),
    Column("routemap --picture", "routemap", ("--picture", "map.png"), ("town.fig", "mars.dat")),
    Column("buscalc --route-buses", "buscalc",
           ("--batch", "--route-buses", "2,2,2,1,1,1", "--json"), ("town.fig", "mars.dat")),
    Column("buscalc --variants", "buscalc", ("--batch", "--variants", VARIANTS, "--json"),
           ("town.fig", "mars.dat", VARIANTS)),
]


def town_line(name, reason):
    return f"cannot read {name}: {reason}"


# What a missing file says, and what each hazard says instead (a pattern).
def missing_line(name):
    if name == VARIANTS:
        return f"{name}: cannot be read: No such file or directory"
    return f"file not found {name}"


@dataclasses.dataclass(frozen=True)
class Hazard:
    name: str
    make: object  # make(path)
    said: object  # said(file name) -> the pattern of its line


def make_device(path):
    os.symlink("/dev/zero", path)


def make_fifo(path):
    os.mkfifo(path, 0o644)


def make_folder(path):
    os.mkdir(path)


def make_huge(path):
    with open(path, "wb") as file:
        file.truncate(HUGE_BYTES)


def not_regular(name):
    if name == VARIANTS:
        return re.escape(f"{name}: cannot be read: it is not a regular file")
    return re.escape(town_line(name, "it is not a regular file"))


def folder_said(name):
    if name == VARIANTS:
        return re.escape(f"{name}: cannot be read: Is a directory")
    # The viewer has always said a folder is no file of its own.
    return re.escape(missing_line(name))


def huge_said(name):
    if name == VARIANTS:
        return re.escape(f"{name}: larger than ") + r"\d+ bytes"
    return (re.escape(f"cannot read {name}: it is larger than ") +
            r"\d+ bytes, more than a town file holds")


HAZARDS = [
    Hazard("an endless device (a link to /dev/zero)", make_device, not_regular),
    Hazard("a FIFO with no writer", make_fifo, not_regular),
    Hazard("a folder", make_folder, folder_said),
    Hazard("a file of 1.5 GiB", make_huge, huge_said),
]


@dataclasses.dataclass(frozen=True)
class Row:
    hazard: Hazard
    file: str

    @property
    def name(self):
        return f"{self.file} is {self.hazard.name}"


ROWS = [Row(hazard, name) for name in ("town.fig", "mars.dat", VARIANTS) for hazard in HAZARDS]


@dataclasses.dataclass
class Outcome:
    status: int
    text: str  # standard output, then standard error
    names: list
    hung: bool


@dataclasses.dataclass
class Setting:
    programs: dict
    data: str
    wrap: tuple
    uid: int
    scratch: str


def prepare(setting, folder, missing=None, row=None):
    """A folder with the shipped town and the variants file, the user's."""
    os.makedirs(folder)
    for name in ("town.fig", "mars.dat"):
        shutil.copy(os.path.join(setting.data, name), os.path.join(folder, name))
    with open(os.path.join(folder, VARIANTS), "w", encoding="utf-8") as file:
        file.write(VARIANTS_TEXT)
    for name in (missing, row.file if row else None):
        if name:
            os.remove(os.path.join(folder, name))
    if row:
        row.hazard.make(os.path.join(folder, row.file))
    for path in [folder] + [os.path.join(folder, n) for n in os.listdir(folder)]:
        os.lchown(path, setting.uid, setting.uid)


def run(setting, column, folder):
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    env.update(QT_QPA_PLATFORM="offscreen", LP_NUM_THREADS="0", HOME=setting.scratch)
    command = [*setting.wrap, setting.programs[column.program], *column.words]
    process = subprocess.Popen(command, cwd=folder, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        out, err = process.communicate(timeout=HANG_GUARD_SECONDS)
        hung = False
    except subprocess.TimeoutExpired:
        process.kill()
        out, err = process.communicate()
        hung = True
    text = (out + err).decode("utf-8", "replace")
    return Outcome(process.returncode, text, sorted(os.listdir(folder)), hung)


def check_cell(setting, row, column, reference):
    """The problems of one cell; none when it passes."""
    folder = os.path.join(setting.scratch, "cells", f"{ROWS.index(row):02d}-{column.name}")
    prepare(setting, folder, row=row)
    outcome = run(setting, column, folder)
    shutil.rmtree(folder, ignore_errors=True)
    if outcome.hung:
        return [f"still running after {HANG_GUARD_SECONDS} s: stopped"]
    problems = []
    if outcome.status != reference.status:
        problems.append(f"status {outcome.status}, not {reference.status} as for a missing file")
    # A mode that does without the file (--shortest without the routes)
    # says nothing of it either.
    before, missing, after = reference.text.partition(missing_line(row.file))
    said = row.hazard.said(row.file) if missing else ""
    pattern = re.escape(before) + said + re.escape(after)
    if not re.fullmatch(pattern, outcome.text, re.DOTALL):
        problems.append(f"said {outcome.text!r}, not as for a missing file"
                        + (f" with the line /{said}/" if said else ""))
    # The row's own file stays as it was made.
    names = sorted(set(reference.names) | {row.file})
    if outcome.names != names:
        problems.append(f"left {outcome.names}, not {names}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--as", dest="identity", choices=("root", "user"), required=True)
    for name in ("routemap", "buscalc", "data"):
        parser.add_argument(name)
    parser.add_argument("--row", help="only the rows whose name holds this text")
    parser.add_argument("--column", action="append", help="only this column (repeatable)")
    parser.add_argument("--workers", type=int, default=2)
    args = parser.parse_args()
    root = os.geteuid() == 0
    if args.identity == "root" and not root:
        print("input readers: skipped, the root rows need root")
        return 77

    scratch = tempfile.mkdtemp(prefix="input-readers-", dir="/tmp")
    os.chmod(scratch, 0o755)
    programs = {name: os.path.abspath(getattr(args, name)) for name in ("routemap", "buscalc")}
    as_nobody = args.identity == "user" and root
    if as_nobody:
        # The build may lie where only root may enter: nobody runs copies.
        for name, path in programs.items():
            copy = os.path.join(scratch, os.path.basename(path))
            shutil.copy(path, copy)
            os.chmod(copy, 0o755)
            programs[name] = copy
    setting = Setting(programs, os.path.abspath(args.data),
                      ("setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
                       "--") if as_nobody else (),
                      NOBODY if as_nobody else os.geteuid(), scratch)
    columns = [c for c in COLUMNS if not args.column or c.name in args.column]
    rows = [r for r in ROWS if not args.row or args.row in r.name]
    failed = passed = 0
    try:
        # The same mode with the file missing: what every cell is held to.
        references = {}
        for column in columns:
            for name in column.reads:
                folder = os.path.join(scratch, "missing", f"{column.name}-{name}")
                prepare(setting, folder, missing=name)
                references[column.name, name] = run(setting, column, folder)
                said = references[column.name, name].text.count(missing_line(name))
                if said > 1:
                    print(f"FAIL {column.name} without {name}: says "
                          f"{missing_line(name)!r} {said} times")
                    failed += 1
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.workers) as pool:
            cells = {pool.submit(check_cell, setting, row, column,
                                 references[column.name, row.file]): (row, column)
                     for row in rows for column in columns if row.file in column.reads}
            for future in concurrent.futures.as_completed(cells):
                row, column = cells[future]
                problems = future.result()
                verdict = "FAIL" if problems else "pass"
                line = f"{verdict} as {args.identity}: {row.name} | {column.name}"
                print(line + (": " + "; ".join(problems) if problems else ""), flush=True)
                failed += bool(problems)
                passed += not problems
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
