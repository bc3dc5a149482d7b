#!/usr/bin/env python3
"""Writes the content of the draw-pool, crafting, crystal, dungeon, delivery, league, raid, quest,
achievement, secret-shop and farm tables to data/tables/<Sheet>.csv, and the localisation keys
that this content names to tools/content/loc_keys_tables9.txt.

Run from anywhere: python3 tools/content/gen_tables9.py [--check]
With --check nothing is written; the script fails when a file on disk differs from what it would
write (so the CSV files can be checked against the generator).

Equipment levels as the item table gives them (its _Level column):
  weapons 000001-000005 level 1, 000006-000010 level 2, 000011-000014 level 3,
          000015-000019 level 4, 000020-000023 level 5;
  shields 000001-000004 level 1, then four per level up to 000017-000020 level 5;
  accessories 000001-000003 level 1, 000004-000005 level 2, 000006-000008 level 3,
          000009-000010 level 4, 000011-000012 level 5.
An evolution pool holds items one level up; where the catalogue gives it more entries than that
level has items, the rest are rare items two levels up, and where fewer, the lowest of them.
Box items of the item table and the pools their icon names should name:
  Item_000401 "GachaBox_01", Item_000402 "GachaBox_02", Item_000403 "AccessoriBox_1",
  Item_000410 "GBox_01", Item_000600 "AccessoriBox_2" (item codes);
  Item_000411 "Red_Box_01" (code and count entries).
"""

import csv
import io
import os
import re
import sys

from script_outputs import write_or_check
from table_keys import check_sheet_keys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TABLE_DIR = os.path.join(ROOT, "data", "tables")
LOC_FILE = os.path.join(ROOT, "tools", "content", "loc_keys_tables9.txt")

# ---------------------------------------------------------------------------------------------
# Shared codes


def code(prefix, n):
    return "%s_%06d" % (prefix, n)


WEAPON_LEVELS = [1] * 5 + [2] * 5 + [3] * 4 + [4] * 5 + [5] * 4
SHIELD_LEVELS = [1] * 4 + [2] * 4 + [3] * 4 + [4] * 4 + [5] * 4
ACCESSORI_LEVELS = [1] * 3 + [2] * 2 + [3] * 3 + [4] * 2 + [5] * 2

WEAPONS = [(code("Weapon", i + 1), lv) for i, lv in enumerate(WEAPON_LEVELS)]
SHIELDS = [(code("Shield", i + 1), lv) for i, lv in enumerate(SHIELD_LEVELS)]
ACCESSORIES = [(code("Accessori", i + 1), lv) for i, lv in enumerate(ACCESSORI_LEVELS)]


def of_level(items, level):
    return [c for c, lv in items if lv == level]


def by_tier():
    """Weapons and shields interleaved, lowest level first: the order in which the smith learns them."""
    out = []
    for level in range(1, 6):
        ws, ss = of_level(WEAPONS, level), of_level(SHIELDS, level)
        for i in range(max(len(ws), len(ss))):
            if i < len(ws):
                out.append((ws[i], level))
            if i < len(ss):
                out.append((ss[i], level))
    return out


CRYSTAL_GROUPS = range(1, 9)


def crystal(group, level):
    return "Crystal_01%02d%02d" % (group, level)


# ---------------------------------------------------------------------------------------------
# Number texts


def num(value):
    """A real as the shortest plain text ("12.5", "3", "0.25")."""
    text = ("%.4f" % value).rstrip("0").rstrip(".")
    return text if text not in ("", "-0") else "0"


def rng(low, high):
    return num(low) if low == high else "%s~%s" % (num(low), num(high))


def weights(relative):
    """Relative weights scaled to add up to 100, each kept to two decimals and never below 0.01."""
    total = float(sum(relative))
    out = [max(round(100.0 * r / total, 2), 0.01) for r in relative]
    return [num(w) for w in out]


def join(items):
    return ",".join(str(i) for i in items)


# ---------------------------------------------------------------------------------------------
# Draw pools, in catalogue order

POOLS = []  # (name, [(cell, weight text)], entry numbers or None for 1..n)


def pool(name, cells, rel, numbers=None):
    assert len(cells) == len(rel), name
    POOLS.append((name, list(zip(cells, weights(rel))), numbers))


def tier_weight(level, fall=0.6):
    return fall ** (level - 1)


def equipment_pool(name, items, fall=0.6):
    pool(name, [c for c, _ in items], [tier_weight(lv, fall) for _, lv in items])


def reward(item, low, high=None):
    return "%s(%s)" % (item, rng(low, low if high is None else high))


def build_pools():
    # Premium draw: every weapon and shield, rarer by level.
    equipment_pool("Gacha_01", WEAPONS + SHIELDS, fall=0.45)
    # Boxes of early and middle equipment.
    equipment_pool("GachaBox_01", WEAPONS[0:8] + SHIELDS[0:6])
    equipment_pool("GachaBox_02", WEAPONS[8:13] + SHIELDS[9:14])
    # Raid rewards: four weapons, four shields, four accessories, a window that climbs with the boss.
    for r in range(1, 6):
        w_end = 8 + (23 - 8) * (r - 1) // 4
        s_end = 7 + (20 - 7) * (r - 1) // 4
        a_end = 4 + (12 - 4) * (r - 1) // 4
        items = WEAPONS[w_end - 4:w_end] + SHIELDS[s_end - 4:s_end] + ACCESSORIES[a_end - 4:a_end]
        equipment_pool("Raid_Reward_%02d" % r, items, fall=0.7)
    # Accessory boxes: all twelve accessories, each box leaning further up the levels.
    for b, fall in ((1, 0.5), (2, 0.8), (3, 1.25)):
        equipment_pool("AccessoriBox_%d" % b, ACCESSORIES, fall=fall)
    # Crystal synthesis: a crystal of the next level (any of the eight kinds) or one of the same,
    # at the odds the synthesis screen shows from the configuration (100 %, 75.5 %, 50 %).
    for level, success in ((0, 99.92), (1, 75.5), (2, 50)):
        cells, rel = [], []
        for g in CRYSTAL_GROUPS:
            cells += [crystal(g, level + 1), crystal(g, level)]
            rel += [success, 100 - success]
        pool("Crystal_Merge_%02d" % level, cells, rel)
    pool("Crystal_Merge_03", [crystal(g, 3) for g in CRYSTAL_GROUPS], [1] * 8)
    # Revalue and the stat point of newly made equipment: ranges in percent points.
    pool("Revalue_01", ["10~40", "40~70", "70~90", "90~100"], [40, 35, 20, 5])
    pool("MakeEquipment_01", ["10~30", "30~50", "50~70", "70~90", "90~100"], [30, 30, 22, 13, 5])
    # Pet gift: consumables and materials.
    pool("TouchPet_01",
         ["Item_000001", "Item_000002", "Item_000020", "Item_000031", "Item_000040",
          "Item_000042", "Item_000500", "Item_000510"],
         [22, 14, 20, 12, 6, 14, 6, 6])
    # Tower rewards: code and count entries, growing with the floor.
    pool("Dungeon_Floor_01",
         [reward("Item_000020", 5, 10), reward("Item_000031", 1, 2), reward("Item_000042", 1, 3),
          reward("Item_000500", 1)],
         [40, 25, 25, 10])
    pool("Dungeon_Floor_02",
         [reward("Item_000020", 10, 15), reward("Item_000031", 2, 3), reward("Item_000043", 1, 3),
          reward("Item_000040", 1), reward("Item_000500", 1, 2)],
         [35, 25, 20, 10, 10])
    pool("Dungeon_Floor_03",
         [reward("Item_000020", 15, 20), reward("Item_000031", 3, 4), reward("Item_000044", 1, 3),
          reward("Item_000040", 1, 2), reward("Item_000500", 2), reward("Item_000510", 1, 2),
          reward(crystal(1, 0), 1)],
         [30, 20, 15, 10, 10, 10, 5])
    pool("Dungeon_Floor_04",
         [reward("Item_000020", 20, 30), reward("Item_000031", 4, 6), reward("Item_000045", 1, 3),
          reward("Item_000040", 2, 3), reward("Item_000500", 2, 3), reward("Item_000510", 2),
          reward(crystal(2, 0), 1), reward("Item_000049", 1)],
         [25, 20, 15, 10, 10, 10, 6, 4])
    pool("Dungeon_Floor_05", [reward("Item_000049", 1)], [1])
    pool("Dungeon_Floor_06",
         [reward("Item_000049", 1, 2), reward("Item_000046", 2, 4), reward(crystal(3, 1), 1)],
         [30, 45, 25])
    pool("Dungeon_Floor_07",
         [reward("Item_000049", 2), reward("Item_000047", 3, 5), reward(crystal(4, 1), 1, 2)],
         [30, 45, 25])
    # Advertisement gift box: entries 0004 and 0007 are absent, so only the first three are reached.
    pool("UnityAdsBox_01",
         [reward("Item_000020", 3, 5), reward("Item_000500", 1), reward("Item_000031", 1, 2),
          reward("Item_000510", 1), reward("Item_000040", 1), reward("Item_000042", 2),
          reward("Item_000002", 2), reward("Item_000043", 1), reward("Item_000501", 1)],
         [50, 30, 20, 10, 10, 10, 10, 5, 5],
         numbers=[1, 2, 3, 5, 6, 8, 9, 10, 11])
    equipment_pool("GBox_01", WEAPONS[14:16] + SHIELDS[12:14], fall=1.0)
    pool("Red_Box_01",
         [reward("Item_000020", 10, 20), reward("Item_000031", 3, 5), reward("Item_000040", 1, 2),
          reward("Item_000500", 2, 3), reward("Item_000510", 1, 2)],
         [30, 25, 15, 15, 15])
    # Evolution: the items one level up, filled up with rare ones two levels up.
    sizes = {"Weapon": [4, 7, 4, 4], "Shield": [4, 5, 3, 3]}
    for kind, items in (("Weapon", WEAPONS), ("Shield", SHIELDS)):
        for level in range(1, 5):
            size = sizes[kind][level - 1]
            codes = of_level(items, level + 1)[:size]
            rel = [1.0] * len(codes)
            extra = of_level(items, level + 2)[:size - len(codes)]
            codes += extra
            rel += [0.15] * len(extra)
            assert len(codes) == size, (kind, level)
            pool("Evol_%s_Lv_%d" % (kind, level), codes, rel)
    # Crafting: each smith level knows the first n items of the tier order.
    counts = [4, 6, 8, 8, 10, 11, 11, 12, 13, 13, 14, 15, 15, 16, 17, 17, 18, 19, 19, 21, 23, 23,
              25, 27, 27, 28, 29, 29, 31, 31, 33, 33, 35, 35, 36, 36, 37, 38, 39, 40, 41, 42, 43]
    order = by_tier()
    for level, n in enumerate(counts, start=1):
        equipment_pool("BlackSmith_Lv%d" % level, order[:n])


# ---------------------------------------------------------------------------------------------
# Tables: (sheet, header, rows of [key, cells...])

TABLES = []
LOC = []  # (key, where the content names it, what the text says)


def table(sheet, titles, rows):
    for r in rows:
        assert len(r) == len(titles) + 1, (sheet, r[0])
    check_sheet_keys(sheet, [r[0] for r in rows])
    TABLES.append((sheet, ["ID"] + titles, rows))


def gacha_rows():
    rows = []
    for name, entries, numbers in POOLS:
        nums = numbers or list(range(1, len(entries) + 1))
        for n, (cell, weight) in zip(nums, entries):
            rows.append(["%s%04d" % (name, n), cell, weight])
    return rows


def blacksmith_rows():
    rows = []
    for lv in range(1, 44):
        stamina = 10 + 2 * (lv - 1)
        max_bp = 100 + 25 * (lv - 1)
        make_prob = max(40.0 - 0.75 * (lv - 1), 5.0)
        max_exp = int(round(100 * lv ** 1.5 / 10.0)) * 10
        # Stage clears pay 1 to 6 stones and about 100 to 2,600 coins: a recipe costs a few clears.
        bp_low = 3 + lv // 2
        cost_low = 500 + 150 * (lv - 1)
        reset_cost = 1000 * lv
        rows.append(["BlackSmith_Lv%d" % lv, reset_cost, stamina, max_bp, num(make_prob), max_exp,
                     rng(bp_low, bp_low + 2 + lv // 8), rng(cost_low - 5, cost_low + cost_low // 10 + 5)])
    return rows


def enchant_rows():
    rows = []
    for level in range(1, 6):
        for step in range(1, 11):
            percent = max(100.0 - 9.0 * (step - 1) - 4.0 * (level - 1), 5.0)
            stones = step + level - 1
            coins = 200 * level * step + 100 * (step - 1) ** 2
            value = 0.05 + 0.01 * (level - 1) + 0.005 * (step - 1)
            rows.append(["Enchant_Lv_%02d_%02d" % (level, step), num(percent), "Item_000031", stones,
                         coins, num(value)])
    return rows


def evolution_rows():
    rows = []
    for kind in ("Weapon", "Shield"):
        for level in range(1, 5):
            key = "%s_Lv_%d" % (kind, level)
            rows.append([key, 2 + 2 * level, "Item_000060", 5 * level, "Item_000061", 5 * level,
                         20000 * level * level, "Evol_" + key])
    return rows


# Kind of each crystal group, its amount per crystal level (0 to 3) and whether it is whole.
CRYSTAL_KINDS = [
    ("IncATK", [(2, 4), (4, 7), (7, 11), (11, 16)]),
    ("IncDEF", [(2, 4), (4, 7), (7, 11), (11, 16)]),
    ("IncMaxHP", [(20, 40), (40, 70), (70, 110), (110, 160)]),
    ("CRI", [(0.5, 1), (1, 2), (2, 3), (3, 4.5)]),
    ("ATKSpeed", [(0.5, 1), (1, 2), (2, 3), (3, 4.5)]),
    ("IncCRIDamage", [(2, 4), (4, 7), (7, 11), (11, 16)]),
    ("IncCoin", [(1, 2), (2, 4), (4, 6), (6, 9)]),
    ("Miss", [(0.5, 1), (1, 1.5), (1.5, 2.5), (2.5, 3.5)]),
]


def crystal_rows():
    rows = []
    for g, (kind, amounts) in zip(CRYSTAL_GROUPS, CRYSTAL_KINDS):
        for level, (low, high) in enumerate(amounts):
            rows.append([crystal(g, level), kind, rng(low, high), 1000 * (level + 1) * (level + 2)])
    return rows


def additive_rows():
    kinds = [("IncATK", 2), ("IncDEF", 2), ("IncMaxHP", 20), ("CRI", 0.5), ("ATKSpeed", 0.5),
             ("IncCoin", 1)]
    rows = []
    for g, (kind, base) in enumerate(kinds, start=1):
        for level in range(1, 4):
            rows.append(["Item_01%02d%02d" % (g, level), kind, rng(base * level, base * level * 2),
                         2000 * level])
    return rows


def dungeon_rows():
    floor_pools = ["Dungeon_Floor_01"] * 2 + ["Dungeon_Floor_02"] * 2 + ["Dungeon_Floor_03"] * 2 \
        + ["Dungeon_Floor_04"] * 5
    boxes = ["Box_01"] * 2 + ["Box_02"] * 2 + ["Box_03"] * 2 + ["Box_04"] * 4 + ["Box_05"]
    rows = []
    for i, floor in enumerate(range(0, 101, 10)):
        low = 3 + i // 2
        rows.append(["Floor_%d" % floor, rng(low, low + 2), "", 1 + i // 2, floor_pools[i], boxes[i]])
    for block, stage in ((30, "Stage_101_5_1"), (60, "Stage_1001_1_1"), (90, "Stage_1001_5_1")):
        rows.append(["Detail_Floor_%d" % block, "0", stage, 0, "", ""])
    for floor, pool_name in ((100, "Dungeon_Floor_05"), (200, "Dungeon_Floor_06"),
                             (300, "Dungeon_Floor_07")):
        rows.append(["Reward_%d" % floor, "0", "", 0, pool_name, ""])
    return rows


def delivery_rows():
    # Stage lists: levels 1 and 2 can name stage 1, so a new game's single open stage ends the draw.
    levels = [
        # bullet, homing, max homing, inc level, user factor, extra mobs, coins, keys, stages, gimmick
        ("-1", "-1", 0, 0, 0.0, 0, (300, 500), (1, 1), (1, 3), 5),
        ("4~6", "-1", 0, 1, 0.1, 1, (500, 800), (1, 1), (1, 5), 8),
        ("3~5", "8~10", 1, 2, 0.2, 2, (800, 1200), (1, 2), (2, 7), 10),
        ("3~4", "6~8", 2, 4, 0.3, 3, (1200, 2000), (2, 2), (3, 8), 12),
        ("2~3", "5~7", 3, 6, 0.4, 4, (2000, 3000), (2, 3), (4, 10), 15),
        ("1.5~2.5", "4~6", 4, 8, 0.5, 5, (3000, 4000), (3, 3), (5, 10), 20),
    ]
    rows = []
    for lv, (bt, ht, mh, inc, fac, extra, coin, key, stages, gim) in enumerate(levels, start=1):
        rows.append(["Delivery_Lv_%d" % lv, bt, ht, mh, inc, num(fac), extra, rng(*coin), rng(*key),
                     rng(*stages), num(gim)])
    return rows


def league_rows():
    rows = []
    for lv in range(1, 16):
        # A battle charges the loss at its start; a win then adds win - |loss|, so a win nets
        # win - 2|loss| (about +30) and a loss nets loss.
        loss = -(5 + (lv - 1) // 2)
        win = 40 + (lv - 1)
        step = 1 + (lv - 1) // 5
        rows.append(["League_Lv%d" % lv, "League_Icon_%02d" % lv, join([win, loss, step]),
                     100 + 50 * (lv - 1), "", ""])
        LOC.append(("LeagueTitle/League_Lv%d" % lv, "League_Lv%d" % lv, "name of league level %d" % lv))
    bands = [(1, 1, 500, 100000), (2, 2, 400, 80000), (3, 3, 300, 60000), (4, 10, 200, 40000),
             (11, 50, 150, 30000), (51, 100, 100, 20000), (101, 500, 50, 10000),
             (501, 999, 20, 5000)]
    for i, (first, last, cash, coins) in enumerate(bands, start=1):
        rows.append(["Rank_%02d" % i, "", "", 0, join([first, last]), join([cash, coins])])
    return rows


def window(items, end, size):
    end = max(min(end, len(items)), size)
    return [c for c, _ in items[end - size:end]]


def league_dummy_rows():
    skins = ["Char_01_0", "Char_01_1", "Char_01_2", "Char_01_3", "Char_01_4", "Char_02_0",
             "Char_02_1", "Char_02_2", "Char_02_3", "Char_03_0", "Char_03_1", "Char_03_2",
             "Char_03_3", "Char_04_0", "Char_04_1", "Char_04_2", "Char_04_3", "Char_05_0",
             "Char_05_1"]
    rows = []
    for lv in range(1, 16):
        lv_low = 1 + (lv - 1) * 4
        lv_high = min(lv_low + 5, 60)
        chars = skins[: min(5 + lv, len(skins))]
        sets = 4
        weapons = window(WEAPONS, 3 + lv + lv // 2, sets)
        shields = window(SHIELDS, 3 + lv + lv // 3, sets)
        accs = window(ACCESSORIES, 2 + (lv * 10) // 15, sets)
        if lv <= 3:
            # Early opponents fight partly bare-handed.
            weapons[0] = "none"
            shields[0] = shields[1] = "none"
            accs = ["none"] * sets
        elif lv <= 6:
            accs[0] = accs[1] = "none"
        enchant = [min(max((lv - 2) // 2 + d, 0), 10) for d in range(sets)]
        rows.append(["League_Lv%d" % lv, 20, rng(lv_low, lv_high), join(chars), join(weapons),
                     join(enchant), join(shields), join(enchant), join(accs), join(enchant)])
    return rows


RAID_SKILLS = ["RaidSkill_Fire_01", "RaidSkill_Meteor_01", "RaidSkill_Tail_01", "RaidSkill_Roar_01"]


def raid_rows():
    rows = []
    for r in range(1, 6):
        # Level 1 of the first boss suits a party around character level 30 (attack about 180
        # with a weapon); the boss keeps its hit points between attempts, so it has many.
        atk = 60 + 50 * r
        de = 20 + 25 * r
        hp = 8000 * r
        skills = RAID_SKILLS[: 2 + (r + 1) // 2]
        damage = [rng(1.0 + 0.2 * i + 0.1 * r, 1.5 + 0.2 * i + 0.1 * r) for i in range(len(skills))]
        rows.append(["Raid_%02d" % r, "Raid_Dragon_%02d" % r, join([6 * r, 3 * r, 800 * r]),
                     join([99999, 99999, 99999999]), atk, num(0.8 + 0.1 * r), de, hp,
                     num(5 + 2.5 * (r - 1)), join(skills), join(damage),
                     rng(max(4, 9 - r), 10 - r // 2), 10 * r, "Raid_Reward_%02d" % r,
                     rng(5000 * r, 8000 * r)])
    return rows


QUESTS = [
    # code, goal, reward codes, reward counts, exp
    ("Kill_Monster_01", (10, 20), ["Item_000002", "Item_000020"], ["2", "10~15"], (80, 120)),
    ("Clear_Stage_01", (3, 5), ["Item_000020", "Item_000031"], ["10~20", "2~3"], (100, 150)),
    ("Item_Sell_01", (3, 6), ["Item_000031", "Item_000042"], ["1~2", "2~3"], (60, 90)),
    ("Use_Key_01", (2, 4), ["Item_000500", "Item_000020"], ["1~2", "10~15"], (80, 120)),
    ("Use_Buff_01", (1, 3), ["Item_000020", "Item_000040"], ["8~12", "1"], (60, 90)),
    ("Use_Merge_01", (1, 2), ["Item_000031", "Item_000510"], ["2~3", "1"], (70, 100)),
    ("Make_Item_01", (2, 4), ["Item_000020", "Item_000043"], ["15~20", "1~2"], (90, 130)),
    ("Get_BlackSmith_Exp_01", (3, 6), ["Item_000042", "Item_000044"], ["3~5", "1~2"], (90, 130)),
    ("Use_Skill_01", (10, 20), ["Item_000020", "Item_000002"], ["10~15", "2"], (80, 120)),
    ("Use_Potion_01", (3, 6), ["Item_000001", "Item_000002"], ["3~5", "2~3"], (60, 90)),
    ("Buy_Item_01", (1, 3), ["Item_000031", "Item_000500"], ["2~3", "1"], (60, 90)),
    ("Item_Destroy_01", (2, 4), ["Item_000020", "Item_000040"], ["15~20", "1~2"], (90, 130)),
]


QUEST_TEXTS = {
    "Kill_Monster_01": "title: defeat monsters; the monster's name stands in place of {0} and {value}",
    "Clear_Stage_01": "title: clear stages",
    "Item_Sell_01": "title: sell items",
    "Use_Key_01": "title: spend keys",
    "Use_Buff_01": "title: bless equipment",
    "Use_Merge_01": "title: merge items",
    "Make_Item_01": "title: craft items",
    "Get_BlackSmith_Exp_01": "title: give the smith experience",
    "Use_Skill_01": "title: use skills in battle",
    "Use_Potion_01": "title: drink HP potions in battle",
    "Buy_Item_01": "title: buy potions in the potion shop",
    "Item_Destroy_01": "title: dismantle items",
}


def quest_rows():
    rows = []
    for i, (qcode, goal, codes, counts, exp) in enumerate(QUESTS, start=1):
        assert len(codes) == len(counts)
        rows.append(["Quest_%02d" % i, qcode, rng(*goal), join(codes), join(counts), rng(*exp)])
        LOC.append(("Quest/" + qcode, "Quest_%02d._Quest_Code" % i, QUEST_TEXTS[qcode]))
    return rows


ACHIEVEMENTS = [
    # name code, goal per level, what the game counts
    ("EnchantStoneCollector", [10, 30, 100, 300, 1000], "enchant stones picked up in stages"),
    ("TreasureCollector", [10, 30, 100, 300, 1000], "gold nuggets picked up in stages"),
    ("EnchantMaster", [5, 20, 50, 150, 400], "successful enchantments"),
    ("TowerClimber", [10, 50, 100, 200, 300, 500], "dungeon floors cleared in total"),
    ("Craftsman", [5, 20, 50, 150, 400], "items crafted"),
    ("Courier", [5, 20, 50, 150, 400], "delivery stages cleared"),
    ("NeverGiveUp", [5, 20, 50, 100, 200], "times the character fell"),
    ("Dismantler", [5, 20, 50, 150, 400], "items dismantled"),
    ("Reforger", [3, 10, 30, 100, 300], "reforges"),
    ("CoinHoarder", [50000, 300000, 1000000, 5000000, 20000000], "coins gained"),
    ("PotionDrinker", [10, 50, 150, 400, 1000], "HP potions drunk in battle"),
    ("Adventurer", [10, 50, 150, 400, 1000], "adventure stages cleared"),
    ("Veteran", [5, 20, 50, 100, 200], "hours played"),
    ("DragonSlayer", [1, 5, 20, 50, 100], "raids cleared"),
    ("DailyWorker", [5, 20, 60, 150, 365], "daily quest rewards claimed"),
]


def achievement_rows():
    rows = []
    for i, (name, goals, counted) in enumerate(ACHIEVEMENTS, start=1):
        rewards = [10 * (k + 1) + 10 * k * k for k in range(len(goals))]
        rows.append(["Achievement_%02d" % i, name, join(goals), join(rewards)])
        LOC.append(("Achievement/" + name, "Achievement_%02d._Name" % i, "title"))
        LOC.append(("Achievement/Info_" + name, "Achievement_%02d._Name" % i,
                    "description with the current goal: " + counted))
    return rows


def secret_shop_rows():
    offers = [
        # item, count, cost type, cost, weight
        ("Item_000020", 50, "Ticket", 3, 6), ("Item_000004", 5, "Ticket", 4, 3),
        ("Item_000031", 5, "Ticket", 2, 6), ("Item_000005", 3, "Cash", 40, 2),
        ("Item_000040", 3, "Ticket", 3, 4), ("Item_000042", 10, "Ticket", 2, 5),
        ("Item_000043", 5, "Ticket", 3, 4), ("Item_000044", 5, "Ticket", 4, 3),
        ("Item_000045", 3, "Ticket", 5, 2.5), ("Item_000046", 2, "Cash", 60, 2),
        ("Item_000047", 1, "Cash", 90, 1.5), ("Item_000048", 3, "Ticket", 4, 3),
        ("Item_000049", 1, "Cash", 300, 0.5), ("Item_000060", 5, "Ticket", 5, 3),
        ("Item_000061", 5, "Ticket", 5, 3), ("Item_000500", 3, "Ticket", 2, 5),
        ("Item_000510", 5, "Ticket", 3, 4), ("Item_000001", 10, "Ticket", 1, 5),
        ("Item_000002", 10, "Ticket", 2, 4), ("Item_000003", 5, "Ticket", 3, 3),
        ("Item_000101", 1, "Ticket", 2, 3), ("Item_000102", 1, "Cash", 50, 1.5),
        ("Item_000201", 1, "Ticket", 3, 2), ("Item_000202", 1, "Cash", 70, 1),
        ("Item_000401", 1, "Ticket", 6, 2), ("Item_000402", 1, "Cash", 150, 1),
        ("Item_000403", 1, "Cash", 120, 1), ("Item_000411", 1, "Ticket", 5, 2),
        (crystal(1, 1), 1, "Ticket", 6, 1.5), (crystal(2, 1), 1, "Ticket", 6, 1.5),
        (crystal(3, 1), 1, "Ticket", 6, 1.5), (crystal(4, 1), 1, "Cash", 100, 1),
        ("Weapon_000010", 1, "Cash", 200, 0.8), ("Weapon_000016", 1, "Cash", 400, 0.3),
        ("Shield_000011", 1, "Cash", 200, 0.8), ("Shield_000015", 1, "Cash", 400, 0.3),
        ("Accessori_000007", 1, "Cash", 250, 0.6), ("Item_000501", 3, "Cash", 30, 0.29),
    ]
    assert len(offers) == 38
    return [["SecretShop_Item_%02d" % i, item, count, kind, cost, num(w)]
            for i, (item, count, kind, cost, w) in enumerate(offers, start=1)]


def farm_rows():
    rows = []
    for lv in range(1, 11):
        coin_type = "Coin" if lv <= 6 else "Cash"
        levelup_cost = 5000 * lv * lv if coin_type == "Coin" else 50 * (lv - 5)
        rows.append(["Farm_Lv%d" % lv, 50 * lv, 20 * lv, 5 + 5 * (lv - 1), coin_type, levelup_cost,
                     1800 + 600 * (lv - 1), 3600 * (2 + lv), rng(100 * lv, 150 * lv), 2 + lv // 3,
                     500 * lv, join([0, 1, 2, 3]), join(["Seed", "Sprout", "Grown", "Ripe"]),
                     join(["Coin_01", "Coin_02", "Coin_03"]),
                     join([num(1.0 + 0.1 * lv), num(1.5 + 0.15 * lv), num(2.0 + 0.2 * lv)])])
    return rows


def build():
    build_pools()
    table("Gacha", ["Get_ItemCode", "Get_Probability"], gacha_rows())
    table("BlackSmith", ["Reset_Stamina_Cost", "Stamina", "Max_BP_Count", "Make_Probability",
                         "Max_Exp", "BP_Cost", "Cost"], blacksmith_rows())
    table("Enchant", ["Percent", "Need_Item", "Need_Item_Cost", "Need_Coin", "Enchant_Value"],
          enchant_rows())
    table("Evolution", ["Need_Enchant_Value", "Need_Item_A_Code", "Need_Item_A_Count",
                        "Need_Item_B_Code", "Need_Item_B_Count", "Coin_Cost", "GachaCode"],
          evolution_rows())
    table("Crystal", ["PassiveType", "Value", "Equip_Cost"], crystal_rows())
    table("AdditivePassive", ["PassiveType", "Value", "Cost"], additive_rows())
    table("Dungeon", ["Monster_Count", "Need_StageCode", "Special_Reward", "Gacha_Code",
                      "Reward_Box"], dungeon_rows())
    table("Delivery", ["Bullet_Time", "Homing_Bullet_Time", "Max_Homing_Bullet_Count", "Inc_Level",
                       "Add_UserLv", "IncMonsterCount", "Reward_Coin", "Reward_Key", "StageList",
                       "Gimmick_Percent"], delivery_rows())
    table("League", ["IconSprite", "GetExp", "MaxExp", "RankRange", "Reward"], league_rows())
    table("LeagueDummy", ["Count", "Lv", "Char_Code", "Equip_Weapon", "Enchant_Equip_Weapon",
                          "Equip_Shield", "Enchant_Equip_Shield", "Equip_Accessori",
                          "Enchant_Equip_Accessori"], league_dummy_rows())
    table("Raid", ["PrefabName", "Inc_Stat", "Limit_Stat", "ATK", "ATKSpeed", "DEF", "HP", "CRI",
                   "Skill_List", "Skill_Damage_List", "Skill_Timing", "Reward_A", "Reward_B",
                   "Reward_Coin"], raid_rows())
    table("Quest", ["Quest_Code", "Goal", "Reward_Code", "Reward_Count", "Reward_Exp"], quest_rows())
    table("Achievement", ["Name", "Goal", "Reward"], achievement_rows())
    table("SecretShop", ["ItemCode", "ItemCount", "CostType", "Cost", "Probability"],
          secret_shop_rows())
    table("Farm", ["Seed_Cost", "Plant_Cost", "Seed_Count", "LevelUp_Type", "LevelUp_Cost",
                   "Need_Time", "Die_Time", "Reward_Value", "Daily_Delivery_Count",
                   "Delivery_Box_Cost", "Plant_State", "Info_State", "Coin_List", "Coin_Value"],
          farm_rows())
    for r in range(1, 6):
        LOC.append(("Monster/Raid_Dragon_%02d" % r, "Raid_%02d._PrefabName" % r, "name of raid boss %d" % r))
    # Alerts and labels that the readers of these tables show.
    for key, text in (("Err_02", "red alert: this enchant step takes no attempt"),
                      ("Err_12", "red alert: the item cannot be enchanted any further"),
                      ("Err_16", "red alert: open the stage {theme}-{stage} first to enter this block"),
                      ("No_Evol_01", "red alert: the item needs this many enchants to evolve"),
                      ("No_Evol_02", "red alert: not enough evolution materials"),
                      ("No_Evol_03", "alert: this item cannot evolve"),
                      ("MagicStoneInfo_01", "crystal detail line: the stat and its amount"),
                      ("Rank_01", "reward list label of a single rank"),
                      ("Rank_02", "reward list label of a range of ranks"),
                      ("Rank_03", "reward list label of an open band: this rank and below")):
        LOC.append((key, "shown by the readers of these tables", text))


def check_items():
    """The equipment levels assumed above and every item code named here agree with the item
    table, when its content file is there."""
    path = os.path.join(TABLE_DIR, "Item.csv")
    if not os.path.exists(path):
        return
    with open(path, encoding="utf-8") as f:
        rows = list(csv.reader(f))
    level_at = rows[0].index("Level")
    levels = {r[0]: int(r[level_at]) for r in rows[1:]}
    for code_, level in WEAPONS + SHIELDS + ACCESSORIES:
        if levels.get(code_) != level:
            sys.exit("%s: the item table gives level %s, this generator assumes %d" % (code_, levels.get(code_), level))
    named = re.compile(r"(Item|Crystal|Weapon|Shield|Accessori)_[0-9]{6}")
    for sheet, _, table_rows in TABLES:
        if sheet == "AdditivePassive":  # its keys look like item codes but are none
            continue
        for r in table_rows:
            for cell in r[1:]:
                for m in named.finditer(str(cell)):
                    if m.group(0) not in levels:
                        sys.exit("%s %s names %s, which the item table lacks" % (sheet, r[0], m.group(0)))


def csv_text(header, rows):
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(header)
    for r in rows:
        writer.writerow([str(c) for c in r])
    return out.getvalue()


def outputs():
    build()
    check_items()
    files = {}
    for sheet, header, rows in TABLES:
        files[os.path.join(TABLE_DIR, sheet + ".csv")] = csv_text(header, rows)
    loc = "# localisation key\twhere the content names it\twhat the text says\n"
    loc += "".join("%s\t%s\t%s\n" % entry for entry in LOC)
    files[LOC_FILE] = loc
    return files


def main():
    return write_or_check(outputs(), ROOT, "gen_tables9.py", "--check" in sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
