#!/usr/bin/env python3
"""Line and branch coverage per folder, from gcovr's JSON summary: each
folder's files added up, subfolders counted on their own lines and in their
parents' totals.

Usage: tools/coverage_by_folder.py <summary.json>
"""

import json
import sys
from pathlib import PurePosixPath


def main():
    with open(sys.argv[1]) as summary:
        files = json.load(summary)["files"]
    totals = {}
    for entry in files:
        folder = PurePosixPath(entry["filename"]).parent
        for level in [folder, *folder.parents]:
            if str(level) == ".":
                continue
            counts = totals.setdefault(str(level), [0, 0, 0, 0])
            counts[0] += entry["line_covered"]
            counts[1] += entry["line_total"]
            counts[2] += entry["branch_covered"]
            counts[3] += entry["branch_total"]

    def percent(covered, total):
        return f"{100.0 * covered / total:5.1f}%" if total else "    -"

    print(f"{'folder':<24} {'lines':>17} {'branches':>17}")
    for folder in sorted(totals):
        lines, line_total, branches, branch_total = totals[folder]
        print(f"{folder + '/':<24} {percent(lines, line_total)} {lines:>5}/{line_total:<5} "
              f"{percent(branches, branch_total)} {branches:>5}/{branch_total:<5}")


if __name__ == "__main__":
    main()
