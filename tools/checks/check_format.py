#!/usr/bin/env python3
"""Fails when a C++ source of the tree differs from what clang-format makes of it.

Run: python3 tools/checks/check_format.py [--clang-format PATH] [--fix]
Folders with a .clang-format of their own that sets DisableFormat are skipped by clang-format
itself. Build folders (build*/) are never read.
"""

import argparse
import os
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SKIP_DIRS = {".git", ".cache", "data"}


def sources():
    for folder, dirs, files in os.walk(ROOT):
        dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS and not d.startswith("build"))
        for name in sorted(files):
            if name.endswith((".cpp", ".h")):
                yield os.path.join(folder, name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--clang-format", default="clang-format")
    parser.add_argument("--fix", action="store_true", help="rewrite the files instead of reporting them")
    args = parser.parse_args()
    files = list(sources())
    mode = ["-i"] if args.fix else ["--dry-run", "--Werror"]
    failed = []
    # Batches keep the command line short.
    for start in range(0, len(files), 100):
        batch = files[start:start + 100]
        result = subprocess.run([args.clang_format, "--style=file", *mode, *batch], capture_output=True, text=True)
        if result.returncode != 0:
            failed.append(result.stderr)
    if failed:
        sys.stderr.write("".join(failed))
        sys.stderr.write("format with: python3 tools/checks/check_format.py --fix\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
