#!/usr/bin/env python3
"""Fails on an include that points up the layers (see LAYOUT.md).

Run: python3 tools/checks/check_layers.py [--root DIR]

Layers, lowest first: engine <- tables <- record types <- core <- behaviour <- app.
A record type is a header of a subsystem folder whose own includes stay among engine, tables
and other record types; every other file of a subsystem folder is behaviour. So core may use
a subsystem's records but none of its rules, and the tables know nothing of the game above
them. app/, check/ (the content check, which reads every subsystem) and dev/ (the developer
tools, which reach into all of them) are the top.
"""

import argparse
import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SUBSYSTEMS = ("battle", "combat", "items", "meta", "online", "shops", "stages")
TOP = ("app", "check", "dev")
GAME = ("engine", "tables", "core") + SUBSYSTEMS + TOP
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path):
    return path.split("/", 1)[0]


def read_includes(root):
    """Every game source and its quoted includes, as paths from the root."""
    includes = {}
    for top in GAME:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if d not in ("schema", "keyrules"))
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                with open(os.path.join(root, path), encoding="utf-8") as f:
                    includes[path] = INCLUDE.findall(f.read())
    return includes


def record_types(includes):
    """Subsystem headers whose includes stay at or below the record types (a fixed point)."""
    records = {p for p in includes if folder_of(p) in SUBSYSTEMS and p.endswith(".h")}
    changed = True
    while changed:
        changed = False
        for path in sorted(records):
            for inc in includes[path]:
                where = folder_of(inc)
                if where in ("engine", "tables") or inc in records:
                    continue
                records.discard(path)
                changed = True
                break
    return records


def layer(path, records):
    where = folder_of(path)
    if where == "engine":
        return 0
    if where == "tables":
        return 1
    if path in records:
        return 2
    if where == "core":
        return 3
    if where in SUBSYSTEMS:
        return 4
    return 5


NAMES = ["engine", "tables", "record type", "core", "behaviour", "app"]


def violations(includes):
    records = record_types(includes)
    found = []
    for path in sorted(includes):
        mine = layer(path, records)
        for inc in includes[path]:
            if folder_of(inc) not in GAME:
                continue  # generated headers (tables/*_Db.h) and third-party ones
            theirs = layer(inc, records)
            # Behaviour files of one subsystem may use another's; core files use each other.
            if theirs > mine:
                found.append(f"{path}: includes {inc} ({NAMES[theirs]}) from the {NAMES[mine]} layer")
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=ROOT, help="the tree to check (the repository by default)")
    found = violations(read_includes(parser.parse_args().root))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
