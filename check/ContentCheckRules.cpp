// The table rules of the content check, one function per table family.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "battle/MapData.h"
#include "check/ContentCheck.h"
#include "check/ContentCheckForms.h"
#include "core/FirstCharData.h"
#include "core/MyUtil.h"
#include "engine/object/Resources.h"
#include "engine/scene/Engine.h"
#include "items/ItemReaders.h"
#include "meta/MetaReaders.h"
#include "meta/QuestUI.h"
#include "online/LobbyScene.h"
#include "online/OnlineReaders.h"
#include "shops/ShopReaders.h"
#include "stages/HeroPictures.h"
#include "stages/StageReaders.h"
#include "tables/Achievement_Db.h"
#include "tables/BlackSmith_Db.h"
#include "tables/Boss_Db.h"
#include "tables/Char_Db.h"
#include "tables/Config_Db.h"
#include "tables/ContentKeys.h"
#include "tables/ContentReaders.h"
#include "tables/Crystal_Db.h"
#include "tables/Delivery_Db.h"
#include "tables/Dungeon_DB.h"
#include "tables/Evolution_Db.h"
#include "tables/Farm_Db.h"
#include "tables/Item_Db.h"
#include "tables/LeagueDummy_Db.h"
#include "tables/League_Db.h"
#include "tables/Monster_Db.h"
#include "tables/Quest_Db.h"
#include "tables/Raid_Db.h"
#include "tables/SecretShop_Db.h"
#include "tables/Skin_Db.h"
#include "tables/Stage_Db.h"
#include "tables/TableCell.h"
#include "tables/TableRegistry.h"

namespace qv {
namespace {

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string Num(long long n) { return std::to_string(n); }

// Every row of a table with its key, in key order.
template <typename Table, typename Visit>
void EachRow(const Table& table, Visit visit) {
  // Rows and rowNames run in parallel; stopping at the shorter one keeps both indexes valid should
  // their lengths differ.
  for (size_t i = 0; i < table.Rows.size() && i < table.rowNames.size(); ++i)
    visit(std::string(table.rowNames[i]), table.Rows[i]);
}

// rfind from position 0 can match at the start alone, so "Detail_Floor_1" does not count as
// starting with "Floor_".
bool StartsWith(std::string_view text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

// Works on the one row Config_01: list lengths first, then single numbers, then text cells, then
// values that must fit the stage and character tables. A finding does not end the function, so one
// run can report several faults of the row.
void ContentCheck::CheckConfig() {
  if (!Has("Config_Db")) return;
  const Config_DbRow* config = MyUtil::GetConfigDB();
  if (!config) return;  // the load guarantees the row; a table without it did not load
  const std::string t = "Config_Db", k = "Config_01";

  // Tests the lower limit alone, so longer lists pass. A _Char_Evol_Cost with 3 entries is
  // reported as needing 4, while one with 5 entries is accepted.
  auto atLeast = [&](std::string_view column, size_t size, size_t need, std::string_view why) {
    if (size < need)
      Add(t, k, column,
          "holds " + Num(static_cast<long long>(size)) + " entries; readers take " + std::string(why) +
              ", so it needs at least " + Num(static_cast<long long>(need)));
  };
  atLeast("_Change_Evol_Item_Cost", config->_Change_Evol_Item_Cost.size(), 4, "entries [0] to [3]");
  atLeast("_Char_Evol_Cost", config->_Char_Evol_Cost.size(), 4, "entries [0] to [3]");
  atLeast("_Action_CoolTime", config->_Action_CoolTime.size(), 3, "entries [0] to [2]");
  atLeast("_Pvp_Balance", config->_Pvp_Balance.size(), 3, "entries [0] to [2]");
  atLeast("_Reset_Delivery_Value", config->_Reset_Delivery_Value.size(), 3, "entries [0] to [2]");
  atLeast("_Min_Damage", config->_Min_Damage.size(), 2, "entries [0] and [1]");
  atLeast("_Reset_Raid_Boss_Cost", config->_Reset_Raid_Boss_Cost.size(), 2, "entries [0] and [1]");
  atLeast("_Raid_Reset_Char_Cost", config->_Raid_Reset_Char_Cost.size(), 2, "entries [0] and [1]");
  atLeast("_Reset_League_FreeEnter_Cost", config->_Reset_League_FreeEnter_Cost.size(), 2,
          "entries [0] and [1]");
  atLeast("_UnityAdsTime", config->_UnityAdsTime.size(), 2, "entries [0] and [1]");

  // The level count is tested before it is cast to size_t, because a negative number would turn
  // into a huge required length and flag all three lists. With _MaxItemLevel 5, each list needs 5
  // entries and the texts Item_Lv1 to Item_Lv5 are looked up.
  const int maxLevel = config->_MaxItemLevel;
  if (maxLevel < 1) {
    Add(t, k, "_MaxItemLevel", "is " + Num(maxLevel) + "; item levels start at 1, so it must be at least 1");
  } else {
    const std::string why = "one entry per item level 1 to _MaxItemLevel (" + Num(maxLevel) + ")";
    atLeast("_Crystal_Merge_Percent", config->_Crystal_Merge_Percent.size(), static_cast<size_t>(maxLevel),
            why);
    atLeast("_Equipment_Lv_Color", config->_Equipment_Lv_Color.size(), static_cast<size_t>(maxLevel), why);
    atLeast("_Destroy_Get_Piece", config->_Destroy_Get_Piece.size(), static_cast<size_t>(maxLevel), why);
    for (int level = 1; level <= maxLevel; ++level) NameText("Item_Lv" + Num(level), t, k, "_MaxItemLevel");
  }

  // Zero would make the readers' division fail; negative values are refused by the same test.
  auto divisor = [&](std::string_view column, int value) {
    if (value < 1) Add(t, k, column, "is " + Num(value) + "; readers divide by it, so it must be at least 1");
  };
  divisor("_SecretShop_Reset_Time", config->_SecretShop_Reset_Time);
  divisor("_LeagueFreeEnter_Reset_Time", config->_LeagueFreeEnter_Reset_Time);
  divisor("_Delivery_Reset_Time", config->_Delivery_Reset_Time);
  divisor("_BossDungeonFloor", config->_BossDungeonFloor);
  divisor("_MaxBuffCount", config->_MaxBuffCount);
  if (config->_Raid_Reset_Char_Time < 0 || config->_Raid_Reset_Char_Time > 23)
    Add(t, k, "_Raid_Reset_Char_Time",
        "is " + Num(config->_Raid_Reset_Char_Time) +
            "; it is read back as hours of a time of day, so it must lie in 0..23");

  // The two entries have different forms: [0] is a plain whole number and [1] a range text. The
  // size guards keep a short list from being indexed out of bounds; its length was already
  // reported by atLeast above.
  if (!config->_Min_Damage.empty() && !ContentCheckForms::IsWholeNumber(config->_Min_Damage[0]))
    Add(t, k, "_Min_Damage", "[0] " + Quote(config->_Min_Damage[0]) + " is not a whole number");
  if (config->_Min_Damage.size() >= 2) NeedRange(config->_Min_Damage[1], t, k, "_Min_Damage");
  NeedRange(config->_GachaEquipment_Range, t, k, "_GachaEquipment_Range");
  NeedRange(config->_Delivery_Done_Reward, t, k, "_Delivery_Done_Reward");

  for (const std::string& entry : config->_MaxItemCount_Inventory) {
    ContentCheckForms::Entry e;
    // Without a "(" there is no code or limit to test, so the entry gets this one finding and the
    // loop moves on.
    if (!ContentCheckForms::ParseEntry(entry, e)) {
      Add(t, k, "_MaxItemCount_Inventory",
          Quote(entry) + " is not an item code followed by a limit in parentheses");
      continue;
    }
    NeedItem(e.code, t, k, "_MaxItemCount_Inventory");
    if (!ContentCheckForms::IsWholeNumber(e.count))
      Add(t, k, "_MaxItemCount_Inventory", "the limit of " + Quote(entry) + " is not a whole number");
  }
  if (config->_Daily_Login_Reward.empty())
    Add(t, k, "_Daily_Login_Reward", "is empty; the daily-login cycle needs at least one day");
  for (const std::string& entry : config->_Daily_Login_Reward) {
    ContentCheckForms::Entry e;
    if (!ContentCheckForms::ParseEntry(entry, e)) {
      Add(t, k, "_Daily_Login_Reward", Quote(entry) + " is not a code followed by a count in parentheses");
      continue;
    }
    // "Cash" is a currency and not an item code, so it skips the item lookup. "Cash(50)" therefore
    // has just its count tested, while other codes must also pass NeedItem.
    if (e.code != "Cash") NeedItem(e.code, t, k, "_Daily_Login_Reward");
    if (!ContentCheckForms::IsWholeNumber(e.count))
      Add(t, k, "_Daily_Login_Reward", "the count of " + Quote(entry) + " is not a whole number");
  }

  // The stage lookup runs only for a usable count and a loaded Stage_Db. With _Theme_Count 2 it
  // asks for themes 1, 101, 1001, 2, 102 and 1002, and reports each one that has no stage.
  if (config->_Theme_Count < 1) {
    Add(t, k, "_Theme_Count", "is " + Num(config->_Theme_Count) + "; it must be at least 1");
  } else if (Has("Stage_Db")) {
    // The monster book and the delivery draw walk the easy themes 1 to N; the stage list falls
    // back to the last hard theme.
    for (int base = 1; base <= config->_Theme_Count; ++base)
      for (int offset : {0, 100, 1000})
        if (MyUtil::GetStageCount(base + offset) < 1)
          Add(t, k, "_Theme_Count",
              "is " + Num(config->_Theme_Count) + ", but theme " + Num(base + offset) +
                  " has no stage (no row Stage_" + Num(base + offset) + "_1_1)");
  }

  // The two branches split on the value as well as on the table: a maximum below 1 is reported
  // even without Char_Db, while a valid maximum without Char_Db has nothing to be compared with
  // and passes.
  if (Has("Char_Db") && config->_Default_CharMaxLv >= 1) {
    for (int c = 1;; ++c) {
      const std::string base = "Char_" + ContentKeys::Digits(c, 2);
      // Characters are numbered from 1, and the first number without a level 1 row ends the walk.
      // This break is the loop's sole exit, and characters numbered after a gap are not visited.
      if (!TableRegistry::_Char_DB->GetRow(MyUtil::GetCharDBCode(base, 1))) break;
      const int top = MyUtil::GetCharTableMaxLevel(base);
      if (top < config->_Default_CharMaxLv)
        Add(t, k, "_Default_CharMaxLv",
            "is " + Num(config->_Default_CharMaxLv) + ", above the highest level row of " + base + " (" +
                Num(top) + ")");
    }
  } else if (config->_Default_CharMaxLv < 1) {
    Add(t, k, "_Default_CharMaxLv", "is " + Num(config->_Default_CharMaxLv) + "; it must be at least 1");
  }
}

// Checks the character rows one by one, then groups the skin rows by character and compares each
// group with the characters found in Char_Db. The second half is skipped when Skin_Db is absent.
void ContentCheck::CheckCharsAndSkins() {
  if (!Has("Char_Db")) return;
  EachRow(*TableRegistry::_Char_DB, [&](const std::string& key, const Char_DbRow& row) {
    NeedItem(row._Skill_Code, "Char_Db", key, "_Skill_Code");
    // An empty cell means no passive and is accepted; a filled one must match a stat type name
    // exactly, including its case.
    if (!row._GetPassive_Type.empty() && !ContentCheckForms::IsPassiveTypeName(row._GetPassive_Type))
      Add("Char_Db", key, "_GetPassive_Type", Quote(row._GetPassive_Type) + " names no stat type");
    NameText(row._Name, "Char_Db", key, "_Name");
  });
  if (!Has("Skin_Db")) return;
  // Skins of one character: numbers from 0 without a gap, skin 0 for every new character, and
  // as many rows as the character has templates in the resource catalogue (when it has any).
  std::map<std::string, std::vector<int>> skins;
  EachRow(*TableRegistry::_Skin_DB, [&](const std::string& key, const Skin_DbRow& row) {
    NameText(row._Name, "Skin_Db", key, "_Name");
    // Cutting at the last underscore keeps the one inside the character code: "Char_01_2" goes
    // into the group "Char_01" as number 2.
    const size_t cut = key.rfind('_');
    skins[key.substr(0, cut)].push_back(std::stoi(key.substr(cut + 1)));
  });
  for (int c = 1;; ++c) {
    const std::string base = "Char_" + ContentKeys::Digits(c, 2);
    if (!TableRegistry::_Char_DB->GetRow(MyUtil::GetCharDBCode(base, 1))) break;
    // Indexing the map creates an empty list for a character without skin rows, which the later
    // test for skin 0 relies on. For the numbers 0, 1, 3 the third entry differs from 2, so skin 2
    // is reported; the loop then stops, since the entries after a gap would be out of step too.
    // The comparison needs the numbers in ascending order.
    const std::vector<int>& numbers = skins[base];
    for (size_t n = 0; n < numbers.size(); ++n)
      if (numbers[n] != static_cast<int>(n)) {
        Add("Skin_Db", MyUtil::GetSkinCode(base, static_cast<int>(n)), "-",
            "missing: the skins of " + base + " are numbered from 0 without a gap");
        break;
      }
    if (numbers.empty())
      Add("Skin_Db", MyUtil::GetSkinCode(base, 0), "-", "missing: every character starts with its skin 0");
    // The catalogue belongs to a running engine; the command-line check runs without one.
    int templates = 0;
    // The engine is tested first, so the resource catalogue is not asked without one. Templates
    // are counted from 0 up to the first missing name; a count of 0 switches off the comparison
    // below.
    while (engine::Engine::CurrentOrNull() &&
           engine::Resources::Exists("Character/MyChar/" + MyUtil::GetSkinCode(base, templates)))
      ++templates;
    if (templates > 0 && templates != static_cast<int>(numbers.size()))
      Add("Skin_Db", base, "-",
          Num(static_cast<long long>(numbers.size())) + " skin rows, but the resources hold " +
              Num(templates) + " templates Character/MyChar/" + base + "_n");
  }
}

// Runs in three steps: it gathers the spawn point needs from Delivery_Db and Dungeon_DB, checks
// each Stage_Db row by itself with them, and last follows whole stages from first to last map,
// which no single row can show.
void ContentCheck::CheckStages() {
  if (!Has("Stage_Db")) return;
  const Stage_Db& stages = *TableRegistry::_Stage_DB;
  // Spawn points every wave needs: the delivery enlargement on stage maps, the top of every
  // floor's count on tower maps.
  int deliveryExtra = 0;
  // The maximum starts at 0, so without Delivery_Db, or with negative increases, the need stays at
  // the plain wave size.
  if (Has("Delivery_Db"))
    for (const Delivery_DbRow& d : TableRegistry::_Delivery_DB->Rows)
      deliveryExtra = std::max(deliveryExtra, d._IncMonsterCount);
  int floorTop = 0;
  if (Has("Dungeon_DB"))
    for (const Dungeon_DBRow& d : TableRegistry::_Dungeon_DB->Rows) {
      // An unreadable count is passed over here because CheckDungeonAndDelivery reports it for the
      // floor rows. A fractional top is rounded up to be on the generous side: "3~7.5" asks for 8
      // points.
      float low = 0.0f, high = 0.0f;
      if (ContentCheckForms::RangeBounds(d._Monster_Count, low, high))
        floorTop = std::max(floorTop, static_cast<int>(std::ceil(high)));
    }
  EachRow(stages, [&](const std::string& key, const Stage_DbRow& row) {
    // The key prefix picks the rule set. Tower maps take their spawn need from the floor counts,
    // must fill both wave lists and are exempt from the two bullet time ranges.
    const bool dungeon = StartsWith(key, "Dungeon_");
    if (row._Stage_Type == "Boss" && !row._Wave2_Mob_List.empty())
      Add("Stage_Db", key, "_Wave2_Mob_List", "a boss map has one wave; its boss ends it");
    // When the cell is empty or no map content is returned for the name, the pointer is null and
    // the spawn point test is skipped.
    if (const MapData* map = row._Map.empty() ? nullptr : MapData::Content(row._Map)) {
      // The larger of the two waves decides. Waves of 5 and 8 monsters with a delivery increase of
      // 3 need 11 points. The increase is added only where a wave has monsters, so a map without
      // any needs 0.
      const std::size_t biggest = std::max(row._Wave1_Mob_List.size(), row._Wave2_Mob_List.size());
      const int need = dungeon ? floorTop : static_cast<int>(biggest) + (biggest ? deliveryExtra : 0);
      if (static_cast<int>(map->_SpawnPoints.size()) < need)
        Add("Stage_Db", key, "_Map",
            Quote(row._Map) + " has " + Num(static_cast<long long>(map->_SpawnPoints.size())) +
                " MonsterMaker points for waves of up to " + Num(need));
    }
    // Looping over pointers gives both lists the same tests without copying them, and comparing
    // the address tells which column name belongs in the finding.
    for (const auto* wave : {&row._Wave1_Mob_List, &row._Wave2_Mob_List}) {
      const char* column = wave == &row._Wave1_Mob_List ? "_Wave1_Mob_List" : "_Wave2_Mob_List";
      for (const std::string& entry : *wave) {
        const std::string mob(MyUtil::GetMobCodeOfWaveEntry(entry));
        if (Has("Monster_Db") && !TableRegistry::_Monster_DB->GetRow(mob))
          Add("Stage_Db", key, column, Quote(mob) + " names no Monster_Db row");
      }
      // The tower draws every monster of a floor from its dungeon row's lists.
      if (dungeon && wave->empty())
        Add("Stage_Db", key, column, "is empty; the tower draws its monsters from it");
    }
    for (const std::string& drop : row._Drop_Item_List) NeedItem(drop, "Stage_Db", key, "_Drop_Item_List");
    // The two lengths must be equal, so surplus weights are reported as well as missing ones.
    if (row._Drop_Item_List_Probability.size() != row._Drop_Item_List.size())
      Add("Stage_Db", key, "_Drop_Item_List_Probability",
          "holds " + Num(static_cast<long long>(row._Drop_Item_List_Probability.size())) + " weights for " +
              Num(static_cast<long long>(row._Drop_Item_List.size())) + " drop items");
    // A map without drops needs no weights. With drops, at least one positive weight has to
    // survive the sum; three weights of 0 pass the length test for three items and are caught
    // here. The sum is a long long so that large int weights do not overflow it.
    if (!row._Drop_Item_List.empty()) {
      long long total = 0;
      for (int w : row._Drop_Item_List_Probability) total += w;
      if (total <= 0)
        Add("Stage_Db", key, "_Drop_Item_List_Probability", "the drop weights add up to 0 or less");
    }
    if (!dungeon) {
      NeedRange(row._Bullet_Time, "Stage_Db", key, "_Bullet_Time");
      NeedRange(row._Homing_Bullet_Time, "Stage_Db", key, "_Homing_Bullet_Time");
    }
    // The "none" marker counts at index 0 alone and ends the loop, so entries behind it are not
    // read. At a later position it is looked up like a stage code and reported when no row has
    // that name.
    for (size_t i = 0; i < row._Open_StageCode.size(); ++i) {
      const std::string& code = row._Open_StageCode[i];
      if (i == 0 && code.find("none") != std::string::npos) break;  // the last stage: nothing opens
      // A code must name a row and also end in "_1", the first map of its stage: with rows for
      // both, "Stage_1_2_1" passes and "Stage_1_2_3" is reported. The size test in front keeps the
      // substr start from wrapping below zero.
      const Stage_DbRow* opened = stages.GetRow(code);
      if (!opened)
        Add("Stage_Db", key, "_Open_StageCode",
            Quote(code) + " names no Stage_Db row and is not the \"none\" marker");
      else if (code.size() < 2 || code.substr(code.size() - 2) != "_1")
        Add("Stage_Db", key, "_Open_StageCode", Quote(code) + " is not the code of a stage's first map");
    }
    // An empty reward is allowed. A filled one must split into code and count; "Cash" and "Coin"
    // are currencies and skip the item lookup, but their count is still tested.
    if (!row._Clear_Reward.empty()) {
      ContentCheckForms::Entry e;
      if (!ContentCheckForms::ParseEntry(row._Clear_Reward, e)) {
        Add("Stage_Db", key, "_Clear_Reward",
            Quote(row._Clear_Reward) + " is not a code followed by a count in parentheses");
      } else {
        if (e.code != "Cash" && e.code != "Coin") NeedItem(e.code, "Stage_Db", key, "_Clear_Reward");
        if (!ContentCheckForms::IsWholeNumber(e.count))
          Add("Stage_Db", key, "_Clear_Reward",
              "the count of " + Quote(row._Clear_Reward) + " is not a whole number");
      }
    }
  });
  // Every stage of the stage lists ends on a boss map: the clear comes when its boss falls.
  for (int theme : {1, 2, 3, 4, 101, 102, 103, 104, 1001, 1002, 1003, 1004}) {
    // A theme that has no stages leaves the inner loop without a pass and gets no finding here;
    // missing themes are the business of the _Theme_Count test in CheckConfig.
    const int count = MyUtil::GetStageCount(theme);
    for (int s = 1; s <= count; ++s) {
      const std::string first = "Stage_" + Num(theme) + "_" + Num(s) + "_1";
      // The chain is built from the stage's first map, for example Stage_1_2_1 for stage 2 of
      // theme 1, and its last element is the map that must hold the boss. An empty chain is left
      // out because back() needs at least one element.
      const std::vector<std::string> maps = MyUtil::GetStageCodeList(first);
      if (maps.empty()) continue;
      const Stage_DbRow* last = stages.GetRow(maps.back());
      // One finding covers both faults, a last map of another type and a boss map with an empty
      // first wave. Either way no boss would appear to end the stage.
      if (last && (last->_Stage_Type != "Boss" || last->_Wave1_Mob_List.empty()))
        Add("Stage_Db", maps.back(), "_Stage_Type",
            "the last map of a stage must be a \"Boss\" map with a first wave");
      NameText(MyUtil::GetStageNameKeys(first).first, "Stage_Db", first, "-");
    }
  }
}

// Bosses are monsters with extra data under the same key, so the boss half looks its keys up in
// Monster_Db. That is why a missing Monster_Db ends the whole function and a missing Boss_Db only
// the second half.
void ContentCheck::CheckMonstersAndBosses() {
  if (!Has("Monster_Db")) return;
  EachRow(*TableRegistry::_Monster_DB, [&](const std::string& key, const Monster_DbRow& row) {
    const std::string t = "Monster_Db";
    if (row._PrefabName.empty()) Add(t, key, "_PrefabName", "is empty; the monster has no template");
    // Empty means the feature is not used; a filled list must have the exact length, so 2 or 4
    // numbers are both reported. _ATKTiming below follows the same rule with two numbers.
    if (!row._Inc_Stat.empty() && row._Inc_Stat.size() != 3)
      Add(t, key, "_Inc_Stat",
          "holds " + Num(static_cast<long long>(row._Inc_Stat.size())) +
              " numbers; growth needs three, or none");
    if (!row._ATKTiming.empty() && row._ATKTiming.size() != 2)
      Add(t, key, "_ATKTiming",
          "holds " + Num(static_cast<long long>(row._ATKTiming.size())) +
              " numbers; the rhythm needs two, or none");
    // Surplus factors are accepted here, and a skill without a factor is not. The cool time range
    // is required only when the monster has skills at all.
    if (row._Skill_ATK.size() < row._Skill_Prefabs.size())
      Add(t, key, "_Skill_ATK",
          "holds " + Num(static_cast<long long>(row._Skill_ATK.size())) + " factors for " +
              Num(static_cast<long long>(row._Skill_Prefabs.size())) + " skills");
    if (!row._Skill_Prefabs.empty()) NeedRange(row._Skill_Cool_Time, t, key, "_Skill_Cool_Time");
    NameText("Monster/" + row._PrefabName, t, key, "_PrefabName");
  });
  if (!Has("Boss_Db")) return;
  EachRow(*TableRegistry::_Boss_DB, [&](const std::string& key, const Boss_DbRow& row) {
    const std::string t = "Boss_Db";
    if (!TableRegistry::_Monster_DB->GetRow(key)) Add(t, key, "-", "the boss has no Monster_Db row");
    NeedRange(row._Action_Cool_Time, t, key, "_Action_Cool_Time");
    // Makes two separate tests for one HP band. Two actions with the weights 0 and 0 have matching
    // lengths, so the action bag has to show that nothing could be drawn. A band can get both
    // findings. The column names are passed in so that each finding points at its own band.
    auto band = [&](const std::vector<std::string>& actions, const std::vector<int>& weights,
                    std::string_view a, std::string_view w) {
      if (weights.size() != actions.size())
        Add(t, key, w,
            "holds " + Num(static_cast<long long>(weights.size())) + " weights for " +
                Num(static_cast<long long>(actions.size())) + " actions in " + std::string(a));
      if (MyUtil::GetBossActionBag(actions, weights).empty())
        Add(t, key, w, "the band has no action with a positive weight");
    };
    band(row._HP_100_Action, row._HP_100_Probability, "_HP_100_Action", "_HP_100_Probability");
    band(row._HP_50_Action, row._HP_50_Probability, "_HP_50_Action", "_HP_50_Probability");
  });
}

void ContentCheck::CheckItems() {
  if (!Has("Item_Db")) return;
  // Box items draw from the pool their sprite name names, in the form of their opening rule.
  static const std::map<std::string, PoolForm> kBoxes = {
      {"Item_000401", PoolForm::ItemCode}, {"Item_000402", PoolForm::ItemCode},
      {"Item_000403", PoolForm::ItemCode}, {"Item_000410", PoolForm::ItemCode},
      {"Item_000600", PoolForm::ItemCode}, {"Item_000411", PoolForm::RewardEntry}};
  EachRow(*TableRegistry::_Item_DB, [&](const std::string& key, const Item_DbRow& row) {
    const std::string t = "Item_Db";
    if (!ContentCheckForms::IsItemTypeName(row._Type))
      Add(t, key, "_Type", Quote(row._Type) + " names no item type");
    if (row._Level < 1)
      Add(t, key, "_Level",
          "is " + Num(row._Level) + "; lists by item level are read at level - 1, so it must be at least 1");
    const bool equipment = row._Type == "Weapon" || row._Type == "Shield" || row._Type == "Accessori";
    // A single number such as "5" is a valid range text elsewhere, so equipment is first tested
    // for the "~". The range check follows only when the sign is there, which keeps one bad cell
    // from being reported twice.
    if (equipment && row._StatRange.find('~') == std::string::npos)
      Add(t, key, "_StatRange", Quote(row._StatRange) + " is not two numbers joined by \"~\"");
    else if (equipment) NeedRange(row._StatRange, t, key, "_StatRange");
    // An empty _MergeResult means the item does not merge, and its _NeedMergeCount is then left
    // untested, even at 0.
    if (!row._MergeResult.empty()) {
      NeedItem(row._MergeResult, t, key, "_MergeResult");
      if (row._NeedMergeCount < 1)
        Add(t, key, "_NeedMergeCount",
            "is " + Num(row._NeedMergeCount) + "; the merge dialog divides by it, so it must be at least 1");
    }
    if (!row._DestroyGetItem.empty()) NeedItem(row._DestroyGetItem, t, key, "_DestroyGetItem");
    // The item key decides whether the row is a box and which form its pool has, while the pool's
    // name comes from _Name_SpriteName. Adding a box item means adding its key to kBoxes;
    // otherwise its pool is not checked here.
    const auto box = kBoxes.find(key);
    if (box != kBoxes.end()) CheckPool(row._Name_SpriteName, box->second, t, key, "_Name_SpriteName");
    NameText(MyUtil::GetItemNameKey(key), t, key, "_Name_SpriteName");
    NameText(MyUtil::GetItemInfoKey(key), t, key, "_Name_SpriteName");
  });
}

// Starts with the pools whose names are constants in the code; no table row owns them, so findings
// carry "-" for key and column. The pools after them are derived from item, smith and evolution
// rows and are reported under the row that leads to them. The PoolForm must match how the pool's
// reader takes its entries.
void ContentCheck::CheckCrafting() {
  CheckPool(ContentReaders::kPremiumPool, PoolForm::ItemCode, "Gacha_Db", "-", "-");
  CheckPool(ContentReaders::kAdBoxPool, PoolForm::RewardEntry, "Gacha_Db", "-", "-");
  CheckPool(ContentReaders::kMakeEquipmentPool, PoolForm::RangeText, "Gacha_Db", "-", "-");
  CheckPool(ContentReaders::kRevaluePool, PoolForm::RangeText, "Gacha_Db", "-", "-");
  CheckPool(StageReaders::kDungeonFallbackPool, PoolForm::RewardEntry, "Gacha_Db", "-", "-");
  if (Has("Item_Db")) {
    // Crystal synthesis draws from the pool of the first crystal's level.
    EachRow(*TableRegistry::_Item_DB, [&](const std::string& key, const Item_DbRow& row) {
      if (row._Type == "Crystal")
        CheckPool(ItemReaders::CrystalMergePool(key), PoolForm::ItemCode, "Item_Db", key, "-");
    });
  }
  if (Has("BlackSmith_Db")) {
    // The loop takes each row pointer as present, so it relies on GetBlackSmithMaxLv counting
    // levels that all have a row from 1 up. With a top of 0 the loop does not run and the missing
    // first level is the one finding.
    const int top = MyUtil::GetBlackSmithMaxLv();
    if (top < 1) Add("BlackSmith_Db", "BlackSmith_Lv1", "-", "missing: the smith starts at level 1");
    for (int level = 1; level <= top; ++level) {
      const std::string key = ContentKeys::BlackSmith(level);
      const BlackSmith_DbRow* row = TableRegistry::_BlackSmith_DB->GetRow(key);
      NeedRange(row->_BP_Cost, "BlackSmith_Db", key, "_BP_Cost");
      NeedRange(row->_Cost, "BlackSmith_Db", key, "_Cost");
      // The level-up loop takes _Max_Exp off the gathered EXP until the rest is below it.
      if (row->_Max_Exp < 1)
        Add("BlackSmith_Db", key, "_Max_Exp",
            "is " + std::to_string(row->_Max_Exp) +
                "; a level-up takes it off the smith's EXP, so it must be at least 1");
      // The level's own key doubles as the name of the pool it draws from.
      CheckPool(key, PoolForm::ItemCode, "BlackSmith_Db", key, "-");
    }
  }
  if (Has("Evolution_Db")) {
    // One evolution key leads to both ingredients and the result pool. The slot check comes last
    // because it goes through the items of that same pool.
    EachRow(*TableRegistry::_Evolution_DB, [&](const std::string& key, const Evolution_DbRow& row) {
      NeedItem(row._Need_Item_A_Code, "Evolution_Db", key, "_Need_Item_A_Code");
      NeedItem(row._Need_Item_B_Code, "Evolution_Db", key, "_Need_Item_B_Code");
      CheckPool(ItemReaders::EvolutionPool(key), PoolForm::ItemCode, "Evolution_Db", key, "-");
      CheckEvolutionSlots(key);
    });
  }
}

// Makes sure that evolving an item never costs crystal slots. The source level is the number at
// the end of the key, and each item in the result pool must have at least as many slots as that
// level gives. Findings go to the pool in Gacha_Db, as that is where the weaker result is listed.
void ContentCheck::CheckEvolutionSlots(const std::string& key) {
  const std::size_t cut = key.rfind('_');
  int sourceLevel = 0;
  // The missing underscore is tested first, because npos + 1 wraps to 0 and the whole key would be
  // parsed as a level.
  if (cut == std::string::npos || !TableCell::TryParseInt(key.substr(cut + 1), sourceLevel)) {
    Add("Evolution_Db", key, "-", "the key ends in no item level");
    return;
  }
  // Levels above the configured maximum count as the maximum, for source and result alike. Without
  // a Config_Db row the source level itself is the cap: from source level 3, a level 5 result is
  // then counted as level 3, so only results of a lower level can fall short.
  const int maxLevel = MyUtil::GetConfigDB() ? MyUtil::GetConfigDB()->_MaxItemLevel : sourceLevel;
  const int sourceSlots = MyUtil::GetAdditivePassiveSlotCount(std::min(sourceLevel, maxLevel));
  for (const std::string& code : MyUtil::GetGachaItemCodeList(ItemReaders::EvolutionPool(key))) {
    const Item_DbRow* row = TableRegistry::_Item_DB->FindRow(code);
    // A code without an item row has no level to compare, so it is passed over.
    if (row == nullptr) continue;
    const int slots = MyUtil::GetAdditivePassiveSlotCount(std::min(row->_Level, maxLevel));
    if (slots < sourceSlots)
      Add("Gacha_Db", ItemReaders::EvolutionPool(key), "_Get_ItemCode",
          code + " has " + Num(slots) + " crystal slots, fewer than the " + Num(sourceSlots) +
              " of its source");
  }
}

void ContentCheck::CheckCrystals() {
  if (!Has("Crystal_Db")) return;
  EachRow(*TableRegistry::_Crystal_DB, [&](const std::string& key, const Crystal_DbRow& row) {
    // IsPassiveTypeName accepts IncMoveSpeed as a stat type, so the second branch has to single it
    // out for crystals, where the missing display name would be seen.
    if (!ContentCheckForms::IsPassiveTypeName(row._PassiveType))
      Add("Crystal_Db", key, "_PassiveType", Quote(row._PassiveType) + " names no stat type");
    else if (row._PassiveType == "IncMoveSpeed")
      Add("Crystal_Db", key, "_PassiveType",
          "IncMoveSpeed has no display name; slots would show \"No PassiveName\"");
    NeedRange(row._Value, "Crystal_Db", key, "_Value");
  });
}

// Covers two independent subjects. The early return between them belongs to the delivery half
// alone, so the dungeon rows are checked even when Delivery_Db or Config_Db is absent.
void ContentCheck::CheckDungeonAndDelivery() {
  if (Has("Dungeon_DB")) {
    EachRow(*TableRegistry::_Dungeon_DB, [&](const std::string& key, const Dungeon_DBRow& row) {
      const std::string t = "Dungeon_DB";
      // The table mixes row families that are told apart by key prefix. Floor rows get the count
      // and pool tests, reward rows the pool test, and detail rows the stage lookup;
      // "Detail_Floor_" does not match "Floor_", since prefixes are compared from the first
      // character.
      if (StartsWith(key, "Floor_")) {
        float low = 0, high = 0;
        // Unreadable text is handed to NeedRange for the report. Readable text has its lower bound
        // rounded as in WholeBounds: "0.5~3" can round to 0 monsters and is reported, while
        // "0.6~3" starts at 1 and passes.
        if (!ContentCheckForms::RangeBounds(row._Monster_Count, low, high))
          NeedRange(row._Monster_Count, t, key, "_Monster_Count");
        else if (std::nearbyint(std::round(low * 10.0f) / 10.0f) < 1)
          Add(t, key, "_Monster_Count",
              Quote(row._Monster_Count) + " can give a wave without monsters (and a block without its boss)");
      }
      if (StartsWith(key, "Floor_") || StartsWith(key, "Reward_"))
        CheckPool(row._Gacha_Code, PoolForm::RewardEntry, t, key, "_Gacha_Code");
      if (StartsWith(key, "Detail_Floor_") && Has("Stage_Db")) {
        if (!TableRegistry::_Stage_DB->GetRow(row._Need_StageCode))
          Add(t, key, "_Need_StageCode", Quote(row._Need_StageCode) + " names no Stage_Db row");
      }
    });
  }
  if (!Has("Delivery_Db") || !Has("Config_Db")) return;
  // The mission draw repeats until its stage is open; a new game has only "Stage_1_1_1" open,
  // so some level must be able to draw stage 1.
  bool stageOne = false;
  // stageOne gathers the answer over all five levels and is never set back, so one suitable level
  // is enough. A level whose row is missing or whose stage list is unreadable is left by continue
  // and cannot set it.
  for (int level = 1; level <= 5; ++level) {
    const std::string key = ContentKeys::Delivery(level);
    const Delivery_DbRow* row = TableRegistry::_Delivery_DB->GetRow(key);
    if (!row) {
      Add("Delivery_Db", key, "-", "missing: the mission draw reads levels 1 to 5");
      continue;
    }
    NeedRange(row->_Bullet_Time, "Delivery_Db", key, "_Bullet_Time");
    NeedRange(row->_Homing_Bullet_Time, "Delivery_Db", key, "_Homing_Bullet_Time");
    NeedRange(row->_Reward_Coin, "Delivery_Db", key, "_Reward_Coin");
    NeedRange(row->_Reward_Key, "Delivery_Db", key, "_Reward_Key");
    float low = 0, high = 0;
    if (!ContentCheckForms::RangeBounds(row->_StageList, low, high)) {
      NeedRange(row->_StageList, "Delivery_Db", key, "_StageList");
      continue;
    }
    int lowest = 0, highest = 0;
    // The range is turned into the whole stage numbers it can yield before 1 is looked for.
    // "0.5~2.5" becomes 0 to 2 and contains stage 1; "2~4" does not.
    ContentCheckForms::WholeBounds(low, high, lowest, highest);
    if (lowest <= 1 && highest >= 1) stageOne = true;
  }
  if (!stageOne)
    Add("Delivery_Db", "-", "_StageList",
        "no mission level can draw stage 1, so the mission draw never ends for a player who has only "
        "Stage_1_1_1 open");
}

// Reads the picture list from a file in the data directory, so no table has to be loaded for it.
// The hero names are checked in any case, also when that file cannot be read.
void ContentCheck::CheckDeliveryHeroes() {
  // A mission escorts up to four heroes, each with a name and a picture.
  constexpr int kMostHeroes = 4;
  const std::string t = "HeroPictures";
  std::vector<std::string> pictures;
  std::string error;
  if (!HeroPictures::Read(dataDir_ / HeroPictures::kFile, pictures, error)) {
    Add(t, "-", "-", std::string(HeroPictures::kFile) + " does not read: " + error);
  } else {
    // Pictures are counted from 01 up to the first gap.
    for (size_t i = 0; i < pictures.size(); ++i) {
      // The index starts at 0 and picture numbers at 1. With pictures 1, 2, 4 and 5 in the list,
      // the third and the fourth place are both reported, since each stands one place too early.
      const std::string expected = HeroPictures::PictureName(static_cast<int>(i) + 1);
      if (pictures[i] != expected)
        Add(t, pictures[i], "_Pictures",
            "stands where " + expected + " belongs; pictures from here on are never drawn");
    }
    if (pictures.size() < static_cast<size_t>(kMostHeroes))
      Add(t, "-", "_Pictures",
          "holds " + Num(static_cast<long long>(pictures.size())) + " pictures; a mission may need " +
              Num(kMostHeroes));
  }
  for (int n = 1; n <= kMostHeroes; ++n)
    NameText("HeroNameList/Hero_Name_" + std::to_string(n), "Delivery_Db", "-", "heroes");
}

// Handles three tables in turn. The league and dummy tables sit in blocks of their own so that a
// missing one does not stop the rest; the raid part comes last and can simply return.
void ContentCheck::CheckLeagueAndRaid() {
  if (Has("League_Db")) {
    EachRow(*TableRegistry::_League_DB, [&](const std::string& key, const League_DbRow& row) {
      // Rows named League_Lv describe league levels, with EXP and a title text. The remaining rows
      // are taken as rank rewards and need a rank range and a reward pair instead.
      if (StartsWith(key, "League_Lv")) {
        if (row._GetExp.size() < 3)
          Add("League_Db", key, "_GetExp",
              "holds " + Num(static_cast<long long>(row._GetExp.size())) +
                  " entries; readers take [0] to [2]");
        NameText("LeagueTitle/" + key, "League_Db", key, "-");
      } else {
        if (row._RankRange.size() < 2)
          Add("League_Db", key, "_RankRange",
              "holds " + Num(static_cast<long long>(row._RankRange.size())) +
                  " entries; readers take [0] and [1]");
        if (row._Reward.size() < 2)
          Add("League_Db", key, "_Reward",
              "holds " + Num(static_cast<long long>(row._Reward.size())) +
                  " entries; readers take [0] and [1]");
      }
    });
    if (MyUtil::GetMaxLeagueLv() < 1)
      Add("League_Db", "League_Lv1", "-", "missing: the league starts at level 1");
  }
  if (Has("LeagueDummy_Db")) {
    EachRow(*TableRegistry::_LeagueDummy_DB, [&](const std::string& key, const LeagueDummy_DbRow& row) {
      const std::string t = "LeagueDummy_Db";
      float low = 0, high = 0;
      // The result is kept instead of leaving the row, so an unreadable level costs only the level
      // lookups while the skins and equipment are still checked.
      const bool levels = ContentCheckForms::RangeBounds(row._Lv, low, high);
      if (!levels) NeedRange(row._Lv, t, key, "_Lv");
      if (row._Char_Code.empty())
        Add(t, key, "_Char_Code", "is empty; every opponent draws its look from it");
      for (const std::string& skin : row._Char_Code) {
        // An unknown skin is reported once and skipped, because the character row below is looked
        // up through the skin code.
        if (Has("Skin_Db") && !TableRegistry::_Skin_DB->GetRow(skin)) {
          Add(t, key, "_Char_Code", Quote(skin) + " names no Skin_Db row");
          continue;
        }
        if (!levels || !Has("Char_Db")) continue;
        int lowest = 0, highest = 0;
        // Both ends of the rounded range are looked up, and levels between them are not. "3~5.5"
        // asks for the levels 3 and 6, as 5.5 rounds to the even neighbour.
        ContentCheckForms::WholeBounds(low, high, lowest, highest);
        for (int level : {lowest, highest})
          if (!TableRegistry::_Char_DB->GetRow(MyUtil::RebuildCharDBCode(skin, level)))
            Add(t, key, "_Lv",
                Quote(row._Lv) + " can give level " + Num(level) + ", which " + skin +
                    " has no Char_Db row for");
      }
      // The weapon list sets the number of equipment sets, and the five other lists must reach at
      // least that length. With 3 weapons and 2 shields the third set would have no shield entry;
      // a fourth shield does no harm to this test.
      const size_t sets = row._Equip_Weapon.size();
      if (sets == 0) Add(t, key, "_Equip_Weapon", "is empty; every opponent draws one equipment set");
      auto parallel = [&](std::string_view column, size_t size) {
        if (size < sets)
          Add(t, key, column,
              "holds " + Num(static_cast<long long>(size)) + " entries for " +
                  Num(static_cast<long long>(sets)) + " equipment sets");
      };
      parallel("_Enchant_Equip_Weapon", row._Enchant_Equip_Weapon.size());
      parallel("_Equip_Shield", row._Equip_Shield.size());
      parallel("_Enchant_Equip_Shield", row._Enchant_Equip_Shield.size());
      parallel("_Equip_Accessori", row._Equip_Accessori.size());
      parallel("_Enchant_Equip_Accessori", row._Enchant_Equip_Accessori.size());
      // A slot may be left empty with "none", so that word skips the item lookup. The enchant
      // lists hold no item codes and are tested for length alone.
      for (const auto& [column, list] :
           {std::pair{"_Equip_Weapon", &row._Equip_Weapon}, std::pair{"_Equip_Shield", &row._Equip_Shield},
            std::pair{"_Equip_Accessori", &row._Equip_Accessori}})
        for (const std::string& code : *list)
          if (code != "none") NeedItem(code, t, key, column);
    });
  }
  if (!Has("Raid_Db")) return;
  if (OnlineReaders::GetRaidCodeList().size() < 2)
    Add("Raid_Db", "Raid_02", "-",
        "missing: the boss draw picks a boss other than the current one, so it needs at least two rows");
  EachRow(*TableRegistry::_Raid_DB, [&](const std::string& key, const Raid_DbRow& row) {
    const std::string t = "Raid_Db";
    if (row._Inc_Stat.size() < 3)
      Add(t, key, "_Inc_Stat",
          "holds " + Num(static_cast<long long>(row._Inc_Stat.size())) + " entries; readers take [0] to [2]");
    if (row._Skill_List.empty()) Add(t, key, "_Skill_List", "is empty; each skill use draws one entry");
    // Each skill needs a damage entry, and surplus entries are allowed by the length test. The
    // range check after it still reads them all, so a malformed surplus entry is reported too.
    if (row._Skill_Damage_List.size() < row._Skill_List.size())
      Add(t, key, "_Skill_Damage_List",
          "holds " + Num(static_cast<long long>(row._Skill_Damage_List.size())) + " entries for " +
              Num(static_cast<long long>(row._Skill_List.size())) + " skills");
    for (const std::string& damage : row._Skill_Damage_List) NeedRange(damage, t, key, "_Skill_Damage_List");
    NeedRange(row._Skill_Timing, t, key, "_Skill_Timing");
    NeedRange(row._Reward_Coin, t, key, "_Reward_Coin");
    CheckPool(row._Reward_B, PoolForm::ItemCode, t, key, "_Reward_B");
    NameText("Monster/" + row._PrefabName, t, key, "_PrefabName");
  });
}

// The quest board's settings file is tested first and needs no table. Its value is not used here;
// what counts is whether it reads, and the error text goes into the finding.
void ContentCheck::CheckQuestsAndAchievements() {
  std::string boardError;
  if (!QuestUI::ReadCashDoneCost(dataDir_ / QuestUI::kSettingsFile, boardError))
    Add("QuestUI", "-", "_CashDoneCost", std::string(QuestUI::kSettingsFile) + ": " + boardError);
  if (Has("Quest_Db")) {
    if (MyUtil::GetQuestDBCount() < 2)
      Add("Quest_Db", "Quest_02", "-",
          "missing: the daily draw picks from Quest_01 to the count - 1, so it needs two rows");
    EachRow(*TableRegistry::_Quest_DB, [&](const std::string& key, const Quest_DbRow& row) {
      const std::string t = "Quest_Db";
      // The display text is looked up only for a known quest kind, so a misspelt code gives one
      // finding and not a second one for its missing text.
      if (!ContentCheckForms::IsQuestCodeName(row._Quest_Code))
        Add(t, key, "_Quest_Code", Quote(row._Quest_Code) + " names no quest kind");
      else NameText("Quest/" + row._Quest_Code, t, key, "_Quest_Code");
      NeedRange(row._Goal, t, key, "_Goal");
      NeedRange(row._Reward_Exp, t, key, "_Reward_Exp");
      if (row._Reward_Code.empty())
        Add(t, key, "_Reward_Code", "is empty; the quest draws its reward from it");
      for (const std::string& code : row._Reward_Code) NeedItem(code, t, key, "_Reward_Code");
      // Counts are range texts and there must be at least one for each reward code. With 3 codes
      // and 2 counts the last code would be left without a count.
      if (row._Reward_Count.size() < row._Reward_Code.size())
        Add(t, key, "_Reward_Count",
            "holds " + Num(static_cast<long long>(row._Reward_Count.size())) + " counts for " +
                Num(static_cast<long long>(row._Reward_Code.size())) + " reward codes");
      for (const std::string& count : row._Reward_Count) NeedRange(count, t, key, "_Reward_Count");
    });
  }
  if (!Has("Achievement_Db")) return;
  EachRow(*TableRegistry::_Achievement_DB, [&](const std::string& key, const Achievement_DbRow& row) {
    const std::string t = "Achievement_Db";
    // A row without goals gets this finding alone, since 0 rewards are not fewer than 0 goals.
    // With goals present, each one needs a reward.
    if (row._Goal.empty()) Add(t, key, "_Goal", "is empty; a new achievement starts at the first goal");
    if (row._Reward.size() < row._Goal.size())
      Add(t, key, "_Reward",
          "holds " + Num(static_cast<long long>(row._Reward.size())) + " rewards for " +
              Num(static_cast<long long>(row._Goal.size())) + " goals");
    NameText("Achievement/" + row._Name, t, key, "_Name");
    NameText("Achievement/Info_" + row._Name, t, key, "_Name");
  });
}

// Works out first what a restock could draw, then checks the item codes, and last compares the
// result with the number of goods the configuration asks for.
void ContentCheck::CheckSecretShop() {
  if (!Has("SecretShop_Db")) return;
  std::set<std::string> codes;
  long long entries = 0;
  for (const SecretShop_DbRow* row : ShopReaders::GetSecretShopRows()) {
    // A row counts by the number of draw entries its weight gives. Rows with none add no code, and
    // the set counts a code shared by several rows once: five drawable rows of which two share a
    // code make four different goods.
    const int n = ShopReaders::SecretShopEntryCount(row->_Probability);
    entries += n;
    if (n > 0) codes.insert(row->_ItemCode);
  }
  // This second pass covers the whole table, so a bad item code is found even in a row whose
  // weight keeps it from being drawn.
  EachRow(*TableRegistry::_SecretShop_DB, [&](const std::string& key, const SecretShop_DbRow& row) {
    NeedItem(row._ItemCode, "SecretShop_Db", key, "_ItemCode");
  });
  if (entries == 0)
    Add("SecretShop_Db", "-", "_Probability",
        "no row has a weight of 0.01 or more, so a restock has nothing to draw");
  // Has stands first because the configuration row is dereferenced right after it. The set size is
  // cast to a signed type so that the comparison with the configured count is a signed one.
  if (Has("Config_Db") &&
      static_cast<long long>(codes.size()) < MyUtil::GetConfigDB()->_SecretShop_Goods_Count)
    Add("SecretShop_Db", "-", "_ItemCode",
        "the rows that can be drawn hold " + Num(static_cast<long long>(codes.size())) +
            " different item codes, fewer than Config_Db _SecretShop_Goods_Count (" +
            Num(MyUtil::GetConfigDB()->_SecretShop_Goods_Count) + ")");
}

// Tests through the highest level whether the farm has a first level at all; the cells of the farm
// rows are not examined here.
void ContentCheck::CheckFarm() {
  if (!Has("Farm_Db")) return;
  if (MetaReaders::GetFarmMaxLv() < 1) Add("Farm_Db", "Farm_Lv1", "-", "missing: the farm starts at level 1");
}

}  // namespace qv
