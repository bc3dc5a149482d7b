/*
 * Checks the battle data files against the tables: maps against the waves fought on them, unit and
 * monster parts against what must exist, and skill templates against the skills that monsters,
 * raids and boss patterns name. Requirements are first collected from the rows and then compared
 * with what the files hold. A file that does not read gives one violation, and the lookups into it
 * are mostly skipped so that the fault is not repeated for each name. Rules based on a table run
 * only if it loaded.
 */
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "battle/HudLayout.h"
#include "battle/MapData.h"
#include "battle/UnitPartsData.h"
#include "check/ContentCheck.h"
#include "combat/MyBossActionList.h"
#include "combat/SkillAreaData.h"
#include "core/SimpleScript.h"
#include "tables/Boss_Db.h"
#include "tables/Delivery_Db.h"
#include "tables/Dungeon_DB.h"
#include "tables/Item_Db.h"
#include "tables/Monster_Db.h"
#include "tables/Raid_Db.h"
#include "tables/Stage_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

// The larger end of a range text ("3~5" gives 5).
int RangeTop(const std::string& text) {
  // Without a "~" the position is npos, so the first substr takes the whole text and b equals a.
  // With "3~5" the parts are "3" and "5". The order of the ends does not matter, and the cast
  // drops any fraction.
  const auto tilde = text.find('~');
  const float a = SimpleScript::RangeConvertToValue(text.substr(0, tilde));
  const float b = tilde == std::string::npos ? a : SimpleScript::RangeConvertToValue(text.substr(tilde + 1));
  return static_cast<int>(std::max(a, b));
}

}  // namespace

// Works out the largest wave each map must hold, then opens each map once. Maps that several
// stages share are therefore measured against the most demanding of them.
void ContentCheck::CheckMapsAndUnits() {
  std::map<std::string, int> need;  // map name -> spawn points its waves need
  if (Has("Stage_Db")) {
    // The largest extra of any delivery row is added to ordinary stages, so a map has room
    // whichever delivery is running.
    int deliveryExtra = 0;
    if (Has("Delivery_Db"))
      for (const auto& row : TableRegistry::_Delivery_DB->Rows)
        deliveryExtra = std::max(deliveryExtra, row._IncMonsterCount);
    // Dungeon rows are sized by the largest monster count of any Dungeon_DB row, not by their own
    // mob lists.
    int floorTop = 0;
    if (Has("Dungeon_DB"))
      for (const auto& row : TableRegistry::_Dungeon_DB->Rows)
        floorTop = std::max(floorTop, RangeTop(row._Monster_Count));
    const Stage_Db& stages = *TableRegistry::_Stage_DB;
    for (std::size_t i = 0; i < stages.Rows.size(); ++i) {
      const Stage_DbRow& row = stages.Rows[i];
      const std::string key(stages.rowNames[i]);
      // The two waves are not added together; the larger one decides. Lists of 6 and 8 mobs with a
      // delivery extra of 2 need 10 points, while a row whose key starts with "Dungeon_" needs
      // floorTop.
      const int wave = static_cast<int>(std::max(row._Wave1_Mob_List.size(), row._Wave2_Mob_List.size()));
      const int count = key.rfind("Dungeon_", 0) == 0 ? floorTop : wave + deliveryExtra;
      need[row._Map] = std::max(need[row._Map], count);
      // An event map only has to exist and pass the general map rules, hence 0 points. emplace
      // leaves a count already stored for that map alone, and a later stage row can still raise a
      // 0 through the max above.
      if (!row._Event_Code.empty()) need.emplace(row._Event_Code, 0);
    }
  }
  // These two maps are checked even when Stage_Db did not load or no row names them.
  need.emplace("Raid_01", 0);
  need.emplace("LeagueBattle_01", 0);
  for (const auto& [name, spawns] : need) {
    std::string error;
    std::optional<MapData> map = MapData::ReadFile(MapData::FilePath(dataDir_, name), error);
    // A map that does not read is reported once and skipped, as there are no points or portals to
    // count.
    if (!map) {
      Add("maps", name, "-", "does not read: " + error);
      continue;
    }
    if (static_cast<int>(map->_SpawnPoints.size()) < spawns)
      Add("maps", name, "spawnPoints",
          std::to_string(map->_SpawnPoints.size()) + " points for a wave of " + std::to_string(spawns));
    // The highest spot used is 9, and indexes start at 0, so 10 spots are the least that will do.
    if (map->_HeroPoints.size() < 10)
      Add("maps", name, "heroPoints", "fewer than 10 spots: the Gashi traps need the spots 0, 3, 6 and 9");
    if (name == "LeagueBattle_01" && map->_FighterPoints.size() < 4)
      Add("maps", name, "fighterPoints",
          "fewer than 4: the two-against-two league needs a point per fighter");
    if (!map->_Portals.count("A") || !map->_Portals.count("B"))
      Add("maps", name, "portals", "needs portals A and B");
  }

  std::string hudError;
  const std::optional<HudLayout> scene = HudLayout::ReadFile(dataDir_ / HudLayout::kFile, hudError);
  if (!scene) Add("scenes", "MainScene", "-", "does not read: " + hudError);
  if (scene)
    for (const std::string& code : scene->_LeagueHpPotionList) {
      const Item_DbRow* item = TableRegistry::_Item_DB->FindRow(code);
      if (!item || item->_Type != "HpPotion")
        Add("scenes", "MainScene", "leagueHpPotionList", code + " is not an HP potion of the item table");
    }

  std::string error;
  const auto units = UnitPartsData::ReadFile(UnitPartsData::FilePath(dataDir_, "units"), error);
  if (!error.empty()) Add("units", "units", "-", "does not read: " + error);
  std::string mobError;
  const auto mobs = UnitPartsData::ReadFile(UnitPartsData::FilePath(dataDir_, "mobs"), mobError);
  if (!mobError.empty()) Add("units", "mobs", "-", "does not read: " + mobError);
  // Asked only if the file was read; otherwise the missing entry would just repeat the read
  // failure.
  if (mobError.empty() && !mobs.count("Default"))
    Add("units", "mobs", "Default", "missing: monsters without an entry use it");
  for (const auto& [name, entry] : mobs) {
    std::string why;
    if (!UnitPartsData::FromJson(entry, why)) Add("units", "mobs " + name, "-", why);
  }
  // Unlike the monsters, where each entry in the file is parsed, the units are checked by this
  // fixed list: an entry under another name is not looked at here.
  for (const char* family : {"MyChar", "LeagueGhost", "RedGon_01", "BlueGon_01", "Hero_01"}) {
    auto found = units.find(family);
    std::string why;
    if (found == units.end()) {
      if (error.empty()) Add("units", family, "-", "missing");
    } else if (!UnitPartsData::FromJson(found->second, why)) {
      Add("units", family, "-", why);
    }
  }
}

// Looks for templates that are named but absent, and parses the ones present. An area template
// that nothing names is still parsed, but is not reported as unused.
void ContentCheck::CheckSkillTemplates() {
  std::string error;
  const auto areas = SkillAreaData::ReadFile(dataDir_, error);
  if (!error.empty()) Add("skills", "areas", "-", "does not read: " + error);
  for (const auto& [path, entry] : areas) {
    std::string why;
    if (!SkillAreaData::FromJson(entry, why)) Add("skills", "areas " + path, "-", why);
  }
  std::string patternError;
  const auto patterns = UnitPartsData::ReadFile(dataDir_ / MyBossActionList::kFile, patternError);
  if (!patternError.empty()) Add("skills", "boss_actions", "-", "does not read: " + patternError);
  // Stays silent if the areas file did not read, so one broken file does not produce a violation
  // for each skill in the tables. The arguments after path say where the skill was named.
  const auto needArea = [&](const std::string& path, const std::string& table, const std::string& key,
                            const std::string& field) {
    if (error.empty() && !areas.count(path))
      Add(table, key, field, "names " + path + ", which data/skills/areas.json lacks");
  };
  if (Has("Monster_Db")) {
    const Monster_Db& mobs = *TableRegistry::_Monster_DB;
    for (std::size_t i = 0; i < mobs.Rows.size(); ++i)
      for (const std::string& code : mobs.Rows[i]._Skill_Prefabs)
        needArea("MobSkill/" + code, "Monster_Db", std::string(mobs.rowNames[i]), "_Skill_Prefabs");
  }
  if (Has("Raid_Db")) {
    const Raid_Db& raids = *TableRegistry::_Raid_DB;
    for (std::size_t i = 0; i < raids.Rows.size(); ++i)
      for (const std::string& code : raids.Rows[i]._Skill_List)
        needArea("RaidSkill/" + code, "Raid_Db", std::string(raids.rowNames[i]), "_Skill_List");
  }
  // Boss patterns need both the table and the pattern file; this must follow the monster and raid
  // checks, which need neither.
  if (!Has("Boss_Db") || !patternError.empty()) return;
  const Boss_Db& bosses = *TableRegistry::_Boss_DB;
  // Bosses may share patterns. Each code is examined once, so a missing pattern is reported
  // against the first boss that names it.
  std::set<std::string> checked;
  for (std::size_t i = 0; i < bosses.Rows.size(); ++i) {
    const Boss_DbRow& row = bosses.Rows[i];
    // The actions of both HP lists are joined, as the same rules hold for the two.
    std::vector<std::string> codes = row._HP_100_Action;
    codes.insert(codes.end(), row._HP_50_Action.begin(), row._HP_50_Action.end());
    for (const std::string& code : codes) {
      if (!checked.insert(code).second) continue;
      auto found = patterns.find(code);
      if (found == patterns.end()) {
        Add("Boss_Db", std::string(bosses.rowNames[i]), "-",
            "names the pattern " + code + ", which data/skills/boss_actions.json lacks");
        continue;
      }
      std::string why;
      auto steps = MyBossActionList::ListFromJson(found->second, why);
      if (!steps) {
        Add("skills", "boss_actions " + code, "-", why);
        continue;
      }
      // Only UseSkill steps cast a skill; for other action types _SkillCode is not looked up. The
      // violation points at the pattern, because that is where the name has to be mended.
      for (const MyBossActionList& step : *steps)
        if (step._ActionType == BossActionType::UseSkill)
          needArea("BossSkill/" + step._SkillCode, "skills", "boss_actions " + code, "_SkillCode");
    }
  }
}

}  // namespace qv
