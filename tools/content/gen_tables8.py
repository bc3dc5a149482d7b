#!/usr/bin/env python3
"""Writes the character, skin, stage, monster, boss, item and power-weight tables.

Run from anywhere:  python3 tools/content/gen_tables8.py [--check] [--report]
With --check nothing is written; the script fails when a file on disk differs from what it would
write (so the CSV files and key lists can be checked against the generator).

Every value is derived from a few balance curves below, so a change of tuning is one edit
here and a rerun. The script checks the cross-table references it writes (wave codes, drop
codes, opened stages, merge results) and stops on the first broken one.

It also writes tools/content/loc_keys_tables8.txt (localisation keys the content names) and
tools/content/resources_tables8.txt (template names the content names).

Choices other content relies on:
- Monster template names ("Mob/" + _PrefabName): the kind and the last two digits of the code,
  "Boss" kept ("Slime_0101" -> "Slime_01", "Orc_0102" -> "Orc_02", "Spider_Boss_0102" ->
  "Spider_Boss_02"); "_n"/"_h" variants, the endless-mode codes and the tower's "Dungeon_"
  codes share the template of their plain kind ("Dungeon_Slime_01" -> "Slime_01"). The first
  quest's "Slime_01" is met on "Stage_1_1_1". Only the five action bosses use their templates.
- Box items name their draw pools: Item_000401 "GachaBox_01", Item_000402 "GachaBox_02",
  Item_000403 "AccessoriBox_1", Item_000410 "GBox_01", Item_000600 "AccessoriBox_2" (item
  codes) and Item_000411 "Red_Box_01" (code and count entries).
- Stages open one chain: easy themes 1..4, then normal 101..104, then hard 1001..1004; the
  last hard stage lists "none_Stage_1004_10". Stage 0 of the easy themes is a practice stage
  that nothing opens. Wave lists hold plain mob codes (no "@" suffix); waves are at most seven
  monsters, so a map needs seven spawn points (delivery missions add their own extra).
- Only "Stage_1_1_1" names a cut-scene, "Event_Cut_01".
- Characters start capped at Config _Default_CharMaxLv (40) and each evolution adds one level
  for one evolution stone (Item_000049): normal and hard stages drop the stones and pay two at
  the first clear of their stage 5, so the levels the normal and hard themes ask for (up to 60)
  can be reached.
"""

import csv
import io
import math
import os
import sys

from script_outputs import write_or_check
from table_keys import check_sheet_keys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT_DIR = os.path.join(ROOT, "data", "tables")
KEY_TITLE = "ID"


def fmt(v):
    """Cell text of a value: ints plain, reals without trailing zeros, lists joined by ','."""
    if isinstance(v, bool):
        raise TypeError("bool cell")
    if isinstance(v, int):
        return str(v)
    if isinstance(v, float):
        if math.isnan(v) or math.isinf(v):
            raise ValueError("non-finite cell")
        s = ("%.4f" % v).rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    if isinstance(v, (list, tuple)):
        return ",".join(fmt(x) for x in v)
    return str(v)


def write_table(sheet, titles, rows):
    """rows: list of (key, [cells]) in key order."""
    check_sheet_keys(sheet, [key for key, _ in rows])
    buf = io.StringIO()
    w = csv.writer(buf, lineterminator="\n")
    w.writerow([KEY_TITLE] + titles)
    for key, cells in rows:
        if len(cells) != len(titles):
            raise ValueError("%s %s: %d cells for %d columns" % (sheet, key, len(cells), len(titles)))
        w.writerow([key] + [fmt(c) for c in cells])
    OUTPUTS[os.path.join(OUT_DIR, sheet + ".csv")] = buf.getvalue()


# Every file the script makes, by path; written (or compared, with --check) at the end.
OUTPUTS = {}


def flush(check):
    return write_or_check(OUTPUTS, ROOT, "gen_tables8.py", check)


def rnd(x):
    """Half to even, like the game's conversions."""
    return int(round(x))


# ----------------------------------------------------------------------------------------
# Items: equipment curves first, since the character and monster balance reads them.

WEAPON_COUNT, SHIELD_COUNT, ACCESSORI_COUNT = 23, 20, 12


def weapon_atk(i):
    return 0 if i == 0 else 6 + 7 * (i - 1)


def shield_def(i):
    return 0 if i == 0 else rnd(3 + 2.7 * (i - 1))


def accessori_hp(i):
    return 40 + 115 * (i - 1)


def equip_level(i, count):
    """Item level 1..5 spread over a family."""
    if i == 0:
        return 1
    return min(5, 1 + (i - 1) * 5 // count)


# Expected equipment index a player of level L wears.
def gear_index(L, count, per_level):
    return max(1, min(count, int(1 + (L - 1) / per_level)))


def gear_ramp(L):
    # A fresh character fights its first stages with little or no equipment.
    return min(1.0, (L - 1) / 4.0)


# ----------------------------------------------------------------------------------------
# Characters

CHAR_CODES = ["Char_01", "Char_02", "Char_03", "Char_04", "Char_05"]
MAX_LEVEL = 60

# atk, def, hp, atk speed, move speed factors; skill item; cash price; passive plan
CHAR_TEMPLATES = {
    "Char_01": dict(atk=1.00, df=1.00, hp=1.00, spd=1.00, mv=1.00, skill="Item_000050", price=-1,
                    passives=["IncMaxHP", "CRI", "IncATK", "IncDEF", "ATKSpeed", "BossAddDamage",
                              "IncCoin", "DecBulletDamage", "Penetration", "DoubleDamage", "Miss",
                              "IncCRIDamage"]),
    "Char_02": dict(atk=1.15, df=0.80, hp=0.90, spd=1.15, mv=1.03, skill="Item_000051", price=300,
                    passives=["IncATK", "ATKSpeed", "CRI", "IncCRIDamage", "Penetration", "IncATK",
                              "DoubleDamage", "BossAddDamage", "CRI", "IncMaxHP", "Miss",
                              "IncCRIDamage"]),
    "Char_03": dict(atk=0.90, df=1.30, hp=1.25, spd=0.90, mv=0.95, skill="Item_000052", price=500,
                    passives=["IncDEF", "IncMaxHP", "DecBulletDamage", "IncDEF", "Miss", "IncMaxHP",
                              "BossAddDamage", "IncATK", "DecBulletDamage", "IncDEF", "Penetration",
                              "IncMaxHP"]),
    "Char_04": dict(atk=1.05, df=0.90, hp=0.95, spd=1.05, mv=1.10, skill="Item_000050", price=800,
                    passives=["CRI", "Miss", "IncCoin", "IncCRIDamage", "ATKSpeed", "CRI",
                              "Penetration", "IncATK", "Miss", "DoubleDamage", "IncCoin",
                              "IncCRIDamage"]),
    "Char_05": dict(atk=1.12, df=1.12, hp=1.12, spd=1.05, mv=1.05, skill="Item_000052", price=-1,
                    passives=["IncATK", "IncDEF", "IncMaxHP", "CRI", "BossAddDamage", "ATKSpeed",
                              "DoubleDamage", "Penetration", "DecBulletDamage", "Miss", "IncCoin",
                              "IncCRIDamage"]),
}

# Passive amount by stat at the k-th unlock (k from 0), in the stat's own unit; integer stats
# get whole numbers so no half-way rounding is involved.
def passive_value(stat, k):
    step = 1 + k / 4.0
    table = {
        "IncMaxHP": rnd(40 * step), "IncATK": rnd(5 * step), "IncDEF": rnd(3 * step),
        "BossAddDamage": rnd(8 * step), "CRI": round(2.0 * step, 1),
        "ATKSpeed": round(0.04 * step, 2), "IncCoin": round(3.0 * step, 1),
        "DecBulletDamage": round(4.0 * step, 1), "Penetration": round(3.0 * step, 1),
        "DoubleDamage": round(2.0 * step, 1), "Miss": round(2.0 * step, 1),
        "IncCRIDamage": round(10.0 * step, 1),
    }
    return table[stat]


def base_char_atk(L):
    return 15 + 3.2 * (L - 1)


def base_char_def(L):
    return 5 + 1.0 * (L - 1)


def base_char_hp(L):
    return 150 + 24 * (L - 1)


def max_exp(L):
    return rnd(20 * L ** 1.5 + 10)


def char_rows():
    rows = []
    for code in CHAR_CODES:
        t = CHAR_TEMPLATES[code]
        for L in range(1, MAX_LEVEL + 1):
            ptype, pval = "", 0.0
            if L % 5 == 0:
                k = L // 5 - 1
                ptype = t["passives"][k]
                pval = float(passive_value(ptype, k))
            slots = 1 + (L >= 20) + (L >= 40)
            cells = [
                "CharName/" + code,
                t["skill"],
                ptype,
                pval,
                t["price"] if L == 1 else 0,
                slots,
                max_exp(L),
                rnd(base_char_hp(L) * t["hp"]),
                rnd(base_char_def(L) * t["df"]),
                rnd(base_char_atk(L) * t["atk"]),
                round((1.0 + 0.005 * (L - 1)) * t["spd"], 3),
                round((5.0 + 0.01 * (L - 1)) * t["mv"], 3),
                200 + 50 * L,
                5 if L % 5 == 0 else 1,
            ]
            rows.append(("%s_Lv%d" % (code, L), cells))
    return rows


CHAR_TITLES = ["Name", "Skill_Code", "GetPassive_Type", "GetPassive_Value", "CashPrice",
               "Skill_Slot", "MaxExp", "MaxHP", "DEF", "ATK", "ATKSpeed", "MoveSpeed",
               "LevelUpReward_Coin", "LevelUpReward_Cash"]

# ----------------------------------------------------------------------------------------
# Skins: skin 0 is the one every character starts with, no bonus and no price.

SKIN_COUNTS = {"Char_01": 5, "Char_02": 4, "Char_03": 4, "Char_04": 4, "Char_05": 2}
SKIN_TITLES = ["Name", "IncMoveSpeed", "IncMaxHP", "IncATK", "ATKSpeed", "IncDEF", "CRI",
               "IncCoin", "BossAddDamage", "DecBulletDamage", "DoubleDamage", "Penetration",
               "Miss", "IncCRIDamage", "IncSkillLv", "CoinPrice", "CashPrice"]
# (bonus column, amount, coin price, cash price) per skin number 1..4, per character
SKIN_PLAN = {
    "Char_01": [("IncMaxHP", 80, 30000, 0), ("IncATK", 8, 0, 300), ("CRI", 3.0, 0, 500),
                ("BossAddDamage", 20, 0, 800)],
    "Char_02": [("IncATK", 10, 40000, 0), ("ATKSpeed", 0.1, 0, 400), ("IncCRIDamage", 20.0, 0, 700)],
    "Char_03": [("IncDEF", 6, 40000, 0), ("IncMaxHP", 150, 0, 400), ("DecBulletDamage", 8.0, 0, 700)],
    "Char_04": [("IncMoveSpeed", 8.0, 40000, 0), ("Miss", 4.0, 0, 400), ("IncCoin", 10.0, 0, 700)],
    "Char_05": [("IncSkillLv", 1, 0, 1000)],
}


def skin_rows():
    rows = []
    for code in CHAR_CODES:
        for n in range(SKIN_COUNTS[code]):
            bonus = {t: 0 for t in SKIN_TITLES[1:15]}
            coin = cash = 0
            if n > 0:
                col, amount, coin, cash = SKIN_PLAN[code][n - 1]
                bonus[col] = amount
            cells = ["SkinName/%s_%d" % (code, n)]
            for t in SKIN_TITLES[1:15]:
                v = bonus[t]
                is_int = t in ("IncMaxHP", "IncATK", "IncDEF", "BossAddDamage", "IncSkillLv")
                cells.append(int(v) if is_int else float(v))
            cells += [coin, cash]
            rows.append(("%s_%d" % (code, n), cells))
    return rows


# ----------------------------------------------------------------------------------------
# Expected player of a level: character 01 with the equipment it has found by then.

def player(L):
    # Equipment taken as a smooth curve (the families grow linearly), so monster growth,
    # which is linear per level, can follow it.
    g = gear_ramp(L)
    w = min(WEAPON_COUNT, 1 + (L - 1) / 2.6)
    sh = min(SHIELD_COUNT, 1 + (L - 1) / 3.0)
    ac = min(ACCESSORI_COUNT, 1 + (L - 1) / 5.2)
    atk = base_char_atk(L) + g * (6 + 7 * (w - 1))
    df = base_char_def(L) + g * (3 + 2.7 * (sh - 1))
    hp = base_char_hp(L) + g * (40 + 115 * (ac - 1))
    return atk, df, hp


# ----------------------------------------------------------------------------------------
# Monsters

MONSTER_KEYS = """Dungeon_Slime_01 Dungeon_Slime_02 Dungeon_Orc_01 Dungeon_Bat_01 Dungeon_Skele_Archer_01
Dungeon_RedBat_01 Dungeon_Goblin_01 Dungeon_Jangro_02 Dungeon_Totem_01 Dungeon_Orc_02
Dungeon_FireBall_01 Dungeon_Devil_01 Dungeon_Ninja_01 Dungeon_Egg_01 Dungeon_Wolf_01
Dungeon_Skele_Archer_02 Orc_0101 Orc_0102 Slime_0101 Bat_0101 Skele_Archer_0101 Goblin_0101 Bat_0102
Jangro_0101 Skele_Archer_0102 Orc_Boss_0101 Totem_Boss_0101 RedBat_Boss_0101 Slime_Boss_0102
Spider_Boss_0101 RedBat_Boss_0102 Goblin_Boss_0101 Jangro_Boss_0101 Skele_Archer_Boss_0101
Spider_Boss_0102 Forest_Infinity_Orc_0101 Forest_Infinity_Slime_0101 Forest_Infinity_Bat_0101
Forest_Infinity_Skele_Archer_0101 Forest_Infinity_Goblin_0101 Forest_Infinity_Jangro_0101 Orc_0201
Slime_0201 Totem_0201 Bat_0201 Skele_Archer_0201 Jangro_0201 Ninja_0201 FireBall_0201 Orc_Boss_0201
Slime_Boss_0201 Bat_Boss_0201 Totem_Boss_0201 Skele_Archer_Boss_0201 Orc_Boss_0202 Ninja_Boss_0202
Jangro_Boss_0201 Skele_Archer_Boss_0202 Box_Boss_0201 Farm_Infinity_Orc_0201
Farm_Infinity_Slime_0201 Farm_Infinity_Bat_0201 Farm_Infinity_Skele_Archer_0201
Farm_Infinity_Jangro_0201 Farm_Infinity_Totem_0201 Farm_Infinity_FireBall_0201 Orc_0301
FireBall_0301 Totem_0301 Jangro_0301 Skele_Archer_0301 Devil_0301 Goblin_0301 Egg_0301 Orc_Boss_0301
FireBall_Boss_0301 Jangro_Boss_0301 Skele_Archer_Boss_0301 Totem_Boss_0301 Egg_Boss_0301
Devil_Boss_0301 Goblin_Boss_0301 Bat_Boss_0301 DeathWing_Boss_0301 Graveyard_Infinity_Orc_0301
Graveyard_Infinity_FireBall_0301 Graveyard_Infinity_Totem_0301 Graveyard_Infinity_Jangro_0301
Graveyard_Infinity_Skele_Archer_0301 Graveyard_Infinity_Devil_0301 Graveyard_Infinity_Goblin_0301
Graveyard_Infinity_Egg_Boss_0301 Slime_0401 Ninja_0401 Skele_Archer_0401 Egg_0401 Goblin_0401
Orc_0401 Bat_0401 Dungeon_Wolf_0401 Totem_0401 Ninja_Boss_0401 Slime_Boss_0401 Totem_Boss_0401
Egg_Boss_0401 Goblin_Boss_0401 Orc_Boss_0401 Bat_Boss_0401 Dungeon_Wolf_Boss_0401 Slime_Boss_0402
Robot_Boss_0401 Lap_Infinity_Slime_0401 Lap_Infinity_Ninja_0401 Lap_Infinity_Skele_Archer_0401
Lap_Infinity_Egg_0401 Lap_Infinity_Goblin_0401 Lap_Infinity_Orc_0401 Lap_Infinity_Bat_0401
Lap_Infinity_Dungeon_Wolf_0401 Lap_Infinity_Totem_0401 Orc_Boss_0101_n Totem_Boss_0101_n
RedBat_Boss_0101_n Slime_Boss_0102_n Spider_Boss_0101_n RedBat_Boss_0102_n Goblin_Boss_0101_n
Jangro_Boss_0101_n Skele_Archer_Boss_0101_n Spider_Boss_0102_n Orc_Boss_0201_n Slime_Boss_0201_n
Bat_Boss_0201_n Totem_Boss_0201_n Skele_Archer_Boss_0201_n Orc_Boss_0202_n Ninja_Boss_0202_n
Jangro_Boss_0201_n Skele_Archer_Boss_0202_n Box_Boss_0201_n Orc_Boss_0301_n FireBall_Boss_0301_n
Jangro_Boss_0301_n Skele_Archer_Boss_0301_n Totem_Boss_0301_n Egg_Boss_0301_n Devil_Boss_0301_n
Goblin_Boss_0301_n Bat_Boss_0301_n DeathWing_Boss_0301_n Ninja_Boss_0401_n Slime_Boss_0401_n
Totem_Boss_0401_n Egg_Boss_0401_n Goblin_Boss_0401_n Orc_Boss_0401_n Bat_Boss_0401_n
Dungeon_Wolf_Boss_0401_n Slime_Boss_0402_n Robot_Boss_0401_n Orc_0101_h Orc_0102_h Slime_0101_h
Bat_0101_h Skele_Archer_0101_h Goblin_0101_h Bat_0102_h Jangro_0101_h Skele_Archer_0102_h
Orc_Boss_0101_h Totem_Boss_0101_h RedBat_Boss_0101_h Slime_Boss_0102_h Spider_Boss_0101_h
RedBat_Boss_0102_h Goblin_Boss_0101_h Jangro_Boss_0101_h Skele_Archer_Boss_0101_h Spider_Boss_0102_h
Orc_0201_h Slime_0201_h Totem_0201_h Bat_0201_h Skele_Archer_0201_h Jangro_0201_h Ninja_0201_h
FireBall_0201_h Orc_Boss_0201_h Slime_Boss_0201_h Bat_Boss_0201_h Totem_Boss_0201_h
Skele_Archer_Boss_0201_h Orc_Boss_0202_h Ninja_Boss_0202_h Jangro_Boss_0201_h
Skele_Archer_Boss_0202_h Box_Boss_0201_h Orc_0301_h FireBall_0301_h Totem_0301_h Jangro_0301_h
Skele_Archer_0301_h Devil_0301_h Goblin_0301_h Egg_0301_h Orc_Boss_0301_h FireBall_Boss_0301_h
Jangro_Boss_0301_h Skele_Archer_Boss_0301_h Totem_Boss_0301_h Egg_Boss_0301_h Devil_Boss_0301_h
Goblin_Boss_0301_h Bat_Boss_0301_h DeathWing_Boss_0301_h Slime_0401_h Ninja_0401_h
Skele_Archer_0401_h Egg_0401_h Goblin_0401_h Orc_0401_h Bat_0401_h Dungeon_Wolf_0401_h Totem_0401_h
Ninja_Boss_0401_h Slime_Boss_0401_h Totem_Boss_0401_h Egg_Boss_0401_h Goblin_Boss_0401_h
Orc_Boss_0401_h Bat_Boss_0401_h Dungeon_Wolf_Boss_0401_h Slime_Boss_0402_h Robot_Boss_0401_h""".split()

THEME_MOBS = {
    1: ["Slime_0101", "Bat_0101", "Orc_0101", "Goblin_0101", "Skele_Archer_0101", "Jangro_0101",
        "Bat_0102", "Orc_0102", "Skele_Archer_0102"],
    2: ["Slime_0201", "Orc_0201", "Bat_0201", "Skele_Archer_0201", "Totem_0201", "Jangro_0201",
        "FireBall_0201", "Ninja_0201"],
    3: ["Orc_0301", "Goblin_0301", "FireBall_0301", "Skele_Archer_0301", "Totem_0301",
        "Jangro_0301", "Egg_0301", "Devil_0301"],
    4: ["Slime_0401", "Bat_0401", "Goblin_0401", "Orc_0401", "Skele_Archer_0401", "Egg_0401",
        "Ninja_0401", "Dungeon_Wolf_0401", "Totem_0401"],
}
# One boss per stage 1..10, in stage order.
THEME_BOSSES = {
    1: ["Orc_Boss_0101", "Totem_Boss_0101", "RedBat_Boss_0101", "Slime_Boss_0102",
        "Spider_Boss_0101", "RedBat_Boss_0102", "Goblin_Boss_0101", "Jangro_Boss_0101",
        "Skele_Archer_Boss_0101", "Spider_Boss_0102"],
    2: ["Orc_Boss_0201", "Slime_Boss_0201", "Bat_Boss_0201", "Totem_Boss_0201",
        "Skele_Archer_Boss_0201", "Orc_Boss_0202", "Ninja_Boss_0202", "Jangro_Boss_0201",
        "Skele_Archer_Boss_0202", "Box_Boss_0201"],
    3: ["Orc_Boss_0301", "FireBall_Boss_0301", "Jangro_Boss_0301", "Skele_Archer_Boss_0301",
        "Totem_Boss_0301", "Egg_Boss_0301", "Devil_Boss_0301", "Goblin_Boss_0301",
        "Bat_Boss_0301", "DeathWing_Boss_0301"],
    4: ["Ninja_Boss_0401", "Slime_Boss_0401", "Totem_Boss_0401", "Egg_Boss_0401",
        "Goblin_Boss_0401", "Orc_Boss_0401", "Bat_Boss_0401", "Dungeon_Wolf_Boss_0401",
        "Slime_Boss_0402", "Robot_Boss_0401"],
}
ACTION_BOSSES = ["Spider_Boss_0101", "Spider_Boss_0102", "Box_Boss_0201", "DeathWing_Boss_0301",
                 "Robot_Boss_0401"]

def theme_of_code(code):
    digits = code.split("_")[-1]
    return int(digits[:2])


def plain_code(code):
    """The code without its difficulty suffix."""
    return code[:-2] if code.endswith("_n") or code.endswith("_h") else code


def prefab_name(code):
    c = code
    if c.endswith("_n") or c.endswith("_h"):
        c = c[:-2]
    for p in ("Forest_Infinity_", "Farm_Infinity_", "Graveyard_Infinity_", "Lap_Infinity_"):
        if c.startswith(p):
            c = c[len(p):]
    if c.startswith("Dungeon_"):
        c = c[len("Dungeon_"):]
    parts = c.split("_")
    if len(parts[-1]) == 4:
        parts[-1] = parts[-1][2:]
    return "_".join(parts)


def kind_of(code):
    return prefab_name(code).rsplit("_", 1)[0].replace("_Boss", "")


# a, d, h: attack, defence, hit-point factors; spd swings per second; timing; move; cri;
# skill (code, factor, cool) or None; coin factor
KINDS = {
    "Slime":        dict(a=0.70, d=0.60, h=0.90, spd=0.8, timing=[], mv=0.7, cri=0.0, skill=None),
    "Bat":          dict(a=0.80, d=0.50, h=0.60, spd=1.2, timing=[], mv=1.3, cri=2.0, skill=None),
    "RedBat":       dict(a=0.90, d=0.60, h=0.70, spd=1.2, timing=[], mv=1.3, cri=4.0, skill=None),
    "Orc":          dict(a=1.00, d=1.10, h=1.30, spd=0.8, timing=[3, 1.5], mv=0.8, cri=3.0, skill=None),
    "Goblin":       dict(a=1.00, d=0.80, h=0.90, spd=1.1, timing=[], mv=1.1, cri=5.0, skill=None),
    "Skele_Archer": dict(a=0.90, d=0.70, h=0.80, spd=0.7, timing=[], mv=0.6, cri=3.0,
                         skill=("Arrow_Shot_01", 1.3, "6~9")),
    "Jangro":       dict(a=1.10, d=0.90, h=1.10, spd=0.9, timing=[2, 1.0], mv=0.9, cri=4.0, skill=None),
    "Totem":        dict(a=1.20, d=1.30, h=1.50, spd=0.6, timing=[], mv=0.0, cri=0.0,
                         skill=("Totem_Lightning_01", 1.5, "7~10")),
    "FireBall":     dict(a=1.10, d=0.60, h=0.70, spd=0.7, timing=[], mv=1.0, cri=0.0,
                         skill=("FireBall_Shot_01", 1.4, "5~8")),
    "Ninja":        dict(a=1.20, d=0.70, h=0.80, spd=1.3, timing=[4, 2.0], mv=1.4, cri=10.0,
                         skill=("Ninja_Shuriken_01", 1.2, "6~9")),
    "Devil":        dict(a=1.30, d=1.00, h=1.20, spd=0.9, timing=[], mv=0.9, cri=5.0,
                         skill=("Devil_Flame_01", 1.6, "8~11")),
    "Egg":          dict(a=0.80, d=1.50, h=1.80, spd=0.5, timing=[], mv=0.4, cri=0.0, skill=None),
    "Wolf":         dict(a=1.10, d=0.80, h=1.00, spd=1.2, timing=[3, 1.2], mv=1.4, cri=6.0, skill=None),
    "Spider":       dict(a=1.10, d=1.00, h=1.10, spd=0.8, timing=[], mv=1.0, cri=5.0, skill=None),
    "Box":          dict(a=1.10, d=1.30, h=1.20, spd=0.6, timing=[], mv=0.6, cri=0.0, skill=None),
    "DeathWing":    dict(a=1.25, d=1.00, h=1.10, spd=0.9, timing=[], mv=1.1, cri=8.0, skill=None),
    "Robot":        dict(a=1.25, d=1.30, h=1.20, spd=0.8, timing=[], mv=0.8, cri=5.0, skill=None),
}

# Share of the expected player's numbers a plain monster of factor 1 carries.
MOB_ATK_HP_SHARE = 0.025  # a hit costs about 3 % of the player's hit points beyond defence
MOB_DEF_SHARE = 0.30      # of the player's attack
MOB_HP_HITS = 2.2         # plain hits of the player to fell a factor-1 monster
BOSS_HP = 6.5             # boss hit-point multiple over a plain monster
ACTION_BOSS_HP = 9.0
BOSS_ATK = 1.0
HARD = 1.18               # "_h" monsters over their plain codes at the same level


def mob_target(code, M):
    """(atk, def, hp) a monster of this code should have at level M."""
    k = KINDS[kind_of(code)]
    p_atk, p_def, p_hp = player(M)
    boss = "_Boss_" in code
    a, d, h = k["a"], k["d"], k["h"]
    if boss:
        a = a * BOSS_ATK
        h = h * (ACTION_BOSS_HP if plain_code(code) in ACTION_BOSSES else BOSS_HP)
    if code.endswith("_h"):
        a, d, h = a * HARD, d * HARD, h * HARD
    atk = a * (p_def + MOB_ATK_HP_SHARE * p_hp)
    df = d * MOB_DEF_SHARE * p_atk
    hp = h * MOB_HP_HITS * (0.95 * p_atk - MOB_DEF_SHARE * p_atk)
    return atk, df, hp


def fit_line(fun, levels):
    """Whole-number base at level 1 and growth per level that stay closest (in the worst
    relative error) to the wanted values over the levels a code fights at."""
    levels = sorted(set(levels))
    want = {L: fun(L) for L in levels}
    lo, hi = levels[0], levels[-1]
    slope = 0 if hi == lo else (want[hi] - want[lo]) / (hi - lo)
    best = None
    for inc in range(0, int(max(0, slope) * 2) + 3):
        offsets = [want[L] - inc * (L - 1) for L in levels]
        for base in range(max(1, rnd(min(offsets)) - 1), max(1, rnd(max(offsets))) + 2):
            # the first levels a code meets weigh double: that is where a new player meets it
            err = max(abs(base + inc * (L - 1) - want[L]) / max(1.0, want[L]) * (2 if L <= lo + 8 else 1)
                      for L in levels)
            if best is None or err < best[0]:
                best = (err, base, inc)
    return best[1], best[2]


# Tower monsters: the tower sets level floor / 10 + 1 (boss + 1); a tower level q plays like
# an adventure stage of level 1 + 1.8 (q - 1).
def tower_level_to_stage(q):
    return 1 + 1.8 * (q - 1)


# ----------------------------------------------------------------------------------------
# Stages

EASY, NORMAL, HARD_T = (1, 2, 3, 4), (101, 102, 103, 104), (1001, 1002, 1003, 1004)
THEME_MAP = {1: "Forest", 2: "Farm", 3: "Graveyard", 4: "Lap"}


def maps_of(theme, stage):
    if stage == 10 or (stage == 5 and theme in (1, 101, 1001)):
        return 2
    return 3


def stage_keys():
    keys = ["Dungeon_01", "Dungeon_02"]
    for t in EASY + NORMAL + HARD_T:
        stages = list(range(1, 11)) + ([0] if t < 100 else [])
        for s in stages:
            for m in range(1, maps_of(t, s) + 1):
                keys.append("Stage_%d_%d_%d" % (t, s, m))
    return keys


def mob_level(t, s, m):
    base = t % 100 if t < 1000 else t - 1000
    if t < 100:
        lv = 1 + (base - 1) * 8 + (s - 1) * 0.8
    elif t < 1000:
        lv = 30 + (base - 1) * 6 + (s - 1) * 0.6
    else:
        lv = 45 + (base - 1) * 5 + (s - 1) * 0.5
    if s == 0:
        lv = 1 + (base - 1) * 8
    return int(lv) + (1 if m >= 2 and s != 0 else 0)


def pick(pool, n, seed):
    return [pool[(seed + i * 3) % len(pool)] for i in range(n)]


def stage_design(t, s):
    """Per-map rows of one stage: list of dicts."""
    base = t % 100 if t < 1000 else t - 1000
    hard = t > 1000
    pool_all = THEME_MOBS[base]
    # Stage s of a theme meets the first 2 + s kinds of the theme (all of them from stage 7).
    pool = pool_all[:min(len(pool_all), 2 + max(1, s))]
    boss = THEME_BOSSES[base][max(1, s) - 1]
    if t > 100 and t < 1000:
        boss += "_n"
    if hard:
        pool = [c + "_h" for c in pool]
        boss += "_h"
    n_maps = maps_of(t, s)
    out = []
    for m in range(1, n_maps + 1):
        lv = mob_level(t, s, m)
        last = m == n_maps
        # waves stay within seven monsters, so a map needs at most seven spawn points
        grow = max(0, s - 1) // 4 + (1 if t > 100 else 0)
        if s == 0:
            pool0 = pool_all[:2] if not hard else [c + "_h" for c in pool_all[:2]]
            w1 = pick(pool0, 3, m)
            w2 = pick(pool0, 3, m + 1) if not last else []
            stype = "Normal"
        elif not last:
            w1 = pick(pool, min(6, 4 + grow), s * 7 + m)
            w2 = pick(pool, min(7, 4 + grow + (1 if s >= 5 else 0)), s * 11 + m * 5 + 1)
            stype = "Normal"
        else:
            w1 = pick(pool, 2 + grow // 2, s * 13 + 2) + [boss]
            w2 = []
            stype = "Boss"
        if s == 0:
            stype = "Normal"
            # a practice stage: its last map is a plain wave too, so it ends on a weak boss
            if last:
                w1 = pick(pool0, 2, 5) + [pool0[0]]
                stype = "Boss"
        if t == 1 and s == 1 and m == 1:
            # the first quest asks for three "Slime_01" kills
            w1 = ["Slime_0101", "Slime_0101", "Slime_0101", "Bat_0101"]
            w2 = ["Slime_0101", "Bat_0101", "Slime_0101", "Slime_0101"]
        if stype == "Boss":
            mapname = "%s_Boss_%02d" % (THEME_MAP[base], 2 if plain_code(boss) in ACTION_BOSSES else 1)
        else:
            mapname = "%s_Map_%02d" % (THEME_MAP[base], 1 + (s + m) % 4)
        weather = "Clear"
        if base == 3 and (s + m) % 2 == 0:
            weather = "Night"
        elif base == 2 and (s + m) % 3 == 0:
            weather = "Rain"
        elif base == 4 and hard and m == 1:
            weather = "Night"
        start = "A" if (s + m) % 2 == 0 else "B"
        idx = (base - 1) * 10 + max(1, s)
        if t < 100 and (base == 1 and s <= 3 or s == 0):
            bullet, homing, hcount = "-1", "-1", 0
        else:
            diff = 0 if t < 100 else (1 if t < 1000 else 2)
            lo = max(3, 12 - idx // 5 - diff * 2)
            bullet = "%d~%d" % (lo, lo + 4)
            hlo = max(6, 20 - idx // 4 - diff * 3)
            homing = "%d~%d" % (hlo, hlo + 5)
            hcount = min(4, idx // 12 + diff)
        out.append(dict(m=m, lv=lv, w1=w1, w2=w2, stype=stype, map=mapname, weather=weather,
                        start=start, bullet=bullet, homing=homing, hcount=hcount))
    return out


def stage_first_row_data(t, s):
    base = t % 100 if t < 1000 else t - 1000
    diff = 0 if t < 100 else (1 if t < 1000 else 2)
    lv = mob_level(t, s, 1)
    code = lambda tt, ss: "Stage_%d_%d_1" % (tt, ss)
    if s == 0:
        opens = []
    elif s < 10:
        opens = [code(t, s + 1)]
    elif t in (1, 2, 3):
        opens = [code(t + 1, 1)]
    elif t == 4:
        opens = [code(101, 1)]
    elif t in (101, 102, 103):
        opens = [code(t + 1, 1)]
    elif t == 104:
        opens = [code(1001, 1)]
    elif t in (1001, 1002, 1003):
        opens = [code(t + 1, 1)]
    else:
        opens = ["none_Stage_1004_10"]
    # the stage that opens this one (no reader; kept for whoever edits the sheet)
    need = ""
    if s > 1:
        need = code(t, s - 1)
    elif s == 1 and t not in (1,):
        prev = {2: 1, 3: 2, 4: 3, 101: 4, 102: 101, 103: 102, 104: 103, 1001: 104, 1002: 1001,
                1003: 1002, 1004: 1003}[t]
        need = code(prev, 10)
    exp = rnd(max_exp(max(1, lv)) * (0.6 if s != 0 else 0.2) * (1 + 0.25 * diff))
    coin = rnd((60 + 25 * lv) * (1 + 0.3 * diff))
    bp = 1 + max(0, s - 1) // 3 + diff
    drop_p = 12 + diff * 4 + (3 if s >= 5 else 0)
    drops = [("Item_000030", 40), ("Item_000001", 25), ("Item_000031", 15), ("Item_000042", 15)]
    if lv >= 10:
        drops.append(("Item_000002", 10))
        drops.append(("Item_000043", 8))
    if lv >= 25:
        drops.append(("Item_000003", 8))
        drops.append(("Item_000044", 5))
        drops.append(("Item_000040", 3))
    if lv >= 40:
        drops.append(("Item_000004", 5))
        drops.append(("Item_000045", 3))
    if diff == 2:
        drops.append(("Item_000060", 2))
        drops.append(("Item_000061", 2))
    if diff >= 1:
        # Evolution stones: past the starting level cap every level costs one evolution.
        drops.append(("Item_000049", 3 if diff == 1 else 5))
    if s == 0:
        drops = [("Item_000030", 50), ("Item_000001", 50)]
    gimmick = 0 if (t < 100 and (base == 1 and s <= 5)) or s == 0 else min(25, 5 + (base - 1) * 3 + diff * 5)
    if s == 10:
        reward = "Cash(%d)" % (30 + 20 * diff + 5 * base)
    elif s == 5 and diff >= 1:
        reward = "Item_000049(2)"
    elif s == 5:
        reward = "Item_000031(%d)" % (3 + diff * 2)
    elif s == 0:
        reward = ""
    elif s % 2 == 0:
        reward = "Item_000020(%d)" % (2 + diff)
    else:
        reward = "Coin(%d)" % (rnd(coin * 2 / 10) * 10)
    if opens and opens[0].startswith("none"):
        reward = ""  # the last stage opens nothing, so a first-clear reward would never pay
    return dict(opens=opens, need=need, event="Event_Cut_01" if (t, s) == (1, 1) else "",
                exp=exp, drop_p=drop_p, drops=drops, gimmick=gimmick, bp=bp, coin=coin,
                reward=reward)


STAGE_TITLES = ["Open_StageCode", "Need_StageCode", "Event_Code", "Stage_Type", "Map", "Weather",
                "Mob_Lv", "Wave1_Mob_List", "Wave2_Mob_List", "Start_Point", "Bullet_Time",
                "Homing_Bullet_Time", "Max_Homing_Bullet_Count", "Reward_Exp",
                "Drop_Item_Probability", "Drop_Item_List", "Drop_Item_List_Probability",
                "Gimmick_Probability", "Reward_BP", "Reward_Coin", "Buff_Cost", "Clear_Reward"]

DUNGEON_POOLS = {
    "Dungeon_01": (["Dungeon_Slime_01", "Dungeon_Slime_02", "Dungeon_Orc_01", "Dungeon_Bat_01",
                    "Dungeon_Skele_Archer_01", "Dungeon_RedBat_01", "Dungeon_Goblin_01",
                    "Dungeon_Jangro_02"],
                   ["Dungeon_Totem_01", "Dungeon_Orc_02", "Dungeon_FireBall_01", "Dungeon_Devil_01"]),
    "Dungeon_02": (["Dungeon_Ninja_01", "Dungeon_Egg_01", "Dungeon_Wolf_01",
                    "Dungeon_Skele_Archer_02", "Dungeon_Goblin_01", "Dungeon_Bat_01"],
                   ["Dungeon_Devil_01", "Dungeon_Wolf_01", "Dungeon_Orc_02", "Dungeon_FireBall_01"]),
}


def stage_rows():
    rows = []
    usage = {}  # mob code -> set of levels it fights at
    for key in ("Dungeon_01", "Dungeon_02"):
        w1, w2 = DUNGEON_POOLS[key]
        rows.append((key, [[], "", "", "Normal", key.replace("Dungeon_", "Dungeon_Map_"), "Clear",
                           0, w1, w2, "A", "-1", "-1", 0, 300 if key == "Dungeon_01" else 400,
                           0, [], [], 0, 0, 0, [], ""]))
    for t in EASY + NORMAL + HARD_T:
        stages = list(range(1, 11)) + ([0] if t < 100 else [])
        for s in stages:
            first = stage_first_row_data(t, s)
            for mp in stage_design(t, s):
                for c in mp["w1"] + mp["w2"]:
                    usage.setdefault(c, set()).add(mp["lv"])
                if mp["m"] == 1:
                    f = first
                    cells = [f["opens"], f["need"], f["event"]]
                else:
                    f = None
                    cells = [[], "", ""]
                cells += [mp["stype"], mp["map"], mp["weather"], mp["lv"], mp["w1"], mp["w2"],
                          mp["start"], mp["bullet"], mp["homing"], mp["hcount"]]
                if f:
                    cells += [f["exp"], f["drop_p"], [d for d, _ in f["drops"]],
                              [w for _, w in f["drops"]], f["gimmick"], f["bp"], f["coin"], [],
                              f["reward"]]
                else:
                    cells += [0, 0, [], [], 0, 0, 0, [], ""]
                rows.append(("Stage_%d_%d_%d" % (t, s, mp["m"]), cells))
    return rows, usage


# ----------------------------------------------------------------------------------------

MONSTER_TITLES = ["PrefabName", "Inc_Stat", "ATK", "DEF", "HP", "CRI", "ATKSpeed", "ATKTiming",
                  "MoveSpeed", "Skill_ATK", "Skill_Prefabs", "Skill_Cool_Time", "Reward_Coin"]


def level_range(code, usage):
    if code in usage:
        return min(usage[code]), max(usage[code])
    plain = code[:-2] if code.endswith("_n") or code.endswith("_h") else code
    if "Infinity" in code:
        # the endless mode is never entered; size them like their theme's easy stages
        t = theme_of_code(code)
        return 1 + (t - 1) * 8, 9 + (t - 1) * 8
    if plain in usage:
        return min(usage[plain]), max(usage[plain])
    return None


def monster_rows(usage):
    rows = []
    for code in MONSTER_KEYS:
        k = KINDS[kind_of(code)]
        boss = "_Boss_" in code
        tower = code.startswith("Dungeon_") and not code.endswith("0401") and "0401_" not in code
        if tower:
            # the tower's level q stands for a stage level; fit growth per tower level
            fun = lambda q, i: mob_target(code, tower_level_to_stage(q))[i]
            levels = list(range(1, 41))
        else:
            rng = level_range(code, usage)
            if rng is None:
                raise SystemExit("no level range for " + code)
            levels = sorted(usage.get(code, set(range(rng[0], rng[1] + 1))))
            # growth also serves delivery missions, which raise the level above the stage's
            levels += [levels[-1] + 4, levels[-1] + 8]
            fun = lambda M, i: mob_target(code, M)[i]
        lo, hi = levels[0], levels[-1]
        atk = fit_line(lambda x: fun(x, 0), levels)
        df = fit_line(lambda x: fun(x, 1), levels)
        hp = fit_line(lambda x: fun(x, 2), levels)
        spd = k["spd"] * (0.75 if boss else 1.0)
        timing = [3, 2.0] if boss and not k["timing"] else k["timing"]
        move = k["mv"] if not boss else max(0.5, k["mv"] * 0.8)
        if kind_of(code) == "Totem" and boss:
            move = 0.0
        skill_atk, skill_prefabs, cool = [], [], ""
        plain = code[:-2] if code.endswith("_n") or code.endswith("_h") else code
        if boss and plain not in ACTION_BOSSES:
            skill_prefabs = [kind_of(code) + "_Boss_Skill_01"]
            skill_atk = [1.8]
            cool = "8~12"
        elif not boss and k["skill"]:
            sc, sf, sct = k["skill"]
            skill_prefabs, skill_atk, cool = [sc], [sf], sct
        mid = (lo + hi) / 2.0 if not tower else tower_level_to_stage(10)
        coin = rnd((2 + 0.5 * mid) * (12 if boss else 1) * (1.2 if code.endswith("_h") else 1))
        cells = [prefab_name(code), [atk[1], df[1], hp[1]], atk[0], df[0], hp[0], float(k["cri"]),
                 float(spd), [float(x) for x in timing], float(move), skill_atk, skill_prefabs,
                 cool, coin]
        rows.append((code, cells))
    return rows


BOSS_TITLES = ["Action_Cool_Time", "HP_100_Action", "HP_100_Probability", "HP_50_Action",
               "HP_50_Probability"]
BOSS_PATTERNS = {
    "Spider_Boss_0101": (["Spider_Rush_01", "Spider_Web_01", "Spider_Jump_01"], [40, 35, 25],
                         ["Spider_Rush_01", "Spider_Web_01", "Spider_Summon_01"], [30, 30, 40]),
    "Spider_Boss_0102": (["Spider_Rush_01", "Spider_Web_01", "Spider_Jump_01"], [35, 35, 30],
                         ["Spider_Rush_02", "Spider_Web_01", "Spider_Summon_01"], [30, 30, 40]),
    "Box_Boss_0201": (["Box_Rush_01", "Box_Jump_01", "Box_Coin_01"], [40, 40, 20],
                      ["Box_Rush_01", "Box_Jump_02", "Box_Coin_01"], [30, 40, 30]),
    "DeathWing_Boss_0301": (["DeathWing_Dive_01", "DeathWing_Breath_01", "DeathWing_Move_01"],
                            [35, 35, 30],
                            ["DeathWing_Dive_01", "DeathWing_Breath_02", "DeathWing_Storm_01"],
                            [30, 35, 35]),
    "Robot_Boss_0401": (["Robot_Laser_01", "Robot_Rush_01", "Robot_Missile_01"], [35, 35, 30],
                        ["Robot_Laser_02", "Robot_Rush_01", "Robot_Missile_02", "Robot_Guard_01"],
                        [30, 25, 30, 15]),
}


def boss_rows():
    rows = []
    for suffix, cool in (("", "2.5~4"), ("_n", "2~3.5"), ("_h", "1.5~3")):
        for b in ACTION_BOSSES:
            a1, p1, a2, p2 = BOSS_PATTERNS[b]
            rows.append((b + suffix, [cool, a1, p1, a2, p2]))
    return rows


# ----------------------------------------------------------------------------------------
# Items

ITEM_TITLES = ["Name_SpriteName", "Type", "Etc_Value", "Level", "StatRange", "UniquePoint",
               "MoveSpeed", "IncMoveSpeed", "MaxHP", "IncMaxHP", "ATK", "IncATK", "ATKSpeed", "DEF",
               "IncDEF", "CRI", "IncCoin", "BossAddDamage", "DecBulletDamage", "DoubleDamage",
               "Penetration", "Miss", "IncCRIDamage", "IncSkillLv", "SellPrice", "MergePrice",
               "BuyPrice", "NeedMergeCount", "MergeResult", "DestroyGetItem"]
STAT_COLS = ITEM_TITLES[6:24]
INT_STATS = {"MaxHP", "IncMaxHP", "ATK", "IncATK", "DEF", "IncDEF", "BossAddDamage", "IncSkillLv"}

# Box items name their draw pool in their sprite-name cell.
BOX_POOLS = {"Item_000401": "GachaBox_01", "Item_000402": "GachaBox_02",
             "Item_000403": "AccessoriBox_1", "Item_000410": "GBox_01",
             "Item_000411": "Red_Box_01", "Item_000600": "AccessoriBox_2"}

# code: (sprite stem, type, etc value, level, sell, merge price, buy, need merge, merge result)
PLAIN_ITEMS = [
    ("Item_000001", "HpPotion_01", "HpPotion", 100.0, 1, 20, 50, 100, 3, "Item_000002"),
    ("Item_000002", "HpPotion_02", "HpPotion", 300.0, 2, 60, 150, 300, 3, "Item_000003"),
    ("Item_000003", "HpPotion_03", "HpPotion", 800.0, 3, 160, 400, 800, 3, "Item_000004"),
    ("Item_000004", "HpPotion_04", "HpPotion", 2000.0, 4, 400, 1000, 2000, 3, "Item_000005"),
    ("Item_000005", "HpPotion_05", "HpPotion", 5000.0, 5, 1000, 0, 5000, 0, ""),
    ("Item_000020", "BP_Stone_01", "Material", 0.0, 1, 10, 0, -1, 0, ""),
    ("Item_000021", "Weapon_Piece_01", "Piece", 0.0, 1, 5, 300, -1, 30, "Item_000401"),
    ("Item_000022", "Shield_Piece_01", "Piece", 0.0, 1, 5, 300, -1, 30, "Item_000402"),
    ("Item_000030", "Gold_Nugget_01", "Material", 50.0, 1, 50, 0, -1, 0, ""),
    ("Item_000031", "Enchant_Stone_01", "Material", 1.0, 1, 30, 0, 1500, 0, ""),
    ("Item_000040", "Enchant_Catalyst_01", "Material", 5.0, 2, 200, 0, 5000, 0, ""),
    ("Item_000041", "Raid_Reset_01", "Material", 1.0, 3, 100, 0, -1, 0, ""),
    ("Item_000042", "Smith_Exp_01", "Material", 10.0, 1, 10, 100, -1, 5, "Item_000043"),
    ("Item_000043", "Smith_Exp_02", "Material", 30.0, 1, 30, 300, -1, 5, "Item_000044"),
    ("Item_000044", "Smith_Exp_03", "Material", 100.0, 2, 100, 1000, -1, 5, "Item_000045"),
    ("Item_000045", "Smith_Exp_04", "Material", 300.0, 3, 300, 3000, -1, 5, "Item_000046"),
    ("Item_000046", "Smith_Exp_05", "Material", 1000.0, 4, 1000, 10000, -1, 5, "Item_000047"),
    ("Item_000047", "Smith_Exp_06", "Material", 3000.0, 5, 3000, 0, -1, 0, ""),
    ("Item_000048", "Exchange_Seal_01", "Material", 1.0, 2, 100, 0, -1, 0, ""),
    ("Item_000049", "Evolution_Stone_01", "Consume", 1.0, 3, 500, 0, -1, 0, ""),
    ("Item_000050", "Char_Skill_01", "Skill", 3.0, 1, 0, 0, -1, 0, ""),
    ("Item_000051", "Char_Skill_02", "Skill", 1.5, 1, 0, 0, -1, 0, ""),
    ("Item_000052", "Char_Skill_03", "Skill", 2.0, 1, 0, 0, -1, 0, ""),
    ("Item_000060", "Evol_Material_01", "Material", 1.0, 3, 200, 0, -1, 0, ""),
    ("Item_000061", "Evol_Material_02", "Material", 1.0, 3, 200, 0, -1, 0, ""),
    ("Item_000101", "Coin_Pouch_01", "Consume", 1000.0, 1, 0, 0, -1, 0, ""),
    ("Item_000102", "Coin_Pouch_02", "Consume", 10000.0, 2, 0, 0, -1, 0, ""),
    ("Item_000201", "Ticket_Pouch_01", "Consume", 3.0, 1, 0, 0, -1, 0, ""),
    ("Item_000202", "Ticket_Pouch_02", "Consume", 10.0, 2, 0, 0, -1, 0, ""),
    ("Item_000301", "Cash_Pouch_01", "Consume", 10.0, 1, 0, 0, -1, 0, ""),
    ("Item_000302", "Cash_Pouch_02", "Consume", 50.0, 2, 0, 0, -1, 0, ""),
    ("Item_000401", BOX_POOLS["Item_000401"], "Consume", 0.0, 2, 0, 0, -1, 0, ""),
    ("Item_000402", BOX_POOLS["Item_000402"], "Consume", 0.0, 2, 0, 0, -1, 0, ""),
    ("Item_000403", BOX_POOLS["Item_000403"], "Consume", 0.0, 2, 0, 0, -1, 0, ""),
    ("Item_000410", BOX_POOLS["Item_000410"], "Consume", 0.0, 3, 0, 0, -1, 0, ""),
    ("Item_000411", BOX_POOLS["Item_000411"], "Consume", 0.0, 3, 0, 0, -1, 0, ""),
    ("Item_000500", "Dungeon_Key_01", "Material", 1.0, 1, 0, 0, -1, 0, ""),
    ("Item_000501", "SecretShop_Ticket_01", "Material", 1.0, 1, 0, 0, -1, 0, ""),
    ("Item_000510", "Sweep_Ticket_01", "Material", 1.0, 1, 0, 0, -1, 0, ""),
    ("Item_000600", BOX_POOLS["Item_000600"], "Consume", 0.0, 4, 0, 0, -1, 0, ""),
    ("Item_000650", "Accessori_Piece_01", "Piece", 0.0, 1, 5, 300, -1, 30, "Item_000403"),
]

UNIQUE_POINT = {"MoveSpeed": 5.0, "IncMoveSpeed": 5.0, "MaxHP": 0.5, "IncMaxHP": 0.5, "ATK": 10.0,
                "IncATK": 10.0, "ATKSpeed": 100.0, "DEF": 8.0, "IncDEF": 8.0, "CRI": 20.0,
                "IncCRIDamage": 5.0, "BossAddDamage": 8.0, "DecBulletDamage": 10.0,
                "DoubleDamage": 15.0, "Penetration": 15.0, "Miss": 15.0, "IncCoin": 3.0,
                "IncSkillLv": 50.0}
UNIQUE_TITLES = ["MoveSpeed", "IncMoveSpeed", "MaxHP", "IncMaxHP", "ATK", "IncATK", "ATKSpeed", "DEF",
                 "IncDEF", "CRI", "IncCRIDamage", "BossAddDamage", "DecBulletDamage", "DoubleDamage",
                 "Penetration", "Miss", "IncCoin", "IncSkillLv"]


def score(stats):
    """Power score of a bundle with blessing (the no-blessing factor taken as 1)."""
    s = 0
    s += rnd(stats.get("ATK", 0) * UNIQUE_POINT["ATK"])
    s += rnd(stats.get("DEF", 0) * UNIQUE_POINT["DEF"])
    s += rnd(stats.get("IncMaxHP", 0) * UNIQUE_POINT["MaxHP"])
    for col in UNIQUE_TITLES:
        if col in ("ATK", "DEF", "MaxHP"):
            continue
        s += rnd(stats.get(col, 0) * UNIQUE_POINT[col])
    return s / 10.0


def item_row(sprite, typ, etc, level, stat_range, stats, sell, merge_price, buy, need, result,
             destroy):
    cells = [sprite, typ, float(etc), level, stat_range, rnd(score(stats))]
    for col in STAT_COLS:
        v = stats.get(col, 0)
        cells.append(int(v) if col in INT_STATS else float(v))
    cells += [sell, merge_price, buy, need, result, destroy]
    return cells


def equipment(family, i):
    count = {"Weapon": WEAPON_COUNT, "Shield": SHIELD_COUNT, "Accessori": ACCESSORI_COUNT}[family]
    lv = equip_level(i, count)
    stats = {}
    if family == "Weapon":
        stats["ATK"] = weapon_atk(i)
        if i >= 6:
            stats["CRI"] = round(0.5 + 0.1 * i, 1)
        if i >= 12:
            stats["IncCRIDamage"] = float(i // 2)
        if i >= 18:
            stats["Penetration"] = round(1.0 + (i - 18) * 0.5, 1)
        piece = "Item_000021"
    elif family == "Shield":
        stats["DEF"] = shield_def(i)
        if i >= 5:
            stats["DecBulletDamage"] = round(1.0 + 0.3 * i, 1)
        if i >= 11:
            stats["IncMaxHP"] = 0  # main stat of accessories only; shields grow in defence
            stats["Miss"] = round(0.5 + 0.1 * i, 1)
        piece = "Item_000022"
    else:
        stats["IncMaxHP"] = accessori_hp(i)
        if i >= 3:
            stats["IncCoin"] = float(2 + i)
        if i >= 7:
            stats["BossAddDamage"] = 3 * i
        if i >= 10:
            stats["DoubleDamage"] = float(i - 8)
        piece = "Item_000650"
    if i == 0:
        return item_row("%s_%06d" % (family, i), family, 0.0, 1, "100~100", {}, 0, 0, -1, 0, "", "")
    width = 40 + 2 * lv
    low = 80 - lv
    sell = rnd(40 * (1.6 ** (lv - 1)) * (1 + i / 8.0))
    return item_row("%s_%06d" % (family, i), family, 0.0, lv, "%d~%d" % (low, low + width), stats,
                    sell, 0, -1, 0, "", piece)


def item_rows():
    rows = []
    for code, sprite, typ, etc, lv, sell, mp, buy, need, result in PLAIN_ITEMS:
        rows.append((code, item_row(sprite, typ, etc, lv, "", {}, sell, mp, buy, need, result, "")))
    for tt in range(1, 9):
        for ll in range(0, 4):
            code = "Crystal_01%02d%02d" % (tt, ll)
            rows.append((code, item_row("Crystal_%02d_%02d" % (tt, ll), "Crystal", 0.0, ll + 1, "",
                                        {}, 100 * (ll + 1) ** 2, 500 * (ll + 1), -1, 0, "", "")))
    for i in range(0, WEAPON_COUNT + 1):
        rows.append(("Weapon_%06d" % i, equipment("Weapon", i)))
    for i in range(0, SHIELD_COUNT + 1):
        rows.append(("Shield_%06d" % i, equipment("Shield", i)))
    for i in range(1, ACCESSORI_COUNT + 1):
        rows.append(("Accessori_%06d" % i, equipment("Accessori", i)))
    return rows


# ----------------------------------------------------------------------------------------
# Checks and side lists

def check(rows_by_sheet):
    keys = {s: [k for k, _ in rows] for s, rows in rows_by_sheet.items()}
    sets = {s: set(v) for s, v in keys.items()}
    assert len(keys["Char"]) == 300 and len(keys["Skin"]) == 19
    assert len(keys["Stage"]) == 359 and len(keys["Monster"]) == 234
    assert len(keys["Boss"]) == 15 and len(keys["Item"]) == 130 and len(keys["UniquePoint"]) == 1
    assert keys["Monster"][0] == "Dungeon_Slime_01" and keys["Monster"][233] == "Robot_Boss_0401_h"
    assert keys["Stage"][2] == "Stage_1_1_1" and keys["Stage"][30] == "Stage_1_0_1"
    assert keys["Stage"][15] == "Stage_1_5_2" and keys["Stage"][47] == "Stage_2_5_3"
    assert keys["Stage"][358] == "Stage_1004_10_2"
    assert keys["Item"][73] == "Weapon_000000" and keys["Item"][118] == "Accessori_000001"
    for k in keys["Boss"]:
        assert k in sets["Monster"], k
    col = {t: i for i, t in enumerate(STAGE_TITLES)}
    for k, cells in rows_by_sheet["Stage"]:
        for c in cells[col["Wave1_Mob_List"]] + cells[col["Wave2_Mob_List"]]:
            assert c in sets["Monster"], (k, c)
        for c in cells[col["Drop_Item_List"]]:
            assert c in sets["Item"], (k, c)
        assert len(cells[col["Drop_Item_List"]]) == len(cells[col["Drop_Item_List_Probability"]])
        if cells[col["Drop_Item_List"]]:
            assert sum(cells[col["Drop_Item_List_Probability"]]) > 0
        for c in cells[col["Open_StageCode"]]:
            assert c.startswith("none") or c in sets["Stage"], (k, c)
        r = cells[col["Clear_Reward"]]
        if r:
            code = r.split("(")[0]
            assert code in ("Cash", "Coin") or code in sets["Item"], (k, r)
        if k.startswith("Stage_") and cells[col["Stage_Type"]] == "Boss":
            assert not cells[col["Wave2_Mob_List"]], k
    icol = {t: i for i, t in enumerate(ITEM_TITLES)}
    for k, cells in rows_by_sheet["Item"]:
        for c in (cells[icol["MergeResult"]], cells[icol["DestroyGetItem"]]):
            assert not c or c in sets["Item"], (k, c)
    mcol = {t: i for i, t in enumerate(MONSTER_TITLES)}
    for k, cells in rows_by_sheet["Monster"]:
        assert len(cells[mcol["Inc_Stat"]]) == 3
        assert len(cells[mcol["ATKTiming"]]) in (0, 2)
        assert len(cells[mcol["Skill_ATK"]]) == len(cells[mcol["Skill_Prefabs"]])
    for k, cells in rows_by_sheet["Boss"]:
        assert len(cells[1]) == len(cells[2]) and len(cells[3]) == len(cells[4])
        assert sum(cells[2]) > 0 and sum(cells[4]) > 0
    # The first quest counts kills of the template "Slime_01" met on the first stage.
    first = dict(rows_by_sheet["Stage"])["Stage_1_1_1"]
    prefabs = dict((k, c[0]) for k, c in rows_by_sheet["Monster"])
    assert "Slime_01" in [prefabs[c] for c in first[col["Wave1_Mob_List"]]]


def side_lists(rows_by_sheet):
    loc, res = [], []
    for k, c in rows_by_sheet["Char"]:
        if k.endswith("_Lv1"):
            loc.append(c[0])
    for k, c in rows_by_sheet["Skin"]:
        loc.append(c[0])
        res.append("Character/MyChar/" + k)
    prefabs = []
    for k, c in rows_by_sheet["Monster"]:
        if c[0] not in prefabs:
            prefabs.append(c[0])
    loc += ["Monster/" + p for p in prefabs]
    res += ["Mob/" + p for p in prefabs]
    skills = []
    for k, c in rows_by_sheet["Monster"]:
        for s in c[10]:
            if s not in skills:
                skills.append(s)
    res += ["Skill/MobSkill/" + s for s in skills]
    actions = []
    for k, c in rows_by_sheet["Boss"]:
        for a in c[1] + c[3]:
            if a not in actions:
                actions.append(a)
    res += ["Skill/BossSkill/" + a for a in actions]
    for k, c in rows_by_sheet["Item"]:
        stem = c[0]
        if "Crystal" in stem:
            stem = "_".join(stem.split("_")[:2])
        for key in ("ItemList/" + stem, "ItemList/Info_" + stem):
            if key not in loc:
                loc.append(key)
        if k.startswith("Weapon_") and k != "Weapon_000000":
            res.append("Item/Weapon/" + k)
        if k.startswith("Shield_") and k != "Shield_000000":
            res.append("Item/Shield/" + k)
    res.append("Item/Weapon/weapon_000000")
    maps = []
    events = []
    for k, c in rows_by_sheet["Stage"]:
        if c[4] not in maps:
            maps.append(c[4])
        if c[2] and c[2] not in events:
            events.append(c[2])
    res += ["Map/" + m for m in maps]
    res += ["Event/" + e for e in events]
    for b in range(1, 5):
        for s in range(0, 11):
            loc.append("Stage/Stage_%d_%d" % (b, s))
    loc += ["Normal_01", "Hard_01", "NoStage_01"]
    return loc, res


def fit_errors(monster_rows_, usage):
    worst = []
    for code, c in monster_rows_:
        if code not in usage:
            continue
        for L in sorted(usage[code]):
            want = mob_target(code, L)
            got = (c[2] + c[1][0] * (L - 1), c[3] + c[1][1] * (L - 1), c[4] + c[1][2] * (L - 1))
            for i in range(3):
                if want[i] >= 5:
                    worst.append((abs(got[i] - want[i]) / want[i], code, L, i, got[i], round(want[i], 1)))
    worst.sort(reverse=True)
    print("largest fit errors (share, code, level, stat, got, wanted):")
    for w in worst[:8]:
        print("  %.2f %s lv%d stat%d %d %.1f" % w)


def report(stage_rows_, monster_rows_):
    mons = dict(monster_rows_)
    col = {t: i for i, t in enumerate(STAGE_TITLES)}
    print("stage            lv  gauge  boss TTK/TTD  (expected player of the stage level)")
    for k, c in stage_rows_:
        if not k.startswith("Stage_") or not k.endswith("_1"):
            continue
        t, s = int(k.split("_")[1]), int(k.split("_")[2])
        if s not in (1, 5, 10):
            continue
        maps = [r for r in stage_rows_ if r[0].startswith("Stage_%d_%d_" % (t, s))]
        lv = c[col["Mob_Lv"]]
        p_lv = min(60, lv if t < 1000 else lv - 4)
        pa, pd, ph = player(p_lv)
        sa = sd = n = 0
        for mk, mc in maps:
            for code in mc[col["Wave1_Mob_List"]] + mc[col["Wave2_Mob_List"]]:
                row = mons[code]
                L = mc[col["Mob_Lv"]]
                sa += int(row[2] + row[1][0] * (L - 1))
                sd += int(row[3] + row[1][1] * (L - 1))
                n += 1
        m_bp = (3 * (sa // n) + sd // n) ** 2 // 100
        h_bp = int((3 * pa + pd) ** 2) // 100
        gauge = max(min(m_bp / h_bp / 0.6, 1), 0.1)
        bk, bc = maps[-1]
        boss = mons[bc[col["Wave1_Mob_List"]][-1]]
        L = bc[col["Mob_Lv"]]
        b_atk = boss[2] + boss[1][0] * (L - 1)
        b_def = boss[3] + boss[1][1] * (L - 1)
        b_hp = boss[4] + boss[1][2] * (L - 1)
        hit = max(1, 0.95 * pa - b_def)
        ttk = b_hp / hit / 1.15
        taken = max(1.5, 0.95 * b_atk - pd)
        rate = boss[6] * 1.15 * (3 / (3 + boss[6] * 2.0) if boss[7] else 1)
        ttd = ph / taken / rate
        print("%-16s %3d  %5.2f  %5.1fs / %5.1fs" % (k, lv, gauge, ttk, ttd))


def main():
    stage, usage = stage_rows()
    rows = {
        "Char": char_rows(),
        "Skin": skin_rows(),
        "Stage": stage,
        "Monster": monster_rows(usage),
        "Boss": boss_rows(),
        "Item": item_rows(),
        "UniquePoint": [("UniquePoint_01", [UNIQUE_POINT[t] for t in UNIQUE_TITLES])],
    }
    check(rows)
    titles = {"Char": CHAR_TITLES, "Skin": SKIN_TITLES, "Stage": STAGE_TITLES,
              "Monster": MONSTER_TITLES, "Boss": BOSS_TITLES, "Item": ITEM_TITLES,
              "UniquePoint": UNIQUE_TITLES}
    for sheet, r in rows.items():
        write_table(sheet, titles[sheet], r)
    loc, res = side_lists(rows)
    here = os.path.dirname(os.path.abspath(__file__))
    OUTPUTS[os.path.join(here, "loc_keys_tables8.txt")] = (
        "# Localisation keys named by the character, skin, stage, monster and item tables.\n" + "\n".join(loc) + "\n")
    OUTPUTS[os.path.join(here, "resources_tables8.txt")] = (
        "# Template and resource names that the same tables name.\n" + "\n".join(res) + "\n")
    if "--report" in sys.argv:
        report(stage, rows["Monster"])
        fit_errors(rows["Monster"], usage)
    return flush("--check" in sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
