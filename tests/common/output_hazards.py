#!/usr/bin/python3
"""The hazard table of the programs' output files, run from outside.

Every row is a hazard that a file writer meets in the wild (a link onto an
input, a device, a protected folder, a full disk, SIGTERM, a failing close,
...); every column is one writer of the two programs (or the route
planner's save, the variants window's save). Each cell runs the writer as a process in a scratch folder
of its own, holding copies of the shipped town.fig and mars.dat, and then
checks the exit status, the one line that names the file (on standard
error, or on standard output, the viewer's channel), the fate of every file
the row names and that nothing else in the scratch folder changed or
appeared. A row that cannot be put to a column is marked "n/a" with the
reason. Failures name row and column; the table goes on and ends with the
line "N passed, N failed".

A new writer gets the whole table by one more entry in COLUMNS.

Usage (as root; as a user it exits 77, the skip status of ctest):
  output_hazards.py --as root|user ROUTEMAP BUSCALC SAVE_ROUTES SAVE_VARIANTS FAIL_CLOSE_SO DATA_DIR
                    [--row TEXT] [--column NAME] [--workers N] [--keep]
--as user runs every program as nobody (setpriv) in folders nobody owns;
a row may give nobody a supplementary group, and files and folders of
other owners. Rows with access lists and attributes need setfacl and
setfattr (Debian's acl and attr) and a file system under /tmp that holds
them.
--row and --column pick cells; --keep leaves each cell's folder in /tmp.
"""

import argparse
import concurrent.futures
import dataclasses
import hashlib
import io
import json
import os
import re
import resource
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time
import zipfile
from typing import Callable, Optional

SKIPPED = 77
NOBODY = 65534
STRANGER = 1234  # an owner neither root nor the user: it must survive a rewrite
PROJECT = 1235  # a group of STRANGER's that the user joins in the shared-folder rows
OLD_TEXT = b"OLD contents, never a valid output\n"
PAGE = 4096
RUN_LIMIT_SECONDS = 120  # a hung run is stopped, never a measure of speed
PATH_MAX = 4096  # the kernel's, with the closing NUL


# --- What a written file must hold: complete, not cut short. ---------------


def complete_lengths(data):
    if not data.endswith(b"\n"):
        return "does not end with a newline"
    lines = data.decode("ascii", "replace").splitlines()
    if len(lines) != 6:
        return f"{len(lines)} lines, not the six route lengths"
    for index, line in enumerate(lines):
        if not re.fullmatch(rf"length of {index} = \d+\.\d+", line):
            return f"line {index + 1} is {line!r}"
    return None


def complete_matrix(data):
    if not data.endswith(b"\n"):
        return "does not end with a newline"
    lines = data.decode("ascii", "replace").splitlines()
    header = next((i for i, line in enumerate(lines) if line.startswith(";")), None)
    if header is None:
        return "no header line"
    nodes = lines[header].split(";")[1:]
    if nodes != [str(n) for n in range(len(nodes))] or not nodes:
        return "the header does not number the nodes"
    rows = lines[header + 1 :]
    if len(rows) != len(nodes):
        return f"{len(rows)} rows for {len(nodes)} nodes"
    for index, row in enumerate(rows):
        if not row.startswith(f"{index};") or row.count(";") < len(nodes):
            return f"row {index} is cut short"
    return None


def complete_png(data):
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        return "no PNG signature"
    if not data.endswith(b"IEND\xaeB`\x82"):
        return "does not end with the IEND chunk"
    return None


def complete_svg(data):
    if not (data.startswith(b"<?xml") or data.startswith(b"<svg")):
        return "does not begin as SVG"
    if not data.rstrip().endswith(b"</svg>"):
        return "does not end with </svg>"
    return None


def complete_pdf(data):
    if not data.startswith(b"%PDF-"):
        return "no PDF header"
    if not data.rstrip().endswith(b"%%EOF"):
        return "does not end with %%EOF"
    return None


def complete_xlsx(data):
    try:
        with zipfile.ZipFile(io.BytesIO(data)) as book:
            broken = book.testzip()
            names = book.namelist()
    except (zipfile.BadZipFile, OSError, EOFError) as error:
        return f"not a whole ZIP archive ({error})"
    if broken is not None:
        return f"member {broken} is damaged"
    if "[Content_Types].xml" not in names:
        return "no [Content_Types].xml"
    return None


def complete_routes(data):
    if not data.endswith(b"\n"):
        return "does not end with a newline"
    lines = data.decode("ascii", "replace").splitlines()
    if len(lines) != 6:
        return f"{len(lines)} lines, not six routes"
    for index, line in enumerate(lines):
        words = line.split()
        if not words or not all(w.isdigit() for w in words) or int(words[0]) != len(words) - 1:
            return f"route line {index + 1} is {line!r}"
    return None


def complete_variants(data):
    try:
        variants = json.loads(data.decode("utf-8"))["variants"]
    except (ValueError, KeyError, TypeError) as error:
        return f"not a whole variants file ({error})"
    if len(variants) != 2:
        return f"{len(variants)} variants, not two"
    return None


COMPLETE = {
    "len": complete_lengths,
    "mat": complete_matrix,
    "png": complete_png,
    "svg": complete_svg,
    "pdf": complete_pdf,
    "xlsx": complete_xlsx,
    "routes": complete_routes,
    "variants": complete_variants,
}
KIND_OF_NAME = {"len.txt": "len", "mat.csv": "mat"}
KIND_OF_SUFFIX = {".png": "png", ".svg": "svg", ".pdf": "pdf", ".xlsx": "xlsx"}


def kind_of(name):
    if name in KIND_OF_NAME:
        return KIND_OF_NAME[name]
    return KIND_OF_SUFFIX[os.path.splitext(name)[1]]


# --- The writers. -----------------------------------------------------------

ROUTE_BUSES = ["--batch", "--route-buses", "2,2,2,1,1,1"]
# Stops on road ends of the shipped town that routes can serve.
PROPOSAL_STOPS = b"node;students\n12;30\n20;25\n"


@dataclasses.dataclass(frozen=True)
class Column:
    name: str
    program: str  # routemap, buscalc, save_routes or save_variants
    words: Callable[[str], list]  # the command's words for a target name
    kind: str  # what the target holds (COMPLETE)
    fixed: Optional[str] = None  # the target's fixed name, else given on the command line
    suffix: str = ""  # the ending a given name must have
    any_name: bool = False  # a given name need not end in the suffix
    refusal: int = 2  # exit status of a name refused before the run
    others: tuple = ()  # the run's other outputs (fixed names)
    inputs: tuple = ("town.fig", "mars.dat")
    # A run that also writes a second named output: words for (target, other).
    pair: Optional[Callable[[str, str], list]] = None
    pair_suffix: str = ""
    # The same writer made to write for a while (SIGTERM row).
    long_words: Optional[Callable[[str], list]] = None
    fsize_limit: int = 512  # RLIMIT_FSIZE smaller than the run's largest output
    # The same writer made to write a piece of 64 KiB or more in one go.
    large_words: Optional[Callable[[str], list]] = None
    prints: str = ""  # what a done run prints on standard output: "report", "line"
    room: int = 0  # bytes left on the full file system, fewer than the target needs

    @property
    def ext(self):
        return os.path.splitext(self.fixed)[1] if self.fixed else self.suffix


COLUMNS = [
    Column("len", "routemap", lambda n: ["--export"], "len", fixed="len.txt", refusal=1,
           others=("mat.csv",), prints="line"),
    Column("mat", "routemap", lambda n: ["--export"], "mat", fixed="mat.csv", refusal=1,
           others=("len.txt",), room=2 * PAGE, prints="line"),
    Column("png", "routemap", lambda n: ["--picture", n, "--size", "64x48"], "png",
           suffix=".png", others=("len.txt", "mat.csv"),
           long_words=lambda n: ["--picture", n, "--size", "4096x4096"]),
    Column("svg", "routemap", lambda n: ["--svg", n], "svg", suffix=".svg",
           others=("len.txt", "mat.csv"), room=PAGE),
    Column("pdf", "buscalc", lambda n: ROUTE_BUSES + ["--report", n], "pdf", suffix=".pdf",
           pair=lambda n, o: ROUTE_BUSES + ["--report", n, "--xlsx", o], pair_suffix=".xlsx",
           long_words=lambda n: ROUTE_BUSES + ["--sweep", "students=1..1000", "--report", n],
           room=2 * PAGE, prints="report"),
    Column("xlsx", "buscalc", lambda n: ROUTE_BUSES + ["--xlsx", n], "xlsx", suffix=".xlsx",
           pair=lambda n, o: ROUTE_BUSES + ["--xlsx", n, "--report", o], pair_suffix=".pdf",
           long_words=lambda n: ROUTE_BUSES + ["--sweep", "students=1..100000", "--xlsx", n],
           room=PAGE, prints="report"),
    Column("routes", "save_routes", lambda n: [n], "routes", suffix=".dat", any_name=True,
           refusal=1, inputs=("town.fig",), fsize_limit=16),
    Column("proposal", "routemap", lambda n: ["--propose", "stops.csv", "--write"], "routes",
           fixed="mars.dat", refusal=1, inputs=("town.fig", "stops.csv"), fsize_limit=16),
    Column("variants", "save_variants", lambda n: [n], "variants", suffix=".json",
           any_name=True, refusal=1, fsize_limit=16, large_words=lambda n: [n, "--large"]),
]


# --- One cell: a scratch folder, a row's preparation, the run. --------------


class NotApplicable(Exception):
    """The row cannot be put to this column; the reason is the message."""


@dataclasses.dataclass(frozen=True)
class Identity:
    name: str
    uid: int
    gid: int
    wrap: tuple  # words before the program


IDENTITIES = {
    "root": Identity("root", 0, 0, ()),
    "user": Identity("user", NOBODY, NOBODY,
                     ("setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", "--")),
}


@dataclasses.dataclass
class Setting:
    """What every cell of one table run shares."""

    identity: Identity
    programs: dict
    shim: str
    data: str
    home: str
    runtime: str
    inside: bool = False  # this process is the private mount namespace of one cell
    keep: bool = False  # leave each cell's folder for a look


class Cell:
    """A scratch folder for one row and column: ROOT/work is the working
    folder. Paths given to the helpers are relative to work."""

    def __init__(self, setting, column, root):
        self.setting = setting
        self.column = column
        self.root = root
        self.work = os.path.join(root, "work")
        self.name = column.fixed or "t" + column.suffix  # what the command names
        self.ext = column.ext
        self.pair_name = None  # the second named output, when the row uses one
        self.aimed = None  # where aim() ended the target
        self.leftover = None  # a temporary file a crashed run left
        self.long = False
        self.umask = 0o022
        self.fsize = None
        self.preload = None  # the shim's variable that names the folder it fails under
        self.fifo = None
        self.groups = ()  # the ordinary user's supplementary groups
        self.closed = ()  # standard descriptors closed for the run
        self.extra_words = []  # words after the column's own
        self.large = False
        self.pipe = None  # (read, write) ends of a pipe the run inherits and a thread drains
        self.stdout = None  # a descriptor the run has as standard output, else a pipe read here
        self.attributes = []  # (path, chattr flag) set once the owners are
        self.foreign = set()  # paths whose owner the row set
        self.also_blamed = set()  # names besides the target's that a failure may name
        os.makedirs(self.work)
        for name in ("town.fig", "mars.dat"):
            if name == column.fixed:
                continue  # the target: each row makes it as it needs
            shutil.copyfile(os.path.join(setting.data, name), os.path.join(self.work, name))
            os.chmod(os.path.join(self.work, name), 0o644)
        if "stops.csv" in column.inputs:
            self.write("stops.csv", text=PROPOSAL_STOPS)

    # Paths.
    def path(self, p):
        return os.path.normpath(os.path.join(self.work, p.format(ext=self.ext)))

    def key(self, p):
        return os.path.relpath(self.path(p), self.root)

    # Preparation helpers.
    def write(self, p, mode=0o644, text=OLD_TEXT):
        with open(self.path(p), "wb") as f:
            f.write(text)
        os.chmod(self.path(p), mode)

    def link(self, p, target):
        os.symlink(target.format(ext=self.ext), self.path(p))

    def mkdir(self, p, mode=0o755):
        os.makedirs(self.path(p), exist_ok=True)
        os.chmod(self.path(p), mode)

    def aim(self, p):
        """The target ends at `p`: named so where the column takes a name,
        else through a link from the fixed name."""
        p = p.format(ext=self.ext)
        if self.column.fixed:
            self.link(self.column.fixed, p)
        else:
            self.name = p
        self.also_blamed.update({p, os.path.basename(p)})
        self.aimed = p

    def other_outputs(self):
        """The run's other outputs; a column without any gets a second
        named output, or the row does not apply."""
        if self.column.others:
            return list(self.column.others)
        if self.column.pair:
            self.pair_name = "o" + self.column.pair_suffix
            return [self.pair_name]
        raise NotApplicable("writes one file only")

    def outputs_besides(self):
        return list(self.column.others) + ([self.pair_name] if self.pair_name else [])

    def old_others(self):
        for name in self.outputs_besides():
            self.write(name)

    def blame_any_output(self):
        self.also_blamed.update(self.outputs_besides())

    @property
    def blame(self):
        return {self.name, os.path.basename(self.name)} | self.also_blamed

    # The run.
    def command(self):
        column = self.column
        if self.long and column.long_words:
            words = column.long_words(self.name)
        elif self.large:
            words = column.large_words(self.name)
        elif self.pair_name:
            words = column.pair(self.name, self.pair_name)
        else:
            words = column.words(self.name)
        wrap = list(self.setting.identity.wrap)
        if self.groups and "--clear-groups" in wrap:
            wrap[wrap.index("--clear-groups")] = "--groups=" + ",".join(map(str, self.groups))
        return [*wrap, self.setting.programs[column.program], *words, *self.extra_words]

    def environment(self):
        env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                     "XDG_DATA_HOME", "LD_PRELOAD", "FAIL_CLOSE_UNDER", "FAIL_FSYNC_UNDER"):
            env.pop(name, None)
        env.update(QT_QPA_PLATFORM="offscreen", LP_NUM_THREADS="0",
                   HOME=self.setting.home, XDG_RUNTIME_DIR=self.setting.runtime)
        if self.preload:
            env["LD_PRELOAD"] = self.setting.shim
            env[self.preload] = os.path.realpath(self.root)
            # The shim comes before the sanitizer runtime, on purpose.
            asan = [o for o in env.get("ASAN_OPTIONS", "").split(":") if o]
            env["ASAN_OPTIONS"] = ":".join(asan + ["verify_asan_link_order=0"])
        return env

    def hand_over(self):
        """As the ordinary user, the user owns everything the row made
        except what the row gave an owner of its own."""
        identity = self.setting.identity
        if identity.uid == 0:
            return
        for folder, dirs, files in os.walk(self.root):
            for p in [folder] + [os.path.join(folder, n) for n in dirs + files]:
                if os.path.relpath(p, self.root) not in self.foreign:
                    os.lchown(p, identity.uid, identity.gid)

    def set_attributes(self):
        """chattr flags, set last: a file that has one keeps its owner."""
        for p, flag in self.attributes:
            done = subprocess.run(["chattr", flag, self.path(p)], capture_output=True)
            if done.returncode != 0:
                raise NotApplicable("the scratch folder's file system keeps no chattr flags")

    def run(self, delay_ms=None):
        reader = FifoReader(self.path(self.fifo)) if self.fifo else None
        fsize, closed, pipe = self.fsize, self.closed, self.pipe
        if pipe:
            reader = FifoReader(None, pipe[0])

        def prepare_process():
            if fsize:
                resource.setrlimit(resource.RLIMIT_FSIZE, (fsize, fsize))
            for fd in closed:
                os.close(fd)

        # The viewer prints its diagnostics on standard output, beside its
        # other lines; a long run's table of scenarios is of no interest.
        process = subprocess.Popen(
            self.command(), cwd=self.work, env=self.environment(), stdin=subprocess.DEVNULL,
            stdout=(self.stdout if self.stdout is not None
                    else subprocess.DEVNULL if self.long else subprocess.PIPE),
            stderr=subprocess.PIPE,
            umask=self.umask, pass_fds=pipe[1:] if pipe else (),
            preexec_fn=prepare_process if fsize or closed else None)
        if pipe:
            os.close(pipe[1])
        if self.stdout is not None:
            os.close(self.stdout)
        finished_first = False
        if delay_ms is not None:
            time.sleep(delay_ms / 1000)
            finished_first = process.poll() is not None
            if not finished_first:
                process.send_signal(signal.SIGTERM)
        try:
            said, errors = process.communicate(timeout=RUN_LIMIT_SECONDS)
            hung = False
        except subprocess.TimeoutExpired:
            process.kill()
            said, errors = process.communicate()
            hung = True
        return Outcome(process.returncode, text_lines(said), text_lines(errors), finished_first,
                       hung, reader.finish() if reader else None)



def remove_tree(root):
    """Removes a scratch tree, its protected folders made writable first
    and, when that is not enough, every chattr flag cleared."""
    for folder, dirs, _ in os.walk(root):
        for name in dirs:
            p = os.path.join(folder, name)
            if not os.path.islink(p):
                try:
                    os.chmod(p, 0o755)
                except OSError:
                    pass  # a chattr flag: cleared below
    try:
        shutil.rmtree(root)
    except FileNotFoundError:
        pass
    except OSError:
        subprocess.run(["chattr", "-R", "-i", "-a", root], capture_output=True)
        shutil.rmtree(root, ignore_errors=True)


def text_lines(data):
    return [line for line in (data or b"").decode("utf-8", "replace").splitlines() if line.strip()]


@dataclasses.dataclass
class Outcome:
    status: int
    said: list  # lines on standard output
    errors: list  # lines on standard error
    finished_first: bool
    hung: bool
    fifo_data: Optional[bytes]


class FifoReader:
    """Drains a FIFO while the writer runs and keeps what came through."""

    def __init__(self, path, fd=None):
        # Non-blocking, so that a writer that never opens it hangs nothing.
        self.fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK) if fd is None else fd
        os.set_blocking(self.fd, False)
        self.data = bytearray()
        self.done = threading.Event()
        self.thread = threading.Thread(target=self.drain, daemon=True)
        self.thread.start()

    def drain(self):
        while True:
            finishing = self.done.is_set()
            try:
                chunk = os.read(self.fd, 1 << 16)
            except BlockingIOError:
                chunk = b""
            if chunk:
                self.data += chunk
            elif finishing:
                return
            else:
                time.sleep(0.002)

    def finish(self):
        self.done.set()
        self.thread.join()
        os.close(self.fd)
        return bytes(self.data)


# --- The state of a scratch folder, before and after. -----------------------


@dataclasses.dataclass(frozen=True)
class Entry:
    type: str
    mode: int
    uid: int
    gid: int
    detail: tuple  # file: inode, size, mtime, digest; link: target; device: number
    # A file's extended attributes, its access list too: (name, value) pairs.
    attributes: tuple = ()


def attributes_of(p):
    return tuple(sorted((name, os.getxattr(p, name, follow_symlinks=False))
                        for name in os.listxattr(p, follow_symlinks=False)))


def describe_attributes(p):
    """An access list and attributes in the words of getfacl and getfattr."""
    words = []
    for command in (["getfacl", "--omit-header", "--numeric", p],
                    ["getfattr", "--dump", "--absolute-names", p]):
        done = subprocess.run(command, capture_output=True, text=True)
        words += [line for line in done.stdout.splitlines()
                  if line.strip() and not line.startswith("#")]
    return ", ".join(words)


def describe(p):
    s = os.lstat(p)
    owner = (stat.S_IMODE(s.st_mode), s.st_uid, s.st_gid)
    if stat.S_ISREG(s.st_mode):
        digest = hashlib.sha256()
        with open(p, "rb") as f:
            for block in iter(lambda: f.read(1 << 20), b""):
                digest.update(block)
        return Entry("file", *owner, (s.st_ino, s.st_size, s.st_mtime_ns, digest.hexdigest()),
                     attributes_of(p))
    if stat.S_ISLNK(s.st_mode):
        return Entry("link", 0, s.st_uid, s.st_gid, (os.readlink(p),))
    if stat.S_ISDIR(s.st_mode):
        return Entry("folder", *owner, ())
    if stat.S_ISCHR(s.st_mode):
        return Entry("device", *owner, (s.st_rdev,))
    if stat.S_ISFIFO(s.st_mode):
        return Entry("fifo", *owner, ())
    return Entry("other", *owner, ())


def snapshot(root):
    entries = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            p = os.path.join(folder, name)
            entries[os.path.relpath(p, root)] = describe(p)
    return entries


def difference(old, new):
    if old.type != new.type:
        return f"a {old.type} became a {new.type}"
    if old.mode != new.mode:
        return f"mode {old.mode:04o} became {new.mode:04o}"
    if (old.uid, old.gid) != (new.uid, new.gid):
        return f"owner {old.uid}:{old.gid} became {new.uid}:{new.gid}"
    if old.type == "link":
        return f"now leads to {new.detail[0]!r}"
    if old.attributes != new.attributes:
        return "its access list or attributes changed"
    if old.type == "file" and old.detail[3] != new.detail[3]:
        return "its contents changed"
    if old.type == "file":
        return "it was rewritten (new inode or time)"
    return "it changed"


# --- Fates of the files a row names. ----------------------------------------

WRITTEN = "written"  # a complete new output; mode and owner kept, or new ones
KEPT = "kept"  # exactly as before (absent stays absent)
ABSENT = "absent"
LINK = "still a link"
DEVICE = "still a device"
FIFO = "still a FIFO"  # and a complete output came through it
PIPED = "still a link to a pipe"  # /dev/fd/N, and a complete output came through it
OLD_OR_NEW = "old or new"  # exactly as before or a complete output
# A complete new output with the old file's group, mode, access list and
# attributes; its owner too where the process may set it (root), else the
# process's user, and then without the set-user-id bit, which would speak
# for that user.
GROUP_KEPT = "written, group kept"

DONE, FAILED, REFUSED, ANY = "done", "failed", "refused", "any"


def fate_problem(cell, outcome, key, kind, fate, before, after):
    old, new = before.get(key), after.get(key)
    if fate == ABSENT:
        return f"{key} exists, should be absent" if new else None
    if fate in (KEPT, LINK, DEVICE, FIFO, PIPED):
        wanted = {LINK: "link", DEVICE: "device", FIFO: "fifo", PIPED: "link"}.get(fate)
        if wanted and (old is None or old.type != wanted):
            raise RuntimeError(f"the row made no {wanted} at {key}")
        if new is None and old is not None:
            return f"{key} is gone, should be {fate}"
        if new is not None and old is None:
            return f"{key} was made, should be {fate}"
        if fate == FIFO:
            if (old.type, old.mode, old.uid) != (new.type, new.mode, new.uid):
                return f"{key}: {difference(old, new)}"
            fault = COMPLETE[kind](outcome.fifo_data)
            return f"{key}: what came through the FIFO {fault}" if fault else None
        if fate == PIPED:
            if old != new:
                return f"{key} should be {fate}: {difference(old, new)}"
            fault = COMPLETE[kind](outcome.fifo_data)
            return f"{key}: what came through the pipe {fault}" if fault else None
        if old != new:
            return f"{key} should be {fate}: {difference(old, new)}"
        return None
    if fate == OLD_OR_NEW:
        if old == new:
            if outcome.status == 0:
                return f"{key} is the old file after exit status 0"
            return None
    if new is None:
        return f"{key} was not written"
    if new.type != "file":
        return f"{key} is a {new.type}, should be a written file"
    with open(os.path.join(cell.root, key), "rb") as f:
        fault = COMPLETE[kind](f.read())
    if fault:
        return f"{key} is not a complete {kind} file: {fault}"
    identity = cell.setting.identity
    if old is not None and old.type == "file":
        owner = old.uid if fate != GROUP_KEPT or identity.uid == 0 else identity.uid
        mode = old.mode if owner == old.uid else old.mode & ~stat.S_ISUID
        if new.mode != mode:
            return (f"{key}: mode {old.mode:04o} became {new.mode:04o}"
                    + (f", not {mode:04o}" if mode != old.mode else ""))
        if (new.uid, new.gid) != (owner, old.gid):
            return f"{key}: owner {old.uid}:{old.gid} became {new.uid}:{new.gid}"
        if new.attributes != old.attributes:
            return (f"{key}: access list and attributes are "
                    f"{describe_attributes(os.path.join(cell.root, key)) or 'none'}, "
                    f"where it had {', '.join(name for name, _ in old.attributes) or 'none'}")
        return None
    if new.mode != 0o666 & ~cell.umask:
        return f"{key}: new file of mode {new.mode:04o} under umask {cell.umask:03o}"
    if (new.uid, new.gid) != (identity.uid, identity.gid):
        return f"{key}: new file owned by {new.uid}:{new.gid}"
    return None


def status_text(status):
    if status < 0:
        return f"killed by {signal.Signals(-status).name}"
    return f"exit status {status}"


def check(cell, row, outcome, before, after):
    problems = []
    if outcome.hung:
        problems.append(f"did not end within {RUN_LIMIT_SECONDS} s and was killed")
    errors = outcome.errors
    status, fates, reason = row.expected(cell.setting.identity)
    wanted = {DONE: 0, FAILED: 1, REFUSED: cell.column.refusal}.get(status)
    naming = [line for line in errors + outcome.said if any(n in line for n in cell.blame)]
    if wanted is not None and outcome.status != wanted:
        said = f" ({(naming or errors)[0]})" if naming or errors else ""
        problems.append(f"{status_text(outcome.status)}, expected {wanted}{said}")
    elif wanted == 0 and errors:
        problems.append(f"printed on success: {errors[0]!r}")
    elif wanted == 2:
        # A usage error: its line first, then the usage.
        if not errors or not any(n in errors[0] for n in cell.blame):
            first = repr(errors[0]) if errors else "nothing"
            problems.append(f"the first line names none of {sorted(cell.blame)}: {first}")
    elif wanted == 1:
        # One line, on standard error or (the viewer's channel) standard output.
        if len(naming) != 1:
            shown = naming[:3] or (errors + outcome.said)[:2]
            problems.append(f"{len(naming)} lines name one of {sorted(cell.blame)}: {shown}")
        elif [line for line in errors if line not in naming]:
            problems.append(f"more on standard error than the one line: {errors[:3]}")
        elif reason and reason not in naming[0]:
            problems.append(f"the line does not say {reason!r}: {naming[0]!r}")

    named = set()
    for p, fate in fates.items():
        if p == "T":
            targets = [(cell.name, cell.column.kind)]
        elif p == "A":
            targets = [(cell.aimed, cell.column.kind)]
        elif p == "L":
            targets = [(cell.leftover, cell.column.kind)]
        elif p == "O":
            targets = [(name, kind_of(name)) for name in cell.outputs_besides()]
        else:
            targets = [(p, cell.column.kind)]
        for target, kind in targets:
            key = cell.key(target)
            named.add(key)
            problem = fate_problem(cell, outcome, key, kind, fate, before, after)
            if problem:
                problems.append(problem)

    # Everything else as it was, and nothing new: no temporary files left.
    for key in sorted((set(before) | set(after)) - named):
        old, new = before.get(key), after.get(key)
        if old == new:
            continue
        if old is None:
            problems.append(f"left behind: {key}")
        elif new is None:
            problems.append(f"removed: {key}")
        else:
            problems.append(f"changed: {key}: {difference(old, new)}")
    return problems


# --- The hazards. -----------------------------------------------------------


@dataclasses.dataclass(frozen=True)
class Row:
    name: str
    prepare: Callable[[Cell], None]
    status: str  # DONE 0, FAILED 1, REFUSED the column's refusal, ANY
    fates: dict  # "T" the target as named, "A" where aim() ended it, "L" the leftover,
    # "O" each other output, or a path
    root_only: str = ""  # why the row does not apply to the ordinary user
    user_only: str = ""  # why the row does not apply to root
    namespace: bool = False  # runs in a private mount namespace
    signal_delays: tuple = ()  # SIGTERM after each delay (ms), each run afresh
    reason: str = ""  # what the one line of a failure must say
    # The ordinary user's own status, fates and reason where the kernel's
    # answer for the user differs from root's.
    user: Optional[tuple] = None

    def expected(self, identity):
        if self.user is not None and identity.uid != 0:
            return self.user
        return self.status, self.fates, self.reason


def link_to_town(c):
    c.link(c.name, "town.fig")


def link_to_routes_absolute(c):
    if "mars.dat" not in c.column.inputs:
        raise NotApplicable("does not read mars.dat")
    c.link(c.name, os.path.join(c.work, "mars.dat"))


def hard_link_to_input(c):
    os.link(c.path(c.column.inputs[-1]), c.path(c.name))


def link_chain_to_town(c):
    c.mkdir("sub")
    c.link(c.name, "sub/b")
    c.link("sub/b", "../town.fig")


def input_by_name(c):
    if not c.column.any_name:
        raise NotApplicable(f"takes only names ending in {c.ext}" if not c.column.fixed
                            else "writes a fixed name")
    c.mkdir("sub")
    c.name = "sub/../town.fig"


def link_to_written_other(c):
    other = c.other_outputs()[0]
    c.write(other)
    c.link(c.name, other)
    c.blame_any_output()


def link_to_new_other(c):
    other = c.other_outputs()[0]
    c.link(c.name, "./" + other)
    c.blame_any_output()


def other_over_folder_link(c):
    # deep/.. is sub, not the working folder: resolved on disk, not as text.
    other = c.other_outputs()[0]
    c.mkdir("sub/inner")
    c.link("deep", "sub/inner")
    c.link("sub/s{ext}", "../" + other)
    c.aim("deep/../s{ext}")
    c.blame_any_output()


def dangling_link_elsewhere(c):
    c.mkdir("../far")
    c.link(c.name, "../far/new{ext}")


def link_inside_folder(c):
    c.mkdir("out")
    c.link("out/link{ext}", "real{ext}")
    c.aim("out/link{ext}")


def null_device(c):
    os.mknod(c.path(c.name), 0o666 | stat.S_IFCHR, os.makedev(1, 3))
    os.chmod(c.path(c.name), 0o666)


def fifo(c):
    os.mkfifo(c.path(c.name))
    os.chmod(c.path(c.name), 0o644)
    c.fifo = c.name


def folder_target(c):
    c.mkdir(c.name)
    c.write(c.name + "/inside")
    c.old_others()


def other_is_folder(c):
    others = c.other_outputs()
    c.mkdir(others[-1])
    for name in others[:-1]:
        c.write(name)
    c.blame_any_output()


def protected_file(mode):
    def prepare(c):
        c.write(c.name, mode)
        c.old_others()
    return prepare


def protected_file_behind_link(c):
    c.write("p{ext}", 0o444)
    c.link(c.name, "p{ext}")
    c.old_others()


def protected_folder_old_file(c):
    c.mkdir("ro")
    c.write("ro/p{ext}")
    os.chmod(c.path("ro"), 0o555)
    c.aim("ro/p{ext}")
    c.old_others()


def protected_folder_new_file(c):
    c.mkdir("ro", 0o555)
    c.aim("ro/p{ext}")
    c.old_others()


def file_of_mode_0640(c):
    c.write(c.name, 0o640)


def link_to_file_of_mode_0640(c):
    c.write("m{ext}", 0o640)
    c.link(c.name, "m{ext}")


def file_of_another_owner(c):
    c.write(c.name, 0o640)
    os.chown(c.path(c.name), STRANGER, STRANGER)
    c.foreign.add(c.key(c.name))


def under_umask(mask):
    def prepare(c):
        c.umask = mask
    return prepare


def file_size_limit(c):
    c.write(c.name)
    c.old_others()
    c.fsize = c.column.fsize_limit
    c.blame_any_output()


def full_file_system(c):
    if not c.setting.inside:
        raise RuntimeError("the full file system is mounted in a namespace of its own")
    c.mkdir("../full")
    full = c.path("../full")
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k,mode=0755", "tmpfs", full],
                   check=True)
    c.write("../full/f{ext}")
    filler = os.path.join(full, "filler")
    fd = os.open(filler, os.O_WRONLY | os.O_CREAT, 0o644)
    try:
        while True:
            os.write(fd, b"\0" * PAGE)
    except OSError:
        pass
    finally:
        os.close(fd)
    size = os.path.getsize(filler) // PAGE * PAGE - c.column.room
    os.truncate(filler, max(size, 0))
    free = os.statvfs(full)
    if free.f_bavail * free.f_frsize != c.column.room:
        raise RuntimeError(f"{free.f_bavail * free.f_frsize} bytes left, not {c.column.room}")
    c.aim("../full/f{ext}")
    c.old_others()


def long_write(c):
    c.write(c.name)
    c.old_others()
    c.long = True


# A pid above the kernel's largest (2^22): no process has it, as after a
# crash that left a named temporary file of the unnamed files' fallback.
GONE_PID = 4194304


def leftover(pid):
    """The name a named temporary file of `left{ext}` has in process `pid`."""
    return ".left{ext}.%d.0.tmp" % pid


def crashed_run_leftover(c):
    c.aim("left{ext}")
    c.write(leftover(GONE_PID))


def option_word(c):
    if c.column.fixed:
        raise NotApplicable("writes a fixed name")
    c.name = "-x" + c.ext


def failing_close(c):
    c.write(c.name)
    c.old_others()
    c.preload = "FAIL_CLOSE_UNDER"
    c.blame_any_output()


# --- Owners, groups, shared folders, access lists. -----------------------

# Process 1 is alive and root's: another user's for the ordinary user.
LIVE_PID = 1


def owned(c, p, uid, gid, mode=None):
    """`p` given to an owner of the row's choosing (a link's own owner)."""
    os.lchown(c.path(p), uid, gid)
    if mode is not None:
        os.chmod(c.path(p), mode)  # after the owner: chown clears set-id bits
    c.foreign.add(c.key(p))


def shared_sticky_folder(c, owner):
    """"shared", a sticky folder anyone may write, as /tmp is."""
    c.mkdir("shared")
    owned(c, "shared", owner, owner, 0o1777)


def planted_link(target, folder_owner=0, far=False):
    """A link made by STRANGER in a shared sticky folder, leading to a file
    of the running user's (or, `far`, into a folder only that user may
    enter)."""
    def prepare(c):
        shared_sticky_folder(c, folder_owner)
        if far:
            c.mkdir("../far", 0o700)
        else:
            c.write("v{ext}")
        c.link("shared/l{ext}", target)
        owned(c, "shared/l{ext}", STRANGER, STRANGER)
        c.aim("shared/l{ext}")
        c.old_others()
    return prepare


def planted_folder_link(c):
    """A link to a folder of the running user's, made by STRANGER in a
    shared sticky folder, on the way to the target: the kernel checks every
    link of a path it walks, not the last alone."""
    shared_sticky_folder(c, 0)
    c.mkdir("real")
    c.write("real/v{ext}")
    c.link("shared/way", "../real")
    owned(c, "shared/way", STRANGER, STRANGER)
    c.aim("shared/way/v{ext}")
    c.old_others()


def file_in_shared_folder(folder_owner):
    def prepare(c):
        shared_sticky_folder(c, folder_owner)
        c.write("shared/f{ext}")
        owned(c, "shared/f{ext}", STRANGER, STRANGER, 0o666)
        c.aim("shared/f{ext}")
        c.old_others()
    return prepare


def fifo_in_shared_folder(c):
    shared_sticky_folder(c, 0)
    os.mkfifo(c.path("shared/p{ext}"))
    owned(c, "shared/p{ext}", STRANGER, STRANGER, 0o666)
    c.fifo = "shared/p{ext}"  # drained, should a writer open it
    c.aim("shared/p{ext}")
    c.old_others()


def set_id_file(c):
    c.write(c.name, 0o6775)
    c.old_others()


def access_list_and_attribute(c):
    c.write(c.name, 0o664)
    # The mask becomes rw-, the group's own entry stays r--.
    subprocess.run(["setfacl", "-m", f"user:{STRANGER}:rw-,group::r--", c.path(c.name)],
                   check=True)
    subprocess.run(["setfattr", "-n", "user.note", "-v", "kept", c.path(c.name)], check=True)
    if stat.S_IMODE(os.stat(c.path(c.name)).st_mode) != 0o664:
        raise RuntimeError("the access list's mask is not the mode's group bits")


def write_only_file_with_access_list(c):
    """The user may write it, not read it: its list is kept all the same."""
    c.write(c.name, 0o200)
    subprocess.run(["setfacl", "-m", f"user:{STRANGER}:-w-,group::---", c.path(c.name)],
                   check=True)
    if stat.S_IMODE(os.stat(c.path(c.name)).st_mode) != 0o220:
        raise RuntimeError("the access list's mask is not the mode's group bits")


def group_folder(mode, file_mode=0o664):
    """STRANGER's file in a folder STRANGER shares with the user through
    the group PROJECT, which the user joins."""
    def prepare(c):
        c.mkdir("team")
        owned(c, "team", STRANGER, PROJECT, mode)
        c.write("team/f{ext}")
        owned(c, "team/f{ext}", STRANGER, PROJECT, file_mode)
        c.groups = (PROJECT,)
        c.aim("team/f{ext}")
        c.old_others()
    return prepare


def live_run_leftover(c):
    c.aim("left{ext}")
    c.write(leftover(LIVE_PID))
    owned(c, leftover(LIVE_PID), STRANGER, STRANGER)


def folder_of_another_owner(mode):
    def prepare(c):
        c.mkdir("theirs")
        owned(c, "theirs", STRANGER, STRANGER, mode)
        c.aim("theirs/n{ext}")
        c.old_others()
    return prepare


def file_of_another_owner_0644(c):
    c.write(c.name)
    owned(c, c.name, STRANGER, STRANGER, 0o644)
    c.old_others()


ROWS = [
    Row("link to town.fig", link_to_town, REFUSED, {"T": LINK, "O": KEPT}),
    Row("absolute link to mars.dat", link_to_routes_absolute, REFUSED, {"T": LINK, "O": KEPT}),
    Row("hard link to an input", hard_link_to_input, REFUSED, {"T": KEPT, "O": KEPT}),
    Row("link chain to town.fig", link_chain_to_town, REFUSED, {"T": LINK, "sub/b": LINK}),
    Row("an input by name", input_by_name, REFUSED, {"town.fig": KEPT}),
    Row("link to another output", link_to_written_other, REFUSED, {"T": LINK, "O": KEPT}),
    Row("link to another output not yet written", link_to_new_other, REFUSED,
        {"T": LINK, "O": ABSENT}),
    Row("another output through deep/..", other_over_folder_link, REFUSED,
        {"sub/s{ext}": LINK, "O": ABSENT}),
    Row("dangling link into another folder", dangling_link_elsewhere, DONE,
        {"T": LINK, "../far/new{ext}": WRITTEN, "O": WRITTEN}),
    Row("link inside another folder", link_inside_folder, DONE,
        {"out/link{ext}": LINK, "out/real{ext}": WRITTEN, "real{ext}": ABSENT, "O": WRITTEN}),
    Row("character device", null_device, DONE, {"T": DEVICE, "O": WRITTEN}),
    Row("FIFO", fifo, DONE, {"T": FIFO, "O": WRITTEN}),
    Row("folder", folder_target, FAILED, {"T": KEPT, "O": KEPT}),
    Row("another output is a folder", other_is_folder, FAILED, {"T": ABSENT, "O": KEPT}),
    Row("protected file 0444", protected_file(0o444), FAILED, {"T": KEPT, "O": KEPT}),
    Row("protected file 0464", protected_file(0o464), FAILED, {"T": KEPT, "O": KEPT}),
    Row("protected file behind a link", protected_file_behind_link, FAILED,
        {"T": LINK, "p{ext}": KEPT, "O": KEPT}),
    Row("protected folder 0555, old file", protected_folder_old_file, FAILED,
        {"ro/p{ext}": KEPT, "O": KEPT}),
    Row("protected folder 0555, new file", protected_folder_new_file, FAILED,
        {"ro/p{ext}": ABSENT, "O": KEPT}),
    Row("file of mode 0640", file_of_mode_0640, DONE, {"T": WRITTEN, "O": WRITTEN}),
    Row("link to a file of mode 0640", link_to_file_of_mode_0640, DONE,
        {"T": LINK, "m{ext}": WRITTEN, "O": WRITTEN}),
    Row("file of another owner", file_of_another_owner, DONE, {"T": WRITTEN, "O": WRITTEN},
        root_only="an ordinary user cannot give a file to another owner"),
    Row("new files, umask 022", under_umask(0o022), DONE, {"T": WRITTEN, "O": WRITTEN}),
    Row("new files, umask 027", under_umask(0o027), DONE, {"T": WRITTEN, "O": WRITTEN}),
    Row("ulimit -f", file_size_limit, FAILED, {"T": KEPT, "O": KEPT}),
    Row("full file system", full_file_system, FAILED, {"../full/f{ext}": KEPT, "O": KEPT},
        namespace=True),
    Row("SIGTERM mid-write", long_write, ANY, {"T": OLD_OR_NEW, "O": OLD_OR_NEW},
        signal_delays=(0, 1, 2, 3, 5, 7, 10, 15, 20, 30, 50, 75, 100, 150, 200, 300, 500, 750,
                       1000, 1500, 2000, 3000, 5000)),
    Row("what a crashed run left", crashed_run_leftover, DONE,
        {"left{ext}": WRITTEN, leftover(GONE_PID): ABSENT, "O": WRITTEN}),
    Row("option word", option_word, REFUSED, {"T": ABSENT, "O": ABSENT}),
    Row("close fails", failing_close, FAILED, {"T": KEPT, "O": KEPT}),
    # Owners, groups, shared folders, access lists: the kernel's link and
    # file protections in sticky folders anyone may write (kept by the
    # program itself, as it follows links by hand and renames), a group's
    # shared folders, what a file carries besides its bytes, and the
    # ordinary user's reasons where the owner's bits and the kernel's
    # answer differ.
    Row("link of another user in a sticky folder", planted_link("../v{ext}"), FAILED,
        {"shared/l{ext}": LINK, "v{ext}": KEPT, "O": KEPT},
        reason="a link of another user in a sticky folder"),
    Row("dangling link of another user in a sticky folder",
        planted_link("../../far/new{ext}", far=True), FAILED,
        {"shared/l{ext}": LINK, "../far/new{ext}": ABSENT, "O": KEPT},
        reason="a link of another user in a sticky folder"),
    Row("folder link of another user in a sticky folder", planted_folder_link, FAILED,
        {"real/v{ext}": KEPT, "O": KEPT}, reason="leads through shared/way, a link of another user"),
    Row("link of the folder's owner in a sticky folder", planted_link("../v{ext}", STRANGER),
        DONE, {"shared/l{ext}": LINK, "v{ext}": WRITTEN, "O": WRITTEN}),
    # Its replacement would be handed to that user, who may have laid it
    # there for the run: refused, as fs.protected_regular refuses O_CREAT.
    Row("file of another user in a sticky folder", file_in_shared_folder(0), FAILED,
        {"shared/f{ext}": KEPT, "O": KEPT},
        reason="a file of another user in a sticky folder"),
    Row("FIFO of another user in a sticky folder", fifo_in_shared_folder, FAILED,
        {"shared/p{ext}": KEPT, "O": KEPT},
        reason="a file of another user in a sticky folder"),
    # The user may not rename over it there: written in place, as cp does.
    Row("file of the folder's owner in a sticky folder", file_in_shared_folder(STRANGER), DONE,
        {"shared/f{ext}": WRITTEN, "O": WRITTEN}),
    # Setting the owner and group clears the set-id bits: the mode comes after.
    Row("set-id file 6775", set_id_file, DONE, {"T": WRITTEN, "O": WRITTEN}),
    Row("access list and attribute", access_list_and_attribute, DONE,
        {"T": WRITTEN, "O": WRITTEN}),
    Row("write-only file with an access list", write_only_file_with_access_list, DONE,
        {"T": WRITTEN, "O": WRITTEN}),
    Row("group folder 0775, file of another owner", group_folder(0o775), DONE,
        {"team/f{ext}": GROUP_KEPT, "O": WRITTEN}),
    Row("group folder 0775, set-id file 6775 of another owner", group_folder(0o775, 0o6775),
        DONE, {"team/f{ext}": GROUP_KEPT, "O": WRITTEN}),
    Row("sticky group folder 1775, file of another owner", group_folder(0o1775), DONE,
        {"team/f{ext}": WRITTEN, "O": WRITTEN}),
    Row("temporary file of a live process of another user", live_run_leftover, DONE,
        {"left{ext}": WRITTEN, leftover(LIVE_PID): KEPT, "O": WRITTEN}),
    Row("folder of another owner 0755", folder_of_another_owner(0o755), DONE,
        {"theirs/n{ext}": WRITTEN, "O": WRITTEN},
        user=(FAILED, {"theirs/n{ext}": ABSENT, "O": KEPT},
              "the folder is protected against writing")),
    Row("folder of another owner 0577", folder_of_another_owner(0o577), FAILED,
        {"theirs/n{ext}": ABSENT, "O": KEPT}, reason="the folder is protected against writing",
        user=(DONE, {"theirs/n{ext}": WRITTEN, "O": WRITTEN}, "")),
    Row("file of another owner 0644", file_of_another_owner_0644, DONE,
        {"T": WRITTEN, "O": WRITTEN},
        user=(FAILED, {"T": KEPT, "O": KEPT}, "the file is protected against writing")),
]


# --- The file system's own rules: standard descriptors, chattr flags, the
# sticky folder, long names, links to pipes, no /proc, fsync, large pieces.


def closed_standard_output(prints, *words):
    def prepare(c):
        if c.column.prints != prints:
            raise NotApplicable(f"prints no {prints} on standard output")
        c.closed = (1,)
        c.extra_words = list(words)
        c.write(c.name)
        c.old_others()
        c.also_blamed.add("standard output")
    return prepare


def closed_descriptor(fd):
    def prepare(c):
        c.closed = (fd,)
        c.write(c.name)
        c.old_others()
    return prepare


def immutable_target(c):
    c.write(c.name)
    c.old_others()
    c.attributes.append((c.name, "+i"))


def append_only_other(c):
    others = c.other_outputs()
    c.write(c.name)
    for name in others:
        c.write(name)
    c.attributes.append((others[0], "+a"))
    c.blame_any_output()


def append_only_folder(c):
    c.mkdir("ao")
    c.write("ao/p{ext}")
    c.aim("ao/p{ext}")
    c.old_others()
    c.attributes.append(("ao", "+a"))


def sticky_folder_file_of_another(c):
    c.mkdir("st", 0o1777)
    c.write("st/p{ext}", 0o666)
    for p in ("st", "st/p{ext}"):
        os.chown(c.path(p), STRANGER, STRANGER)
        c.foreign.add(c.key(p))
    c.aim("st/p{ext}")
    c.old_others()


def longest_name(c):
    c.aim("n" * (os.pathconf(c.work, "PC_NAME_MAX") - len(c.ext)) + "{ext}")
    c.old_others()


def crashed_run_leftover_of_longest_name(c):
    # Its temporary name holds as much of the target's name as fits.
    longest = os.pathconf(c.work, "PC_NAME_MAX")
    target = "n" * (longest - len(c.ext)) + c.ext
    tail = ".%d.0.tmp" % GONE_PID
    c.aim(target)
    c.write("." + target[: longest - 1 - len(tail)] + tail)
    c.leftover = "." + target[: longest - 1 - len(tail)] + tail


def path_near_path_max(c):
    # Absolute, one byte short of PATH_MAX: the table itself can still
    # name every file, and a temporary name beside it longer than the
    # target's would not fit.
    name = "p" + c.ext
    room = PATH_MAX - 2 - len(c.work) - 1 - len(name)
    parts = []
    while room > 0:
        part = min(200, room - 1)
        if room - (part + 1) == 1:  # no room for the next part's one byte
            part -= 1
        parts.append("d" * part)
        room -= part + 1
    folder = os.path.join(c.work, *parts)
    os.makedirs(folder)
    target = os.path.join(folder, name)
    if len(target) != PATH_MAX - 2:
        raise RuntimeError(f"the path is {len(target)} bytes long")
    c.aim(target)
    c.old_others()


def link_to_pipe(c):
    c.pipe = os.pipe()
    for end in c.pipe:  # the ordinary user's own pipe, as the user's shell makes it
        os.fchown(end, c.setting.identity.uid, c.setting.identity.gid)
    c.link(c.name, f"/dev/fd/{c.pipe[1]}")


SANITIZED = {}


def without_proc(inner):
    def prepare(c):
        program = c.setting.programs[c.column.program]
        if program not in SANITIZED:
            with open(program, "rb") as f:
                SANITIZED[program] = b"__asan_init" in f.read()
        if SANITIZED[program]:
            raise NotApplicable("a sanitized program needs /proc")
        if not c.setting.inside:
            raise RuntimeError("/proc is hidden in a namespace of its own")
        inner(c)
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=4k,mode=0555", "no-proc", "/proc"],
                       check=True)
    return prepare


def old_files(c):
    c.write(c.name)
    c.old_others()


def failing_fsync(c):
    c.write(c.name)
    c.old_others()
    c.preload = "FAIL_FSYNC_UNDER"
    c.blame_any_output()


def large_piece_size_limit(c):
    if not c.column.large_words:
        raise NotApplicable("writes no piece of 64 KiB or more")
    c.large = True
    file_size_limit(c)


ROWS += [
    Row("standard output closed, a report printed", closed_standard_output("report"), FAILED,
        {"T": KEPT, "O": KEPT}),
    Row("standard output closed, a --csv sweep",
        closed_standard_output("report", "--sweep", "students=400..600", "--csv"), FAILED,
        {"T": KEPT, "O": KEPT}),
    Row("standard output closed, a --json sweep",
        closed_standard_output("report", "--sweep", "students=400..600", "--json"), FAILED,
        {"T": KEPT, "O": KEPT}),
    # The viewer's files are written before its line; only the line fails.
    Row("standard output closed, the viewer's line", closed_standard_output("line"), FAILED,
        {"T": WRITTEN, "O": WRITTEN}),
    Row("standard error closed", closed_descriptor(2), DONE, {"T": WRITTEN, "O": WRITTEN}),
    Row("standard input closed", closed_descriptor(0), DONE, {"T": WRITTEN, "O": WRITTEN}),
    Row("immutable target (chattr +i)", immutable_target, FAILED, {"T": KEPT, "O": KEPT}),
    Row("append-only other output (chattr +a)", append_only_other, FAILED,
        {"T": KEPT, "O": KEPT}),
    Row("append-only folder (chattr +a)", append_only_folder, FAILED,
        {"ao/p{ext}": KEPT, "O": KEPT}),
    # The sticky rule forbids renaming over it, but the file may be written:
    # it is written in place, as cp writes it, and no rename is checked.
    Row("sticky folder, a file of another owner", sticky_folder_file_of_another, DONE,
        {"st/p{ext}": WRITTEN, "O": WRITTEN},
        user_only="root may replace any name in a sticky folder"),
    Row("a name of NAME_MAX bytes", longest_name, DONE, {"A": WRITTEN, "O": WRITTEN}),
    Row("what a crashed run left, a name of NAME_MAX bytes",
        crashed_run_leftover_of_longest_name, DONE, {"A": WRITTEN, "L": ABSENT, "O": WRITTEN}),
    Row("a path one byte short of PATH_MAX", path_near_path_max, DONE,
        {"A": WRITTEN, "O": WRITTEN}),
    Row("link to /dev/fd/N, a pipe, as /dev/stdout", link_to_pipe, DONE,
        {"T": PIPED, "O": WRITTEN}),
    Row("old files, no /proc", without_proc(old_files), DONE, {"T": WRITTEN, "O": WRITTEN},
        namespace=True),
    Row("FIFO, no /proc", without_proc(fifo), DONE, {"T": FIFO, "O": WRITTEN},
        namespace=True),
    Row("fsync fails", failing_fsync, FAILED, {"T": KEPT, "O": KEPT}),
    Row("ulimit -f, a piece of 64 KiB or more", large_piece_size_limit, FAILED,
        {"T": KEPT, "O": KEPT}),
]


# --- A consumer that stops reading (`| head -1`): standard output is a pipe
# whose reading end is closed before the run writes. Left to SIGPIPE the run
# dies without a word and its second output is silently not written.


def pipe_reader_gone(*words):
    def prepare(c):
        if c.column.prints != "report":
            raise NotApplicable("prints no report on standard output")
        reading, c.stdout = os.pipe()
        os.close(reading)
        c.extra_words = list(words)
        c.write(c.name)
        c.other_outputs()
        c.old_others()
        c.also_blamed.add("standard output")
    return prepare


ROWS += [
    Row("standard output is a pipe whose reader has gone, a report printed", pipe_reader_gone(),
        FAILED, {"T": KEPT, "O": KEPT}),
    Row("standard output is a pipe whose reader has gone, a --csv sweep",
        pipe_reader_gone("--sweep", "students=400..600", "--csv"), FAILED,
        {"T": KEPT, "O": KEPT}),
    Row("standard output is a pipe whose reader has gone, a --json sweep",
        pipe_reader_gone("--sweep", "students=400..600", "--json"), FAILED,
        {"T": KEPT, "O": KEPT}),
]


# --- Running the table. -----------------------------------------------------


@dataclasses.dataclass
class CellResult:
    row: Row
    column: Column
    verdict: str  # pass, FAIL, n/a
    problems: list


def run_cell(setting, row, column, root):
    if row.root_only and setting.identity.uid != 0:
        return CellResult(row, column, "n/a", [row.root_only])
    if row.user_only and setting.identity.uid == 0:
        return CellResult(row, column, "n/a", [row.user_only])
    if row.namespace and not setting.inside:
        return run_in_namespace(setting, row, column, root)
    problems = []
    for delay in row.signal_delays or (None,):
        if os.path.lexists(root) and not setting.inside:
            remove_tree(root)
        try:
            cell = Cell(setting, column, root)
            row.prepare(cell)
            cell.hand_over()
            cell.set_attributes()
            before = snapshot(cell.root)
            outcome = cell.run(delay)
            after = snapshot(cell.root)
            found = check(cell, row, outcome, before, after)
        except NotApplicable as reason:
            remove_tree(root)
            return CellResult(row, column, "n/a", [str(reason)])
        except Exception as error:  # the cell fails, the table goes on
            found = [f"the cell broke: {type(error).__name__}: {error}"]
            outcome = None
        if delay is not None:
            found = [f"SIGTERM after {delay} ms: {p}" for p in found]
        problems += found
        if outcome is None or outcome.finished_first:
            break
    if not setting.keep and not setting.inside:
        remove_tree(root)
    return CellResult(row, column, "FAIL" if problems else "pass", problems)


def run_in_namespace(setting, row, column, root):
    """The cell in a private mount namespace: its mounts end with it."""
    command = ["unshare", "--mount", "--propagation", "private", "--", sys.executable,
               os.path.abspath(__file__), "--as", setting.identity.name,
               setting.programs["routemap"], setting.programs["buscalc"],
               setting.programs["save_routes"], setting.programs["save_variants"],
               setting.shim, setting.data,
               "--inside", str(ROWS.index(row)), column.name, root,
               "--home", setting.home, "--runtime", setting.runtime]
    done = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    try:
        report = json.loads(done.stdout.strip().splitlines()[-1])
        result = CellResult(row, column, report["verdict"], report["problems"])
    except (ValueError, IndexError, KeyError):
        result = CellResult(row, column, "FAIL", [
            f"the namespace run ended with {done.returncode}: {done.stderr.strip()[-400:]}"])
    if not setting.keep:
        remove_tree(root)
    return result


def owned_folder(path, identity):
    os.makedirs(path)
    os.chown(path, identity.uid, identity.gid)
    os.chmod(path, 0o700)


def print_grid(results, columns):
    width = max(len(r.name) for r in ROWS) + 2
    print(" " * width + "".join(f"{c.name:>8}" for c in columns))
    for row in ROWS:
        verdicts = {r.column.name: r.verdict for r in results if r.row is row}
        if verdicts:
            print(f"{row.name:<{width}}" + "".join(f"{verdicts.get(c.name, ''):>8}"
                                                   for c in columns))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--as", dest="identity", choices=sorted(IDENTITIES), required=True)
    for name in ("routemap", "buscalc", "save_routes", "save_variants", "shim", "data"):
        parser.add_argument(name)
    parser.add_argument("--row", help="only the rows whose name holds this text")
    parser.add_argument("--column", action="append", help="only this column (repeatable)")
    parser.add_argument("--workers", type=int, default=2)
    parser.add_argument("--keep", action="store_true", help="keep every cell's folder")
    parser.add_argument("--inside", nargs=3, help=argparse.SUPPRESS)
    parser.add_argument("--home", help=argparse.SUPPRESS)
    parser.add_argument("--runtime", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if os.geteuid() != 0:
        print("output hazards: skipped, devices, owners and mounts need root")
        return SKIPPED
    os.umask(0o022)
    identity = IDENTITIES[args.identity]
    programs = {name: os.path.abspath(getattr(args, name))
                for name in ("routemap", "buscalc", "save_routes", "save_variants")}
    shim, data = os.path.abspath(args.shim), os.path.abspath(args.data)

    if args.inside:
        row_index, column_name, root = args.inside
        setting = Setting(identity, programs, shim, data, args.home, args.runtime, inside=True)
        column = next(c for c in COLUMNS if c.name == column_name)
        result = run_cell(setting, ROWS[int(row_index)], column, root)
        print(json.dumps({"verdict": result.verdict, "problems": result.problems}))
        return 0

    # In /tmp itself, whatever TMPDIR says: the ordinary user must reach it.
    scratch = tempfile.mkdtemp(prefix="output-hazards-", dir="/tmp")
    os.chmod(scratch, 0o755)
    if identity.uid != 0:
        # The build may lie in a folder only root may enter (a clone in
        # root's home): the ordinary user runs copies of the programs.
        copies = os.path.join(scratch, "programs")
        os.makedirs(copies)
        os.chmod(copies, 0o755)
        for name, path in list(programs.items()) + [("shim", shim)]:
            copy = os.path.join(copies, os.path.basename(path))
            shutil.copy(path, copy)
            os.chmod(copy, 0o755)
            if name == "shim":
                shim = copy
            else:
                programs[name] = copy
    setting = Setting(identity, programs, shim, data, os.path.join(scratch, "home"),
                      os.path.join(scratch, "runtime"), keep=args.keep)
    owned_folder(setting.home, identity)
    owned_folder(setting.runtime, identity)
    cells_folder = os.path.join(scratch, "cells")
    os.makedirs(cells_folder)

    columns = [c for c in COLUMNS if not args.column or c.name in args.column]
    rows = [r for r in ROWS if not args.row or args.row in r.name]
    results = []
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.workers) as pool:
            futures = []
            for row in rows:
                for column in columns:
                    root = os.path.join(cells_folder, f"{ROWS.index(row):02d}-{column.name}")
                    futures.append(pool.submit(run_cell, setting, row, column, root))
            for future in concurrent.futures.as_completed(futures):
                result = future.result()
                results.append(result)
                line = f"{result.verdict:<4} as {identity.name}: {result.row.name} | {result.column.name}"
                if result.problems:
                    line += ": " + "; ".join(result.problems)
                print(line, flush=True)
    finally:
        if args.keep:
            print(f"scratch kept in {scratch}")
        else:
            remove_tree(scratch)

    print()
    print_grid(results, columns)
    failed = [r for r in results if r.verdict == "FAIL"]
    passed = [r for r in results if r.verdict == "pass"]
    skipped = [r for r in results if r.verdict == "n/a"]
    if failed:
        print("\nFailed cells:")
        for r in sorted(failed, key=lambda r: (ROWS.index(r.row), COLUMNS.index(r.column))):
            print(f"  {r.row.name} | {r.column.name}: " + "; ".join(r.problems))
    if skipped:
        print("\nNot applicable:")
        reasons = {}
        for r in skipped:
            reasons.setdefault((r.row.name, r.problems[0]), []).append(r.column.name)
        for (row_name, reason), names in reasons.items():
            print(f"  {row_name} | {', '.join(names)}: {reason}")
    print(f"{len(passed)} passed, {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
