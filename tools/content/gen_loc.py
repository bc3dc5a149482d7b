#!/usr/bin/env python3
"""Writes data/loc/content.csv: the Korean and English texts of every localisation key that the
content tables name (characters, skins, monsters, items, stages, league levels, quests,
achievements), the stat names and the alerts and labels that the table readers show.

Run from anywhere: python3 tools/content/gen_loc.py [--check]
The keys come from tools/content/loc_keys_tables8.txt and loc_keys_tables9.txt (written by the
table generators) plus the fixed keys below; the script stops when a key has no text. Numbers
that a text states (potion hit points) are read from data/tables/Item.csv. Placeholders: {0}
(and {value}) is the value the reader passes, {1} the second one.
"""

import csv
import io
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "data", "loc", "content.csv")
KEY_LISTS = [os.path.join(ROOT, "tools", "content", n) for n in ("loc_keys_tables8.txt", "loc_keys_tables9.txt")]

T = {}  # key -> (korean, english)


def t(key, ko, en):
    assert key not in T, key
    T[key] = (ko, en)


# ---------------------------------------------------------------------------------------------
# Characters and skins

CHARS = {
    "Char_01": ("아렌", "Aren"),
    "Char_02": ("리나", "Lina"),
    "Char_03": ("보린", "Borin"),
    "Char_04": ("카이", "Kai"),
    "Char_05": ("세라프", "Seraph"),
}
for code, (ko, en) in CHARS.items():
    t("CharName/" + code, ko, en)

SKINS = {
    "Char_01_0": ("견습 기사 아렌", "Squire Aren"),
    "Char_01_1": ("철벽의 아렌", "Aren the Iron Wall"),
    "Char_01_2": ("검무의 아렌", "Aren the Blade Dancer"),
    "Char_01_3": ("매의 눈 아렌", "Aren the Eagle-Eyed"),
    "Char_01_4": ("용사냥꾼 아렌", "Aren the Dragonbane"),
    "Char_02_0": ("떠돌이 검사 리나", "Lina the Wanderer"),
    "Char_02_1": ("붉은 송곳니 리나", "Lina the Red Fang"),
    "Char_02_2": ("질풍의 리나", "Lina the Whirlwind"),
    "Char_02_3": ("처형자 리나", "Lina the Executioner"),
    "Char_03_0": ("방패병 보린", "Borin the Shieldbearer"),
    "Char_03_1": ("바위 수호자 보린", "Borin the Stoneguard"),
    "Char_03_2": ("불굴의 보린", "Borin the Unbroken"),
    "Char_03_3": ("방벽의 보린", "Borin the Bulwark"),
    "Char_04_0": ("도적 카이", "Kai the Rogue"),
    "Char_04_1": ("바람걸음 카이", "Kai the Swift"),
    "Char_04_2": ("환영의 카이", "Kai the Phantom"),
    "Char_04_3": ("황금손 카이", "Kai Goldhand"),
    "Char_05_0": ("성기사 세라프", "Seraph the Paladin"),
    "Char_05_1": ("빛의 세라프", "Seraph the Radiant"),
}
for code, (ko, en) in SKINS.items():
    t("SkinName/" + code, ko, en)

# ---------------------------------------------------------------------------------------------
# Monsters (by template name) and raid bosses

MONSTERS = {
    "Slime_01": ("초록 슬라임", "Green Slime"),
    "Slime_02": ("파랑 슬라임", "Blue Slime"),
    "Orc_01": ("오크 졸병", "Orc Grunt"),
    "Orc_02": ("오크 투사", "Orc Brute"),
    "Bat_01": ("동굴 박쥐", "Cave Bat"),
    "Bat_02": ("흡혈 박쥐", "Vampire Bat"),
    "RedBat_01": ("진홍 박쥐", "Crimson Bat"),
    "Skele_Archer_01": ("해골 궁수", "Skeleton Archer"),
    "Skele_Archer_02": ("해골 명사수", "Skeleton Marksman"),
    "Goblin_01": ("고블린 도둑", "Goblin Thief"),
    "Jangro_01": ("장로 창병", "Jangro Spearman"),
    "Jangro_02": ("장로 족장", "Jangro Chieftain"),
    "Totem_01": ("저주받은 토템", "Cursed Totem"),
    "FireBall_01": ("불꽃 정령", "Fire Wisp"),
    "Devil_01": ("꼬마 악마", "Imp"),
    "Ninja_01": ("그림자 닌자", "Shadow Ninja"),
    "Egg_01": ("바위알", "Rock Egg"),
    "Wolf_01": ("잿빛 늑대", "Gray Wolf"),
    "Orc_Boss_01": ("오크 대장", "Orc Warlord"),
    "Orc_Boss_02": ("광전사 오크", "Orc Berserker"),
    "Totem_Boss_01": ("거대 토템", "Great Totem"),
    "RedBat_Boss_01": ("피박쥐 군주", "Blood Bat Lord"),
    "RedBat_Boss_02": ("진홍 박쥐 여왕", "Crimson Bat Queen"),
    "Slime_Boss_01": ("킹 슬라임", "King Slime"),
    "Slime_Boss_02": ("거대 슬라임", "Giant Slime"),
    "Spider_Boss_01": ("숲의 여왕거미", "Forest Broodmother"),
    "Spider_Boss_02": ("맹독 과부거미", "Venom Widow"),
    "Goblin_Boss_01": ("고블린 두목", "Goblin Boss"),
    "Jangro_Boss_01": ("장로 대족장", "Jangro High Chief"),
    "Skele_Archer_Boss_01": ("해골 사냥꾼 대장", "Bone Ranger Captain"),
    "Skele_Archer_Boss_02": ("해골 궁수 군주", "Skeleton Archlord"),
    "Bat_Boss_01": ("거대 박쥐", "Giant Bat"),
    "Ninja_Boss_01": ("닌자 마스터", "Ninja Master"),
    "Ninja_Boss_02": ("닌자 암살자", "Ninja Assassin"),
    "Box_Boss_01": ("미믹 킹", "Mimic King"),
    "FireBall_Boss_01": ("업화의 정령", "Inferno Spirit"),
    "Egg_Boss_01": ("고대의 알", "Ancient Egg"),
    "Devil_Boss_01": ("대악마", "Archdevil"),
    "DeathWing_Boss_01": ("데스윙", "Deathwing"),
    "Wolf_Boss_01": ("우두머리 늑대", "Alpha Wolf"),
    "Robot_Boss_01": ("전투 골렘 Mk-IV", "War Golem Mk-IV"),
    "Raid_Dragon_01": ("에메랄드 드레이크", "Emerald Drake"),
    "Raid_Dragon_02": ("서리 와이번", "Frost Wyvern"),
    "Raid_Dragon_03": ("용암 드래곤", "Magma Dragon"),
    "Raid_Dragon_04": ("폭풍의 용", "Storm Dragon"),
    "Raid_Dragon_05": ("공허의 용왕", "Void Dragon King"),
}
for name, (ko, en) in MONSTERS.items():
    t("Monster/" + name, ko, en)

# ---------------------------------------------------------------------------------------------
# Items. Descriptions of Consume and Material items get the item's amount in {0}.


def item(stem, name, info):
    t("ItemList/" + stem, name[0], name[1])
    t("ItemList/Info_" + stem, info[0], info[1])


def potion_hp():
    path = os.path.join(ROOT, "data", "tables", "Item.csv")
    with open(path, encoding="utf-8") as f:
        rows = list(csv.reader(f))
    col = rows[0].index("Etc_Value")
    return {r[0]: int(round(float(r[col]))) for r in rows[1:]}


HP = potion_hp()
POTIONS = [
    ("HpPotion_01", "Item_000001", ("작은 회복 물약", "Small HP Potion"),
     ("들꽃을 달인 붉은 물약. HP를 %s 회복합니다.", "A red tonic brewed from wildflowers. Restores %s HP.")),
    ("HpPotion_02", "Item_000002", ("회복 물약", "HP Potion"),
     ("모험가들이 즐겨 챙기는 물약. HP를 %s 회복합니다.", "The adventurer's trusty flask. Restores %s HP.")),
    ("HpPotion_03", "Item_000003", ("큰 회복 물약", "Large HP Potion"),
     ("진하게 우려낸 약초 물약. HP를 %s 회복합니다.", "A thick herbal draught. Restores %s HP.")),
    ("HpPotion_04", "Item_000004", ("고급 회복 물약", "Greater HP Potion"),
     ("궁정 약사가 빚은 물약. HP를 %s 회복합니다.", "Brewed by the royal apothecary. Restores %s HP.")),
    ("HpPotion_05", "Item_000005", ("생명의 엘릭서", "Elixir of Life"),
     ("한 모금이면 깊은 상처도 아뭅니다. HP를 %s 회복합니다.", "One sip closes the deepest wounds. Restores %s HP.")),
]
for stem, code, name, (ko, en) in POTIONS:
    hp = "{:,}".format(HP[code])
    item(stem, name, (ko % hp, en % hp))

item("BP_Stone_01", ("BP 스톤", "BP Stone"),
     ("대장간에서 장비를 제작할 때 쓰는 전투의 결정. 최대 {0}개까지 보관할 수 있습니다.",
      "A crystal of battle spirit the smith needs for crafting. You can hold up to {0}."))
item("Weapon_Piece_01", ("무기 조각", "Weapon Fragment"),
     ("분해한 무기에서 나온 쇳조각. 모으면 무기 상자로 합성할 수 있습니다.",
      "A shard left from a dismantled weapon. Merge enough of them into a weapon box."))
item("Shield_Piece_01", ("방패 조각", "Shield Fragment"),
     ("분해한 방패에서 나온 조각. 모으면 방패 상자로 합성할 수 있습니다.",
      "A piece of a dismantled shield. Merge enough of them into a shield box."))
item("Accessori_Piece_01", ("장신구 조각", "Trinket Fragment"),
     ("분해한 장신구의 보석 조각. 모으면 장신구 상자로 합성할 수 있습니다.",
      "A gem chip from a dismantled accessory. Merge enough of them into an accessory box."))
item("Gold_Nugget_01", ("금덩이", "Gold Nugget"),
     ("몬스터가 숨겨 둔 반짝이는 금덩이. 상인에게 팔면 {0}골드를 받습니다.",
      "A shiny nugget a monster was hoarding. Merchants pay {0} gold for it."))
item("Enchant_Stone_01", ("강화석", "Enchant Stone"),
     ("장비를 강화할 때 소모되는 마력이 깃든 돌입니다.",
      "A stone humming with magic, used up when you enchant equipment."))
item("Enchant_Catalyst_01", ("강화 촉매", "Enchant Catalyst"),
     ("강화에 함께 넣으면 성공 확률이 {0}%씩 올라갑니다.",
      "Add it to an enchantment to raise the success chance by {0}% each."))
item("Raid_Reset_01", ("레이드 초기화권", "Raid Reset Scroll"),
     ("레이드 레벨을 1로 되돌릴 때 사용합니다.", "Used to return the raid to level 1."))
for n, (ko, en) in enumerate([("초급 대장장이 비법서", "Novice Smithing Notes"),
                              ("중급 대장장이 비법서", "Journeyman Smithing Notes"),
                              ("고급 대장장이 비법서", "Expert Smithing Notes"),
                              ("장인의 비법서", "Artisan's Manual"),
                              ("명장의 비법서", "Master's Manual"),
                              ("전설의 대장장이 비법서", "Legendary Smith's Codex")], start=1):
    item("Smith_Exp_%02d" % n, (ko, en),
         ("대장장이에게 건네면 대장장이 경험치를 {0} 얻습니다.",
          "Give it to the smith for {0} smithing experience."))
item("Exchange_Seal_01", ("교환 인장", "Exchange Seal"),
     ("두 가지 진화 재료를 서로 바꿀 때 필요한 인장입니다.",
      "A seal needed to trade one evolution material for the other."))
item("Evolution_Stone_01", ("진화석", "Evolution Stone"),
     ("캐릭터를 진화시켜 레벨 한계를 높여 줍니다.",
      "Evolves a character and raises its level cap."))
item("Char_Skill_01", ("일격필살", "Finishing Blow"),
     ("온 힘을 실은 한 방으로 공격력의 {0}배 피해를 줍니다.",
      "One all-out strike that deals {0} times your attack."))
item("Char_Skill_02", ("신속", "Haste"),
     ("잠시 동안 공격 속도가 {0}배로 빨라집니다.",
      "For a short while your attacks come {0} times faster."))
item("Char_Skill_03", ("연쇄 베기", "Chain Slash"),
     ("가까운 적들을 차례로 베어 각각 공격력의 {0}배 피해를 줍니다.",
      "Cuts through nearby enemies one after another, {0} times your attack each."))
item("Evol_Material_01", ("태양의 정수", "Sun Essence"),
     ("장비 진화에 쓰이는 따뜻한 빛의 정수입니다.", "A warm essence of light used to evolve equipment."))
item("Evol_Material_02", ("달의 정수", "Moon Essence"),
     ("장비 진화에 쓰이는 차가운 빛의 정수입니다.", "A cool essence of moonlight used to evolve equipment."))
item("Coin_Pouch_01", ("골드 주머니", "Gold Pouch"),
     ("열면 {0}골드를 얻습니다.", "Open it to get {0} gold."))
item("Coin_Pouch_02", ("큰 골드 주머니", "Heavy Gold Pouch"),
     ("묵직한 주머니. 열면 {0}골드를 얻습니다.", "A heavy pouch. Open it to get {0} gold."))
item("Ticket_Pouch_01", ("소탕권 묶음", "Sweep Ticket Bundle"),
     ("열면 소탕권 {0}장을 얻습니다.", "Open it to get {0} sweep tickets."))
item("Ticket_Pouch_02", ("큰 소탕권 묶음", "Large Sweep Ticket Bundle"),
     ("열면 소탕권 {0}장을 얻습니다.", "Open it to get {0} sweep tickets."))
item("Cash_Pouch_01", ("보석 주머니", "Gem Pouch"),
     ("열면 캐시 {0}개를 얻습니다.", "Open it to get {0} cash."))
item("Cash_Pouch_02", ("큰 보석 주머니", "Large Gem Pouch"),
     ("열면 캐시 {0}개를 얻습니다.", "Open it to get {0} cash."))
item("GachaBox_01", ("모험가의 장비 상자", "Adventurer's Gear Box"),
     ("열면 초중급 무기나 방패 하나가 나옵니다.", "Open it for one early weapon or shield."))
item("GachaBox_02", ("용사의 장비 상자", "Hero's Gear Box"),
     ("열면 중급 무기나 방패 하나가 나옵니다.", "Open it for one mid-level weapon or shield."))
item("AccessoriBox_1", ("장신구 상자", "Accessory Box"),
     ("열면 장신구 하나가 나옵니다.", "Open it for one accessory."))
item("AccessoriBox_2", ("빛나는 장신구 상자", "Gleaming Accessory Box"),
     ("열면 장신구 하나가 나옵니다. 높은 등급이 나올 확률이 높습니다.",
      "Open it for one accessory, with better odds of a high grade."))
item("GBox_01", ("황금 장비 상자", "Golden Gear Box"),
     ("열면 상급 무기나 방패 하나가 나옵니다.", "Open it for one high-level weapon or shield."))
item("Red_Box_01", ("붉은 보급 상자", "Red Supply Crate"),
     ("열면 제작 재료나 티켓 한 묶음이 나옵니다.", "Open it for a bundle of crafting materials or tickets."))
item("Dungeon_Key_01", ("던전 열쇠", "Dungeon Key"),
     ("탑 던전과 레이드, 미니게임에 입장할 때 사용합니다.",
      "Spent to enter the tower dungeon, the raid and the mini-games."))
item("SecretShop_Ticket_01", ("비밀 상점 티켓", "Secret Shop Ticket"),
     ("비밀 상점에서 화폐로 쓰이는 티켓입니다.", "The currency of the secret shop."))
item("Sweep_Ticket_01", ("소탕권", "Sweep Ticket"),
     ("클리어한 스테이지를 전투 없이 즉시 완료합니다.", "Clears a stage you have beaten at once, without a fight."))

CRYSTALS = [
    ("루비", "Ruby", "공격력을", "attack"),
    ("사파이어", "Sapphire", "방어력을", "defence"),
    ("에메랄드", "Emerald", "최대 HP를", "maximum HP"),
    ("토파즈", "Topaz", "치명타 확률을", "critical chance"),
    ("호박석", "Amber", "공격 속도를", "attack speed"),
    ("가넷", "Garnet", "치명타 대미지를", "critical damage"),
    ("황수정", "Citrine", "골드 획득량을", "gold gain"),
    ("월장석", "Moonstone", "회피 확률을", "evasion"),
]
for n, (ko, en, stat_ko, stat_en) in enumerate(CRYSTALS, start=1):
    item("Crystal_%02d" % n, ("%s 크리스탈" % ko, "%s Crystal" % en),
         ("장비의 크리스탈 슬롯에 장착하면 %s 올려 줍니다." % stat_ko,
          "Fit it into a crystal slot of your equipment to raise its %s." % stat_en))

WEAPONS = [
    ("연습용 목검", "Wooden Practice Sword", "기사 수련생들이 처음 쥐는 목검.", "The wooden sword every squire starts with."),
    ("녹슨 단검", "Rusty Dagger", "녹이 슬었지만 아직 날은 살아 있다.", "Rusty, but the edge still bites."),
    ("견습 기사의 검", "Squire's Sword", "가볍고 다루기 쉬운 기본 검.", "A light, forgiving sword for beginners."),
    ("사냥꾼의 손도끼", "Hunter's Hatchet", "숲의 사냥꾼들이 쓰는 튼튼한 손도끼.", "A sturdy hatchet favoured by forest hunters."),
    ("강철 장검", "Steel Longsword", "대장간에서 정성껏 벼린 강철 검.", "Honest steel, carefully forged."),
    ("기사단의 검", "Knight's Blade", "왕국 기사단에 지급되는 검.", "The standard blade of the kingdom's knights."),
    ("바람의 레이피어", "Wind Rapier", "바람처럼 빠른 찌르기를 위한 세검.", "A slim blade for thrusts as quick as the wind."),
    ("오크 학살자", "Orcbane", "오크의 두꺼운 가죽도 가르는 무거운 검.", "Heavy enough to split the thickest orc hide."),
    ("은빛 사브르", "Silver Sabre", "달빛을 머금은 은 세공 사브르.", "A silver sabre that holds the moonlight."),
    ("불꽃 도끼", "Flame Axe", "휘두를 때마다 불씨가 흩날린다.", "Sparks fly with every swing."),
    ("기사단장의 검", "Commander's Sword", "기사단장에게만 허락된 명검.", "A fine sword granted only to commanders."),
    ("서리 송곳니", "Frost Fang", "베인 자리가 얼어붙는 차가운 검.", "Wounds it cuts freeze over."),
    ("천둥 망치", "Thunder Hammer", "내려칠 때마다 천둥이 울린다.", "Thunder rolls with every blow."),
    ("그림자 카타나", "Shadow Katana", "닌자의 비전으로 단련된 검은 칼.", "A black blade tempered by ninja secrets."),
    ("수호자의 대검", "Guardian Greatsword", "성채를 지키던 수호자의 거대한 검.", "The great blade of a fortress guardian."),
    ("용린 검", "Dragonscale Sword", "용의 비늘로 감싼 칼자루를 지닌 검.", "Its hilt is wrapped in dragon scales."),
    ("영혼 수확자", "Soul Reaper", "쓰러진 적의 혼을 거두는 낫 모양의 검.", "A scythe-like blade that gathers fallen souls."),
    ("태양의 검", "Sunblade", "한낮의 태양처럼 빛나는 성스러운 검.", "A holy sword as bright as the noon sun."),
    ("폭풍 가르개", "Stormcleaver", "폭풍을 두 쪽으로 가른다는 전설의 도끼.", "A legendary axe said to split a storm in two."),
    ("심연의 검", "Abyssal Edge", "심연의 어둠을 벼려 만든 칼날.", "An edge forged from the dark of the abyss."),
    ("성운의 창", "Nebula Lance", "별빛 가루가 흩날리는 창.", "A lance trailing stardust."),
    ("용왕의 송곳니", "Dragon King's Fang", "용왕의 송곳니를 갈아 만든 최강의 검.", "Ground from the fang of the dragon king."),
    ("혼돈의 대검", "Chaos Greatsword", "휘두르는 자도 삼킬 듯한 혼돈의 힘.", "Chaos that threatens to swallow its wielder."),
    ("영웅왕의 성검", "Hero King's Holy Sword", "세상을 구한 영웅왕이 남긴 성검.", "The holy sword the hero king left behind."),
]
for i, (ko, en, iko, ien) in enumerate(WEAPONS):
    item("Weapon_%06d" % i, (ko, en), (iko, ien))

SHIELDS = [
    ("나무 판자 방패", "Plank Shield", "판자를 엮어 만든 임시 방패.", "A few planks nailed together."),
    ("가죽 방패", "Leather Buckler", "가볍고 작은 가죽 방패.", "A small, light leather buckler."),
    ("참나무 방패", "Oak Shield", "단단한 참나무로 만든 둥근 방패.", "A round shield of hard oak."),
    ("철테 방패", "Iron-Rimmed Shield", "가장자리를 쇠로 두른 방패.", "A wooden shield with an iron rim."),
    ("강철 원형 방패", "Steel Round Shield", "화살을 튕겨 내는 강철 방패.", "Steel that turns arrows aside."),
    ("기사단의 방패", "Knight's Shield", "기사단 문장이 새겨진 방패.", "Bears the crest of the knights."),
    ("거북 등껍질 방패", "Tortoise Shell", "거대 거북의 등껍질로 만든 방패.", "Made from the shell of a giant tortoise."),
    ("탑 방패", "Tower Shield", "몸 전체를 가리는 커다란 방패.", "A huge shield that covers the whole body."),
    ("은빛 방패", "Silver Aegis", "악한 기운을 막아 주는 은 방패.", "Silver that wards off evil."),
    ("불꽃 방패", "Flame Ward", "화염 마법을 머금은 방패.", "A shield steeped in fire magic."),
    ("서리 방패", "Frost Ward", "닿는 공격을 얼려 버리는 방패.", "Blows that touch it freeze."),
    ("수호자의 방패", "Guardian's Bulwark", "성벽처럼 굳건한 방패.", "As steady as a castle wall."),
    ("그림자 방패", "Shadow Guard", "적의 눈을 속이는 검은 방패.", "A black shield that fools the eye."),
    ("용린 방패", "Dragonscale Shield", "용의 비늘을 겹겹이 덧댄 방패.", "Layer upon layer of dragon scales."),
    ("성기사의 방패", "Paladin's Shield", "신성한 빛이 깃든 방패.", "Blessed with holy light."),
    ("폭풍 방패", "Storm Shield", "번개를 흘려보내는 방패.", "Lightning runs off it harmlessly."),
    ("태양의 방패", "Sun Shield", "태양처럼 눈부신 황금 방패.", "A golden shield as dazzling as the sun."),
    ("심연의 방패", "Abyssal Shield", "모든 빛을 삼키는 방패.", "It swallows every light."),
    ("성운의 방패", "Nebula Shield", "별자리가 새겨진 신비한 방패.", "A mysterious shield engraved with constellations."),
    ("용왕의 비늘", "Dragon King's Scale", "용왕의 비늘 한 장으로 만든 방패.", "A shield cut from a single scale of the dragon king."),
    ("영웅왕의 방패", "Hero King's Shield", "영웅왕과 함께 모든 전장을 누빈 방패.", "It stood by the hero king on every battlefield."),
]
for i, (ko, en, iko, ien) in enumerate(SHIELDS):
    item("Shield_%06d" % i, (ko, en), (iko, ien))

ACCESSORIES = [
    ("구리 반지", "Copper Ring", "행운을 빌며 끼는 소박한 반지.", "A simple ring worn for luck."),
    ("가죽 팔찌", "Leather Bracelet", "여행자들이 즐겨 차는 팔찌.", "A bracelet travellers like to wear."),
    ("은 목걸이", "Silver Necklace", "작은 은 펜던트가 달린 목걸이.", "A necklace with a small silver pendant."),
    ("행운의 부적", "Lucky Charm", "주인에게 더 많은 골드를 가져다준다.", "Brings its owner a little more gold."),
    ("수호의 목걸이", "Warding Amulet", "주인을 지키는 마법이 깃든 목걸이.", "An amulet that watches over its owner."),
    ("루비 반지", "Ruby Ring", "붉게 빛나는 루비 반지.", "A ring with a glowing ruby."),
    ("사냥꾼의 귀걸이", "Hunter's Earring", "강한 적을 쫓는 사냥꾼의 징표.", "The token of a hunter of great beasts."),
    ("용의 눈 목걸이", "Dragon Eye Pendant", "용의 눈을 닮은 보석이 박혀 있다.", "Set with a gem like a dragon's eye."),
    ("황금 왕관 반지", "Golden Crown Ring", "왕가의 보물고에서 나온 반지.", "A ring from a royal treasury."),
    ("폭풍의 팔찌", "Storm Bracer", "번개처럼 빠른 연타를 돕는다.", "Helps land blows as fast as lightning."),
    ("별빛 목걸이", "Starlight Necklace", "밤하늘의 별을 담은 목걸이.", "A necklace that holds the night sky."),
    ("영웅왕의 인장", "Hero King's Signet", "영웅왕의 힘이 깃든 인장 반지.", "A signet ring carrying the hero king's might."),
]
for i, (ko, en, iko, ien) in enumerate(ACCESSORIES, start=1):
    item("Accessori_%06d" % i, (ko, en), (iko, ien))

# ---------------------------------------------------------------------------------------------
# Stages: "Stage/Stage_<base theme>_<stage>", then "Normal_01" or "Hard_01" after a blank.

STAGES = {
    1: [("수련의 숲", "Training Grove"), ("숲의 입구", "Forest Entrance"), ("이끼 낀 오솔길", "Mossy Path"),
        ("속삭이는 숲", "Whispering Woods"), ("버섯 골짜기", "Mushroom Hollow"), ("늙은 참나무 갈림길", "Old Oak Crossing"),
        ("박쥐 동굴", "Bat Cave"), ("고블린 야영지", "Goblin Camp"), ("안개 늪", "Misty Marsh"),
        ("사냥꾼의 능선", "Hunter's Ridge"), ("숲의 심장", "Heart of the Forest")],
    2: [("허수아비 들판", "Scarecrow Field"), ("버려진 농장", "Abandoned Farm"), ("황금 밀밭", "Golden Wheat Fields"),
        ("낡은 헛간", "Old Barn"), ("풍차 언덕", "Windmill Hill"), ("비 내리는 과수원", "Rainy Orchard"),
        ("물에 잠긴 논", "Flooded Paddies"), ("불탄 곡물 창고", "Burnt Granary"), ("토템 목초지", "Totem Pasture"),
        ("닌자 은신처", "Ninja Hideout"), ("비밀의 농가", "Farmhouse of Secrets")],
    3: [("예배당 뜰", "Chapel Yard"), ("묘지 입구", "Graveyard Gate"), ("기울어진 비석들", "Crooked Tombstones"),
        ("등불 길", "Lantern Row"), ("뼈 구덩이", "Bone Pit"), ("흐느끼는 지하묘지", "Weeping Crypt"),
        ("유령 들린 예배당", "Haunted Chapel"), ("악마의 제단", "Devil's Altar"), ("알둥지 납골당", "Egg Nest Ossuary"),
        ("달 없는 영묘", "Moonless Mausoleum"), ("데스윙의 둥지", "Deathwing's Roost")],
    4: [("시험실", "Test Chamber"), ("연구소 정문", "Laboratory Gate"), ("창고 구역", "Storage Wing"),
        ("표본 전시실", "Specimen Hall"), ("냉각 터널", "Coolant Tunnels"), ("원자로 통로", "Reactor Walkway"),
        ("복제 수조", "Cloning Vats"), ("보안 구역", "Security Floor"), ("늑대 사육장", "Wolf Kennels"),
        ("통제실", "Control Room"), ("연구소 중심부", "Core of the Laboratory")],
}
for base, names in STAGES.items():
    for s, (ko, en) in enumerate(names):
        t("Stage/Stage_%d_%d" % (base, s), ko, en)
t("Normal_01", "(노멀)", "(Normal)")
t("Hard_01", "(하드)", "(Hard)")

# ---------------------------------------------------------------------------------------------
# League levels, quests and achievements

TIERS = [("브론즈", "Bronze"), ("실버", "Silver"), ("골드", "Gold"), ("플래티넘", "Platinum"), ("다이아몬드", "Diamond")]
for lv in range(1, 16):
    ko, en = TIERS[(lv - 1) // 3]
    step = 3 - (lv - 1) % 3
    roman = {3: "III", 2: "II", 1: "I"}[step]
    t("LeagueTitle/League_Lv%d" % lv, "%s %s" % (ko, roman), "%s %s" % (en, roman))

QUESTS = {
    "Kill_Monster_01": ("{0} 처치하기", "Defeat {0}"),
    "Clear_Stage_01": ("스테이지 클리어하기", "Clear stages"),
    "Item_Sell_01": ("아이템 판매하기", "Sell items"),
    "Use_Key_01": ("열쇠 사용하기", "Use keys"),
    "Use_Buff_01": ("장비에 축복 걸기", "Bless equipment"),
    "Use_Merge_01": ("아이템 합성하기", "Merge items"),
    "Make_Item_01": ("장비 제작하기", "Craft equipment"),
    "Get_BlackSmith_Exp_01": ("대장장이 경험치 얻기", "Train the smith"),
    "Use_Skill_01": ("전투에서 스킬 사용하기", "Use skills in battle"),
    "Use_Potion_01": ("전투에서 회복 물약 마시기", "Drink HP potions in battle"),
    "Buy_Item_01": ("물약 상점에서 물약 사기", "Buy potions at the potion shop"),
    "Item_Destroy_01": ("아이템 분해하기", "Dismantle items"),
}
for code, (ko, en) in QUESTS.items():
    t("Quest/" + code, ko, en)

ACHIEVEMENTS = {
    "EnchantStoneCollector": (("강화석 수집가", "Enchant Stone Collector"),
                              ("스테이지에서 강화석 {0}개 줍기", "Pick up {0} enchant stones in stages")),
    "TreasureCollector": (("보물 사냥꾼", "Treasure Hunter"),
                          ("스테이지에서 금덩이 {0}개 줍기", "Pick up {0} gold nuggets in stages")),
    "EnchantMaster": (("강화의 달인", "Enchant Master"), ("강화 {0}회 성공하기", "Succeed at {0} enchantments")),
    "TowerClimber": (("탑의 정복자", "Tower Climber"), ("탑 던전 {0}층 클리어하기", "Clear {0} dungeon floors in all")),
    "Craftsman": (("장인", "Craftsman"), ("장비 {0}개 제작하기", "Craft {0} pieces of equipment")),
    "Courier": (("믿음직한 배달부", "Trusty Courier"), ("배달 스테이지 {0}번 클리어하기", "Clear {0} delivery stages")),
    "NeverGiveUp": (("칠전팔기", "Never Give Up"), ("쓰러지기 {0}번", "Fall in battle {0} times")),
    "Dismantler": (("분해 전문가", "Dismantler"), ("아이템 {0}개 분해하기", "Dismantle {0} items")),
    "Reforger": (("재련사", "Reforger"), ("재련 {0}회 하기", "Reforge equipment {0} times")),
    "CoinHoarder": (("골드 수집가", "Gold Hoarder"), ("골드 {0} 모으기", "Earn {0} gold")),
    "PotionDrinker": (("물약 애호가", "Potion Lover"), ("전투에서 회복 물약 {0}개 마시기", "Drink {0} HP potions in battle")),
    "Adventurer": (("모험가", "Adventurer"), ("모험 스테이지 {0}번 클리어하기", "Clear {0} adventure stages")),
    "Veteran": (("베테랑", "Veteran"), ("{0}시간 플레이하기", "Play for {0} hours")),
    "DragonSlayer": (("드래곤 슬레이어", "Dragon Slayer"), ("레이드 {0}번 클리어하기", "Clear the raid {0} times")),
    "DailyWorker": (("성실한 모험가", "Daily Grinder"), ("일일 퀘스트 보상 {0}번 받기", "Claim {0} daily quest rewards")),
}
for name, (title, info) in ACHIEVEMENTS.items():
    t("Achievement/" + name, title[0], title[1])
    t("Achievement/Info_" + name, info[0], info[1])

# ---------------------------------------------------------------------------------------------
# Stat names (the keys of the stat types) and the alerts and labels of the table readers

STATS = [
    ("ATK", "공격력", "ATK"), ("DEF", "방어력", "DEF"), ("CRI", "치명타 확률", "Critical Chance"),
    ("HP", "HP", "HP"), ("MaxHP", "최대 HP", "Max HP"),
    ("최대 HP 증가", "최대 HP 증가", "Max HP Bonus"), ("공격 속도 증가", "공격 속도 증가", "Attack Speed Bonus"),
    ("탄막 대미지 감소", "탄막 대미지 감소", "Bullet Damage Reduction"), ("추가 대미지", "추가 대미지", "Double Strike"),
    ("보스 추가 대미지", "보스 추가 대미지", "Bonus Boss Damage"), ("골드 획득 증가", "골드 획득 증가", "Gold Gain Bonus"),
    ("회피 확률 증가", "회피 확률 증가", "Evasion Bonus"), ("적 방어력 관통", "적 방어력 관통", "Armor Penetration"),
    ("치명타 대미지 증가", "치명타 대미지 증가", "Critical Damage Bonus"), ("공격력 증가", "공격력 증가", "Attack Bonus"),
    ("방어력 증가", "방어력 증가", "Defense Bonus"), ("추가 스킬 레벨", "추가 스킬 레벨", "Bonus Skill Level"),
]
for key, ko, en in STATS:
    t(key, ko, en)

t("NoStage_01", "마지막 스테이지를 클리어했습니다! 새로운 스테이지가 곧 찾아옵니다.",
  "You have cleared the last stage! New stages are on their way.")
t("LoopPlay_01", "캐시 {0}개로 이 스테이지를 50번 자동 반복할까요?",
  "Spend {0} cash to replay this stage automatically 50 times?")
t("No_Catalyst_01", "성공 확률이 {value}% 미만일 때만 촉매를 넣을 수 있습니다.",
  "Catalysts can only be added while the success chance is below {value}%.")
t("Merge_Err_01", "합성할 수 없는 아이템입니다.", "This item cannot be merged.")
t("Err_02", "이 강화 단계는 시도할 수 없습니다.", "This enchantment step cannot be attempted.")
t("Err_12", "더 이상 강화할 수 없는 장비입니다.", "This equipment cannot be enchanted any further.")
t("Err_16", "이 구역에 들어가려면 먼저 {0} 스테이지를 열어야 합니다.",
  "Open stage {0} first to enter these floors.")
t("No_Evol_01", "진화하려면 강화를 {value}번 성공해야 합니다.",
  "This item needs {value} successful enchantments before it can evolve.")
t("No_Evol_02", "진화 재료가 부족합니다.", "Not enough evolution materials.")
t("No_Evol_03", "이 장비는 더 이상 진화할 수 없습니다.", "This equipment cannot evolve any further.")
t("MagicStoneInfo_01", "{0} +{1}", "{0} +{1}")
t("Rank_01", "{0}위", "Rank {0}")
t("Rank_02", "{0}~{1}위", "Rank {0}-{1}")
t("Rank_03", "{0}위 이하", "Rank {0} and below")

FIXED = ["Normal_01", "Hard_01"] + [k for k, _, _ in STATS] + [
    "NoStage_01", "LoopPlay_01", "No_Catalyst_01", "Merge_Err_01", "Err_02", "Err_12", "Err_16",
    "No_Evol_01", "No_Evol_02", "No_Evol_03", "MagicStoneInfo_01", "Rank_01", "Rank_02", "Rank_03"]


def named_keys():
    keys = []
    for path in KEY_LISTS:
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\n")
                if not line or line.startswith("#"):
                    continue
                keys.append(line.split("\t")[0])
    for k in FIXED:
        if k not in keys:
            keys.append(k)
    return keys


def text():
    keys = named_keys()
    missing = [k for k in keys if k not in T]
    if missing:
        sys.exit("no text for: " + ", ".join(missing))
    unused = [k for k in T if k not in keys]
    if unused:
        sys.exit("texts for keys the content does not name: " + ", ".join(unused))
    out = io.StringIO()
    w = csv.writer(out, lineterminator="\n")
    w.writerow(["key", "ko", "en"])
    for k in keys:
        w.writerow([k, T[k][0], T[k][1]])
    return out.getvalue()


def main():
    new = text()
    old = open(OUT, encoding="utf-8").read() if os.path.exists(OUT) else None
    if "--check" in sys.argv[1:]:
        if old != new:
            print("out of date (run tools/content/gen_loc.py): data/loc/content.csv")
            return 1
        return 0
    if old != new:
        os.makedirs(os.path.dirname(OUT), exist_ok=True)
        with open(OUT, "w", encoding="utf-8", newline="") as f:
            f.write(new)
    return 0


if __name__ == "__main__":
    sys.exit(main())
