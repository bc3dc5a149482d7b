#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tables/TableComponentBase.h"

namespace qv {

// `qv --check-content`: loads every table and the localised texts of a data folder and checks
// what the game's readers take for granted without a guard (a row per key, list lengths, codes
// that name rows of the right table, pools that exist in the form their reader expects,
// divisors of at least 1, ranges and whole numbers inside texts, texts for every key the
// content names). One violation per broken condition.
//
// The check wakes the registry with its own copy of the tables while it runs, then wakes it
// again with TableStore's tables, and replaces the localised texts with those of the folder.
class ContentCheck {
 public:
  struct Violation {
    std::string table;   // "Stage_Db", or "loc" for the localised texts
    std::string key;     // row key, pool name or localisation key; "-" when none
    std::string column;  // field name ("_Wave1_Mob_List"), language, or "-"
    std::string what;
    // "Stage_Db Stage_1_1_1 _Wave1_Mob_List: ..."
    std::string Line() const;
    bool operator==(const Violation&) const = default;
  };

  // Checks the content of dataDir (holding tables/ and loc/).
  static std::vector<Violation> Run(const std::filesystem::path& dataDir);

  // The command: one line per violation on out, then a summary; 0 when the content is sound,
  // 1 otherwise.
  static int Main(const std::filesystem::path& dataDir, std::ostream& out);

 private:
  explicit ContentCheck(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

  void LoadTables();
  void CheckConfig();
  void CheckCharsAndSkins();
  void CheckStages();
  void CheckMonstersAndBosses();
  void CheckItems();
  void CheckCrafting();
  void CheckCrystals();
  // An evolution's results hold at least the crystal slots of its source (the key's level).
  void CheckEvolutionSlots(const std::string& key);
  void CheckDungeonAndDelivery();
  // The escort heroes' pictures (heroes/HeroPictures.json) and names.
  void CheckDeliveryHeroes();
  void CheckLeagueAndRaid();
  void CheckQuestsAndAchievements();
  void CheckSecretShop();
  void CheckFarm();
  // The cut-scene props, the farm map, the story lines and the spoken texts.
  void CheckStoryAndFarm();
  // data/maps and data/units: a map per stage row, spawn points for every wave, unit numbers.
  void CheckMapsAndUnits();
  // Bullet and arrow templates, the spawners of the maps that fire stage bullets, the guns.
  void CheckBulletsAndArrows();
  // data/skills: a template for every skill and boss pattern the tables name, and for every
  // skill those patterns cast.
  void CheckSkillTemplates();
  // The coin's numbers (units/pickups.json) and every trap template's (units/gimmicks.json).
  void CheckCoinsAndTraps();
  void CheckTexts();
  // The new game's start values of the lobby (scenes/LobbyScene.json).
  void CheckLobbyStart();
  // The developer switches (dev/CustomData.json): they read, and the codes they hold name rows.
  void CheckDevSwitches();
  // The coin shop's offers and packs and the potion shop's list (shops/*.json).
  void CheckShops();
  // The scenes' tutorial steps (tutorial/*.json): each file reads, a text per step.
  void CheckTutorials();

  // The cell forms of a pool's _Get_ItemCode.
  enum class PoolForm { ItemCode, RewardEntry, RangeText };
  // A pool that a cell or the code names: it has entries, each in the form, each code naming
  // an item row, and weights adding up to more than 0. Each pool is checked once per form;
  // a pool without entries is reported against the naming cell.
  void CheckPool(std::string_view pool, PoolForm form, std::string_view table, std::string_view key,
                 std::string_view column);

  void Add(std::string_view table, std::string_view key, std::string_view column, std::string what);
  // A cell that must name an item row.
  void NeedItem(std::string_view code, std::string_view table, std::string_view key, std::string_view column);
  // A cell read as a range text.
  void NeedRange(std::string_view text, std::string_view table, std::string_view key,
                 std::string_view column);
  // A localisation key that the content names, with where it is named.
  void NameText(const std::string& key, std::string_view table, std::string_view rowKey,
                std::string_view column);
  bool Has(std::string_view className) const;

  std::filesystem::path dataDir_;
  std::vector<std::unique_ptr<TableComponentBase>> tables_;
  std::vector<Violation> violations_;
  std::set<std::string> checkedPools_;
  struct NamedText {
    std::string key, table, rowKey, column;
  };
  std::vector<NamedText> texts_;
  std::set<std::string> namedTextKeys_;
};

}  // namespace qv
