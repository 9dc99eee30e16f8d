#!/usr/bin/env python3
"""Mutation run: one small change at a time to the program's sources, each
built and put to the unit tests; a change that no test notices survives.

The sources are the .cpp files found under platform/user/, core/, dialog/,
bench/ and ui/ (subfolders included) and directly in platform/ at the time of the run, so files added or split
need no edit here. Mutation sites are found by patterns in the code (not in
comments or string literals):

  eq_ne    == and != swapped
  rel      a relational bound moved by one: < and <=, > and >= swapped
  and_or   && and || swapped
  operand  one operand of && made true, or of || made false (a condition
           dropped from a test)
  not      a logical negation dropped
  if_true  an if condition made always true
  if_false an if condition made always false (the guard removed)
  const    an integer constant changed (0 and 1 swapped, n to n + 1)
  bool     true and false swapped
  call     a call statement removed

Each mutant is named <file>:<line>:<operator>:<n>, n counting the sites of
that operator on the line from 0. A mutant is built incrementally in a build
directory of its own (build/mutate by default) and the unit tests run with
ctest, each test with a time-out, so that a mutant that hangs counts as
killed. The source file is restored after every mutant, on an error and on
Ctrl+C; a backup in the build directory restores it at the next start should
the run itself be killed.

Usage:
  tools/mutate.py                      every mutant (long)
  tools/mutate.py --list               list the mutants, run none
  tools/mutate.py --file 'edit*'       the mutants of matching files
  tools/mutate.py --sample 200 --seed 1
  tools/mutate.py --mutant platform/user/edit.cpp:341:rel:0 ...
  tools/mutate.py --operator rel,if_false
  tools/mutate.py --in-place ...       mutate the checkout's own files instead
                                       of the copy
Every run but --in-place mutates a copy of the checkout (its tracked and new
files, in <build>/src, brought up to date at each start), never the checkout
itself: a build, a test or an edit in the checkout meanwhile sees no mutant.
The survivors are printed at the end and written to <build>/survivors.txt;
each result goes to <build>/results.txt as it comes.
"""

import argparse
import fcntl
import fnmatch
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
# The folders and whether their subfolders count too. The stand-in's base
# (platform/: code pages, kernel, OLE strings) is in, its displays are not.
FOLDERS = [("platform", False), ("platform/user", True), ("core", True), ("dialog", True),
           ("bench", True), ("ui", True)]
# Tests that are not unit tests: the end-to-end scripts and the check of the
# generated code page data.
EXCLUDED_TESTS = r"^e2e_|^codepage_data_current$"


class Interrupted(Exception):
    pass


def on_signal(signum, _frame):
    raise Interrupted(signal.Signals(signum).name)


# --- finding the sites -------------------------------------------------------

def code_mask(text):
    """For each character of `text`, whether it is code (not a comment, a
    string or a character literal, nor a preprocessor line)."""
    mask = [True] * len(text)
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            j = text.find("\n", i)
            j = n if j < 0 else j
            for k in range(i, j):
                mask[k] = False
            i = j
            continue
        if c == "\n":
            line_start = True
            i += 1
            continue
        if not c.isspace():
            line_start = False
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            for k in range(i, j):
                mask[k] = False
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            for k in range(i, j):
                mask[k] = False
            i = j
        elif c in "\"'":
            # A digit separator (1'000) is no character literal.
            if c == "'" and i > 0 and text[i - 1].isalnum():
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            for k in range(i, j):
                mask[k] = False
            i = j
        else:
            i += 1
    return mask


def matching_paren(text, mask, open_at):
    depth = 0
    for i in range(open_at, len(text)):
        if not mask[i]:
            continue
        if text[i] == "(":
            depth += 1
        elif text[i] == ")":
            depth -= 1
            if depth == 0:
                return i
    return -1


LOGICAL = re.compile(r"\s(&&|\|\|)\s")


def is_logical_at(text, i):
    """Whether && or || with white space around begins at i (at the space)."""
    return LOGICAL.match(text, i) is not None


def operand_end(text, mask, start):
    """The end (exclusive) of the operand of && or || that begins at
    `start`: the next && or || , unmatched closing bracket, ',' , ';' , '?'
    or ternary ':' at its own depth."""
    depth = 0
    for i in range(start, len(text)):
        if not mask[i]:
            continue
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                return i
            depth -= 1
        elif depth == 0 and (c in ",;?" or text.startswith(" : ", i - 1) or is_logical_at(text, i)):
            return i
    return -1


def operand_start(text, mask, end):
    """The start of the operand of && or || that ends at `end` (exclusive)."""
    depth = 0
    for i in range(end - 1, -1, -1):
        if not mask[i]:
            continue
        c = text[i]
        if c in ")]}":
            depth += 1
        elif c in "([{":
            if depth == 0:
                return i + 1
            depth -= 1
        elif depth == 0:
            assignment = c == "=" and text[i - 1] not in "=!<>" and text[i + 1] != "="
            if c in ",;?" or assignment or text.startswith(" : ", i - 1):
                return i + 1
            if i >= 3 and text[i].isspace() and is_logical_at(text, i - 3):
                return i + 1
            if text.startswith("return ", i) and (i == 0 or not text[i - 1].isalnum()):
                return i + len("return ")
    return 0


def spaced(op):
    """A binary operator with white space on both sides, as the code is laid
    out; template brackets, casts and `operator<` have none."""
    return re.compile(r"(?<=\s)" + re.escape(op) + r"(?=\s)")


SIMPLE = [
    # operator, pattern, replacement
    ("eq_ne", spaced("=="), "!="),
    ("eq_ne", spaced("!="), "=="),
    ("rel", spaced("<"), "<="),
    ("rel", spaced("<="), "<"),
    ("rel", spaced(">"), ">="),
    ("rel", spaced(">="), ">"),
    ("and_or", spaced("&&"), "||"),
    ("and_or", spaced("||"), "&&"),
    ("not", re.compile(r"(?<![\w)\]])!(?=[\w(])"), ""),
    ("bool", re.compile(r"\btrue\b"), "false"),
    ("bool", re.compile(r"\bfalse\b"), "true"),
]
CONSTANT = re.compile(r"(?<![\w.'])(\d+)(?![\w.'])")
IF = re.compile(r"\bif \(")
CALL = re.compile(r"^([ \t]*)(?:[A-Za-z_][\w:]*(?:\.|->))*[A-Za-z_][\w:]*\(.*\);[ \t]*$", re.M)


class Mutant:
    def __init__(self, path, line, op, index, start, end, replacement, text):
        self.path, self.line, self.op, self.index = path, line, op, index
        self.start, self.end, self.replacement = start, end, replacement
        self.before = text[start:end]

    @property
    def name(self):
        return f"{self.path}:{self.line}:{self.op}:{self.index}"

    def apply(self, text):
        return text[: self.start] + self.replacement + text[self.end:]

    def describe(self):
        before = " ".join(self.before.split())
        after = " ".join(self.replacement.split()) or "(nothing)"
        if len(before) > 70:
            before = before[:67] + "..."
        return f"{before!r} -> {after!r}"


def find_sites(path, text):
    """The mutation sites of one file as (start, end, operator, replacement)."""
    mask = code_mask(text)
    sites = []

    def is_code(start, end):
        return all(mask[start:end])

    for op, pattern, replacement in SIMPLE:
        for m in pattern.finditer(text):
            if is_code(m.start(), m.end()):
                sites.append((m.start(), m.end(), op, replacement))
    for m in LOGICAL.finditer(text):
        if not is_code(m.start(), m.end()):
            continue
        neutral = "true" if m.group(1) == "&&" else "false"
        right_start = m.end()
        while text[right_start].isspace():
            right_start += 1
        right_end = operand_end(text, mask, right_start)
        if right_end > right_start:
            sites.append((right_start, right_end, "operand", neutral))
        left_start = operand_start(text, mask, m.start())
        while text[left_start].isspace():
            left_start += 1
        if left_start < m.start():
            sites.append((left_start, m.start(), "operand", neutral))

    for m in IF.finditer(text):
        if not is_code(m.start(), m.end()):
            continue
        # `if constexpr` and `if (init; cond)` are left alone.
        close = matching_paren(text, mask, m.end() - 1)
        if close < 0 or ";" in text[m.end():close]:
            continue
        sites.append((m.end(), close, "if_true", "true"))
        sites.append((m.end(), close, "if_false", "false"))

    for m in CONSTANT.finditer(text):
        if not is_code(m.start(), m.end()):
            continue
        # Array sizes are left alone: they change only room, not behaviour.
        if text[m.start() - 1:m.start()] == "[" and text[m.end():m.end() + 1] == "]":
            continue
        value = int(m.group(1))
        new = {0: "1", 1: "0"}.get(value, str(value + 1))
        sites.append((m.start(), m.end(), "const", new))

    for m in CALL.finditer(text):
        body_start = m.start() + len(m.group(1))
        if not is_code(body_start, body_start + 1):
            continue
        statement = text[body_start:m.end()].rstrip()
        head = statement.split("(", 1)[0]
        if head in ("return", "if", "while", "for", "switch", "case", "static_assert", "sizeof"):
            continue
        # A call statement whose line ends a multi-line expression or starts
        # inside one is skipped: only whole statements are removed.
        prev = text.rfind("\n", 0, m.start())
        prev_line = text[text.rfind("\n", 0, max(prev, 0)) + 1:max(prev, 0)].rstrip()
        if prev_line and prev_line[-1] not in ";{}:" and not prev_line.lstrip().startswith("//"):
            if not (prev_line.lstrip().startswith(("if ", "else", "for ", "while ")) and
                    prev_line.endswith(")")) and prev_line.lstrip() != "else":
                continue
        if prev_line.lstrip().startswith(("if ", "for ", "while ")) or prev_line.lstrip() == "else":
            # The body of an unbraced if: removing it leaves an empty statement.
            sites.append((body_start, body_start + len(statement), "call", ";"))
        else:
            sites.append((body_start, body_start + len(statement), "call", ""))
    return sites


def collect(root):
    files = []
    for folder, deep in FOLDERS:
        found = (root / folder).rglob("*.cpp") if deep else (root / folder).glob("*.cpp")
        files += sorted(p for p in found if p.is_file())
    # The stand-in's generated code page tables are data, not logic.
    files = [p for p in files if not p.name.endswith("_data.cpp")]
    mutants = []
    for path in files:
        rel = path.relative_to(root).as_posix()
        text = path.read_text()
        # An operand between two operators is found from both sides: once.
        sites = sorted(set(find_sites(rel, text)), key=lambda s: (s[0], s[1], s[2], s[3]))
        counters = {}
        for start, end, op, replacement in sites:
            line = text.count("\n", 0, start) + 1
            key = (line, op)
            index = counters.get(key, 0)
            counters[key] = index + 1
            mutants.append(Mutant(rel, line, op, index, start, end, replacement, text))
    return mutants


# --- running -----------------------------------------------------------------

def take_snapshot(target):
    """Copies the checkout's files (tracked and new, not ignored) into
    `target`, rewriting only those that differ so that builds stay
    incremental, and removing those the checkout no longer has."""
    listed = subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "-z"], cwd=ROOT,
                            check=True, capture_output=True).stdout.decode().split("\0")
    wanted = {name for name in listed if name and (ROOT / name).is_file()}
    for name in wanted:
        source, copy = ROOT / name, target / name
        data = source.read_bytes()
        if not copy.exists() or copy.read_bytes() != data:
            copy.parent.mkdir(parents=True, exist_ok=True)
            copy.write_bytes(data)
            shutil.copymode(source, copy)
    for copy in list(target.rglob("*")):
        if copy.is_file() and copy.relative_to(target).as_posix() not in wanted:
            copy.unlink()


def run(cmd, timeout, log):
    """Runs `cmd` in a process group of its own; on a time-out the whole group
    is ended. Returns the exit status, or None on a time-out."""
    with open(log, "w") as out:
        proc = subprocess.Popen(cmd, stdout=out, stderr=subprocess.STDOUT, cwd=log.parent,
                                start_new_session=True)
        try:
            return proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
            return None
        except BaseException:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
            raise


class Workspace:
    def __init__(self, source, build, jobs, test_timeout, run_timeout):
        self.source, self.build = source, build
        self.binary = build / ("snapshot-tree" if source != ROOT else "tree")
        self.backup = build / ("snapshot-backup" if source != ROOT else "backup")
        self.jobs, self.test_timeout, self.run_timeout = jobs, test_timeout, run_timeout

    def restore_leftover(self):
        """Puts back a source that a killed run left mutated."""
        if not self.backup.exists():
            return
        for saved in self.backup.rglob("*"):
            if saved.is_file():
                target = self.source / saved.relative_to(self.backup)
                shutil.copyfile(saved, target)
                print(f"mutate: restored {target} from an earlier run")
        shutil.rmtree(self.backup)

    def configure(self):
        if (self.binary / "build.ninja").exists():
            return
        self.binary.mkdir(parents=True, exist_ok=True)
        status = run(["cmake", "-S", str(self.source), "-B", str(self.binary), "-G", "Ninja",
                      "-DCMAKE_BUILD_TYPE=Debug"], 600, self.build / "configure.log")
        if status != 0:
            sys.exit(f"mutate: configure failed, see {self.build / 'configure.log'}")

    def build_and_test(self, log_prefix):
        build_log = self.build / f"{log_prefix}build.log"
        status = run(["cmake", "--build", str(self.binary), "-j", str(self.jobs)], 1800, build_log)
        if status != 0:
            return "unbuilt"
        # --stop-on-failure: the first failing test kills the mutant.
        status = run(["ctest", "--test-dir", str(self.binary), "-j", str(self.jobs),
                      "--timeout", str(self.test_timeout), "--stop-on-failure",
                      "-E", EXCLUDED_TESTS], self.run_timeout, self.build / f"{log_prefix}test.log")
        if status is None:
            return "killed (time-out)"
        return "survived" if status == 0 else "killed"

    def try_mutant(self, mutant):
        source = self.source / mutant.path
        original = source.read_text()
        if original[mutant.start:mutant.end] != mutant.before:
            return "stale"
        saved = self.backup / mutant.path
        saved.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(source, saved)
        try:
            source.write_text(mutant.apply(original))
            return self.build_and_test("mutant-")
        finally:
            source.write_text(original)
            saved.unlink(missing_ok=True)

    def failing_test(self):
        log = self.build / "mutant-test.log"
        if not log.exists():
            return ""
        for line in log.read_text(errors="replace").splitlines():
            m = re.search(r"Test\s+#\d+: (\S+) \.+\**\s*(Failed|Timeout|Subprocess|Exception)", line)
            if m:
                return m.group(1)
        return ""


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build/mutate", help="build directory (build/mutate)")
    parser.add_argument("--list", action="store_true", help="list the mutants and run none")
    parser.add_argument("--file", action="append", default=[],
                        help="only files whose path or name matches this glob (repeatable)")
    parser.add_argument("--operator", default="", help="only these operators (comma-separated)")
    parser.add_argument("--mutant", action="append", default=[],
                        help="only this named mutant (repeatable; or @file with one name a line)")
    parser.add_argument("--sample", type=int, default=0, help="a random sample of this many")
    parser.add_argument("--seed", type=int, default=1, help="the seed of the sample")
    parser.add_argument("--in-place", action="store_true",
                        help="mutate the checkout's own files, not a copy in <build>/src")
    parser.add_argument("-j", "--jobs", type=int, default=6, help="build and test jobs (6)")
    parser.add_argument("--test-timeout", type=int, default=60,
                        help="seconds a single test may take before the mutant counts as killed")
    parser.add_argument("--run-timeout", type=int, default=600,
                        help="seconds the whole test run of one mutant may take")
    args = parser.parse_args()

    build = (ROOT / args.build).resolve()
    source = ROOT if args.in_place else build / "src"
    workspace = Workspace(source, build, args.jobs, args.test_timeout, args.run_timeout)
    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, on_signal)
    if not args.list:
        # One run at a time per build directory; only then is a backup left
        # behind one that a killed run did not restore.
        build.mkdir(parents=True, exist_ok=True)
        lock = open(build / "lock", "w")
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            sys.exit(f"mutate: another run is using {build}")
        workspace.restore_leftover()
        if not args.in_place:
            take_snapshot(source)

    # A list only reads the sources: the checkout's own serve.
    mutants = collect(ROOT if args.list else source)
    if args.file:
        mutants = [m for m in mutants
                   if any(fnmatch.fnmatch(m.path, g) or fnmatch.fnmatch(Path(m.path).name, g)
                          for g in args.file)]
    if args.operator:
        ops = set(args.operator.split(","))
        mutants = [m for m in mutants if m.op in ops]
    if args.mutant:
        names = []
        for name in args.mutant:
            if name.startswith("@"):
                names += [line.split()[0] for line in Path(name[1:]).read_text().splitlines()
                          if line.strip() and not line.startswith("#")]
            else:
                names.append(name)
        by_name = {m.name: m for m in mutants}
        unknown = [n for n in names if n not in by_name]
        if unknown:
            sys.exit("mutate: no such mutant: " + ", ".join(unknown))
        mutants = [by_name[n] for n in names]
    if args.sample and args.sample < len(mutants):
        mutants = sorted(random.Random(args.seed).sample(mutants, args.sample),
                         key=lambda m: (m.path, m.start))

    if args.list:
        for m in mutants:
            print(f"{m.name}  {m.describe()}")
        print(f"{len(mutants)} mutants", file=sys.stderr)
        return 0

    build.mkdir(parents=True, exist_ok=True)
    results_path = build / "results.txt"
    counts = {}
    survivors = []
    try:
        workspace.configure()
        print(f"mutate: building the unmutated tree in {build.relative_to(ROOT)}")
        baseline = workspace.build_and_test("baseline-")
        if baseline != "survived":
            sys.exit(f"mutate: the unmutated tree does not pass its tests ({baseline}); "
                     f"see {build.relative_to(ROOT)}/baseline-*.log")
        with open(results_path, "a") as results:
            results.write(f"# run of {len(mutants)} mutants, {time.strftime('%Y-%m-%d %H:%M:%S')}\n")
            for number, m in enumerate(mutants, 1):
                began = time.time()
                outcome = workspace.try_mutant(m)
                detail = ""
                if outcome.startswith("killed"):
                    detail = workspace.failing_test()
                elif outcome == "unbuilt":
                    shutil.copyfile(build / "mutant-build.log", build / "last-unbuilt.log")
                counts[outcome] = counts.get(outcome, 0) + 1
                line = f"{m.name}  {outcome}  {detail}  {m.describe()}"
                results.write(line + "\n")
                results.flush()
                print(f"[{number}/{len(mutants)} {time.time() - began:.0f}s] {line}", flush=True)
                if outcome == "survived":
                    survivors.append(m)
    except Interrupted as stop:
        print(f"\nmutate: stopped by {stop}; the source is restored", file=sys.stderr)
    finally:
        # Leave the build matching the unmutated sources for the next run.
        if survivors or counts:
            (build / "survivors.txt").write_text(
                "".join(f"{m.name}  {m.describe()}\n" for m in survivors))
    if counts:
        print("\nmutate: " + ", ".join(f"{v} {k}" for k, v in sorted(counts.items())))
    if survivors:
        print(f"survivors ({len(survivors)}, also in {build.relative_to(ROOT)}/survivors.txt):")
        for m in survivors:
            print(f"  {m.name}  {m.describe()}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
