#!/usr/bin/env python3
"""Writes data/maps/<name>.json: one battle map per _Map of the stage table, plus "Raid_01" and
"LeagueBattle_01", and the cut-scene map of every event code of the stage table.

Run from anywhere: python3 tools/content/gen_maps.py [--check]
With --check nothing is written; the script fails when a file on disk differs from what it would
write.

A map is a flat ground of size [x, z] centred on the origin, walled on its four sides, with the
portals "A" (west) and "B" (east), the wave spawn points, the hero spots (their indices 0, 3, 6,
9 are the Gashi spots), the stage bullet spawners (on the maps of stage rows with bullet times:
two plain ones in opposite corners and a homing one on the north edge, plus a burst of three on
the boss maps; two with their own rhythm in the league arena), the background sprite and, on the
wave maps
of the adventure themes, one safe zone by the entrance. A map gets a spawn
point for every monster of its largest wave after the delivery enlargement (the largest
_IncMonsterCount of the delivery table), and the tower maps one for the most monsters a floor
can hold, with two to spare.
"""

import csv
import json
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TABLES = os.path.join(ROOT, "data", "tables")
OUT = os.path.join(ROOT, "data", "maps")

HERO_SPOTS = 12
SPARE_SPAWNS = 2


def rows(sheet):
    with open(os.path.join(TABLES, sheet + ".csv"), newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def range_top(text):
    parts = [float(p) for p in text.split("~")] if text else [0]
    return int(max(parts))


def needed_spawns():
    delivery_extra = max(int(r["IncMonsterCount"]) for r in rows("Delivery"))
    dungeon_top = max(range_top(r["Monster_Count"]) for r in rows("Dungeon"))
    need = {}
    for r in rows("Stage"):
        waves = [w for w in (r["Wave1_Mob_List"], r["Wave2_Mob_List"]) if w]
        biggest = max((len(w.split(",")) for w in waves), default=0)
        count = dungeon_top if r["ID"].startswith("Dungeon_") else biggest + delivery_extra
        need[r["Map"]] = max(need.get(r["Map"], 0), count)
    return need


def grid(count, width, depth, margin_x):
    """count points spread over the ground, rows front to back, kept clear of the portals."""
    cols = max(1, min(count, 6))
    lines = (count + cols - 1) // cols
    usable_x = width - 2 * margin_x
    points = []
    for i in range(count):
        c, r = i % cols, i // cols
        x = -usable_x / 2 + usable_x * (c + 0.5) / cols
        z = -depth / 2 + 1.5 + (depth - 3) * (r + 0.5) / lines
        points.append([round(x, 2), 0, round(z, 2)])
    return points


def bullet_maps():
    return {r["Map"] for r in rows("Stage") if r["Bullet_Time"].strip() not in ("", "-1")}


def bullet_makers(name, half, depth, stage_bullets):
    x, z = half - 3, depth / 2 - 1
    corners = [
        {"at": [-x, 0, z], "yaw": 135, "speed": "1~1.5", "angle": 20, "x": 1.5},
        {"at": [x, 0, -z], "yaw": 315, "speed": "1~1.5", "angle": 20, "x": 1.5},
    ]
    if name == "LeagueBattle_01":
        return [dict(c, stageDB=False, makeTime="4~7") for c in corners]
    if not stage_bullets:
        return []
    homing = {"at": [0, 0, z + 0.5], "yaw": 180, "bullet": "Bullet/HomingBullet_01", "speed": "0.8~1",
              "angle": 30, "x": 3, "homing": True}
    return corners + [homing]


def make_map(name, spawns, stage_bullets=False):
    theme = name.split("_")[0]
    boss = "_Boss_" in name
    if name == "Raid_01":
        width, depth = 30, 18
    elif name == "LeagueBattle_01":
        width, depth = 26, 14
    elif boss:
        width, depth = 30, 18
    elif theme == "Dungeon":
        width, depth = 24, 16
    else:
        width, depth = 28, 16
    half = width / 2
    data = {
        "size": [width, depth],
        "bg": theme + "_BG",
        "portals": {"A": [-(half - 1.5), 0, 0], "B": [half - 1.5, 0, 0]},
        "spawnPoints": grid(spawns + SPARE_SPAWNS, width, depth, 4),
        "heroPoints": grid(HERO_SPOTS, width, depth, 3),
    }
    makers = bullet_makers(name, half, depth, stage_bullets)
    if makers:
        data["bulletMakers"] = makers
    if makers and boss:
        x, z = half - 3, depth / 2 - 1
        data["bulletBurst"] = {"bullet": "Bullet/Bullet_01", "count": 3,
                               "points": [[-x, 0, z], [x, 0, z], [-x, 0, -z], [x, 0, -z]]}
    # The league arena: one point per fighter, the sides facing each other across the middle.
    if name == "LeagueBattle_01":
        data["fighterPoints"] = [[-6, 0, -3], [6, 0, 3], [-6, 0, 3], [6, 0, -3]]
    # The raid: the party's three stands facing the boss, and the spot the boss's skills aim at.
    if name == "Raid_01":
        data["partyPoints"] = [[-2.3, 0, -1.2], [-2.3, 0, 0], [-2.3, 0, 1.2]]
        data["bossPoint"] = [0, 0, 0]
        data["targetPoint"] = [-2.3, 0, 0]
    # Wave maps of the adventure themes keep a shelter in a corner by the entrance.
    if not boss and theme not in ("Raid", "LeagueBattle", "Dungeon", "Event"):
        data["safeZones"] = [[-(half - 4.5), 0, -(depth / 2 - 2)]]
        data["safeZoneRadius"] = 1.5
    return data


def render():
    need = needed_spawns()
    need.setdefault("Raid_01", 1)
    need.setdefault("LeagueBattle_01", 6)
    # Cut-scene maps of the stages' one-time events ("Event/" + code) have no waves.
    for r in rows("Stage"):
        if r["Event_Code"]:
            need.setdefault(r["Event_Code"], 0)
    shooting = bullet_maps()
    return {name: dump(make_map(name, count, name in shooting)) for name, count in sorted(need.items())}


def dump(value):
    return "{\n" + ",\n".join(f" {json.dumps(k)}: {json.dumps(v)}" for k, v in value.items()) + "\n}\n"


def main():
    check = "--check" in sys.argv[1:]
    files = render()
    stale = []
    for name, text in files.items():
        path = os.path.join(OUT, name + ".json")
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(path)
            except FileNotFoundError:
                stale.append(path)
        else:
            os.makedirs(OUT, exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if check and stale:
        print("out of date (run tools/content/gen_maps.py):", *stale, sep="\n  ")
        return 1
    if not check:
        print(f"wrote {len(files)} maps to {OUT}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
