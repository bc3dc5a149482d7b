#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "battle/MyCharType.h"
#include "core/AlertType.h"
#include "core/CountryCode.h"
#include "core/DateText.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace qv {

class AdditivePassive;
class AdditivePassiveInfo;
class CharData;
class Config_DbRow;
class DeliveryData;
class InventoryData;
class ItemData;
class MakeItemData;
class Monster_DbRow;
class StageData;
class Passive;
class ServerEquipItemData;
class ServerPlayer;
enum class CharSkillType : int;          // combat/CharSkillType.h
enum class MyItemType : int;             // items/MyItemType.h
enum class MyLeagueMode : std::int32_t;  // online/MyLeagueMode.h
enum class MyQuestCode : int;            // meta/MyQuestCode.h
enum class PassiveType : std::int32_t;   // combat/PassiveType.h

// Shared static game rules; each function belongs to the subsystem whose rules it carries.
// Keep to your own section so parallel additions do not collide; define the functions in a
// .cpp of your own in the folder whose rules it holds (battle/MyUtil_Battle.cpp,
// items/MyUtil_ItemStats.cpp); core keeps only the configuration, alerts and scene helpers.
class MyUtil {
 public:
  // Configuration.
  // The configuration row "Config_01", or null (with the lookup's error line).
  static const Config_DbRow* GetConfigDB();

  // Characters, skins, stages, monsters, bosses, items and item scores.
  // (battle/MyUtil_CharLevels.cpp, stages/MyUtil_Stages.cpp, items/MyUtil_ItemCodes.cpp)
  // Codes may come from outside data (a restored record, other players' profiles): these only
  // build table keys, never file paths.

  // "Char_01", 5 -> "Char_01_Lv5".
  static std::string GetCharDBCode(std::string_view baseCode, int level);
  // The level row of any code of a character (skin code, row key, unit object name): its first
  // two "_" parts, "_Lv" and the level; empty when the code has fewer than two parts.
  static std::string RebuildCharDBCode(std::string_view code, int level);
  // "Char_01", 2 -> "Char_01_2".
  static std::string GetSkinCode(std::string_view baseCode, int skinNumber);
  // Levels 1, 2, ... up to the first missing row (which logs once): the last level found,
  // 0 when even level 1 is missing.
  static int GetCharTableMaxLevel(std::string_view baseCode);
  // The levels of the same walk whose row grants a level passive, in order.
  static std::vector<int> GetCharPassiveLevelList(std::string_view baseCode);
  // Coins and cash paid for rising from level `from` to `to`: rows from .. to - 1.
  struct RewardSum {
    long long coin = 0;
    long long cash = 0;
    bool operator==(const RewardSum&) const = default;
  };
  static RewardSum GetLevelUpRewardSum(std::string_view baseCode, int from, int to);
  // True when the row of level + 1 exists (the panel shows the maximum otherwise).
  static bool HasNextCharLevel(std::string_view baseCode, int level);
  // The unit AI's probe: _Skill_Slot of the level-1 row rebuilt from a unit's object name,
  // or 0 when there is none (every unit that is not a character), looked up quietly.
  static int GetLevel1SkillSlot(std::string_view unitName);

  // The mob code of a wave entry: the text before the first "@".
  static std::string_view GetMobCodeOfWaveEntry(std::string_view entry);
  // Stages 1, 2, ... of a theme while "Stage_<theme>_<s>_1" has a row.
  static int GetStageCount(int theme);
  // The map codes of the stage that `stageCode` belongs to, from map 1 while the row exists.
  static std::vector<std::string> GetStageCodeList(std::string_view stageCode);
  // The stages that the first clear of a stage opens (its map-1 row's list; empty without row).
  static const std::vector<std::string>& GetNextStageCode(std::string_view stageCode);
  // Tower block i plays "Dungeon_01" on even and "Dungeon_02" on odd blocks.
  static std::string GetDungeonStageCode(int blockIndex);
  // Base theme 1..4 of a theme number (1, 101 and 1001 give 1).
  static int GetBaseTheme(int theme);
  // Localisation keys of a stage's name: "Stage/Stage_<base>_<stage>" and "Normal_01",
  // "Hard_01" or empty for an easy stage.
  static std::pair<std::string, std::string> GetStageNameKeys(std::string_view stageCode);
  // Map-1 codes of the easy stages (themes 1 to Config _Theme_Count) whose waves hold a
  // monster of this template name.
  static std::vector<std::string> GetMonsterBookStageList(std::string_view prefabName);
  // Sum of the kill coins of every wave entry of the given maps.
  static long long GetStageMonsterCoinSum(const std::vector<std::string>& mapCodes);

  // The template name of a mob code, or empty when the code has no row.
  static std::string ConvertMobCodeToPrefabName(std::string_view mobCode);
  // ---- Stage request and stage rules (stages/MyUtil_StageRequest.cpp) ----
  // The adventure request of a stage (CustomData::_StageCode, when set and known, replaces the
  // code). A code without a row gives a request with no maps, logged.
  static std::shared_ptr<StageData> GetNewStageData(std::string_view stageCode);
  // Opened and never cleared.
  static bool CheckNewStage(std::string_view stageCode);
  // "Stage/Stage_<base>_<stage>" text, then " " and "Normal_01" or "Hard_01" text by difficulty.
  static std::string GetStageName(std::string_view stageCode);
  // The battle run's bookkeeping before the lobby: play time, coins, items, request.
  static void ResetMainSceneData();
  static std::string GetMonsterNameWithMobCode(std::string_view mobCode);
  static std::string GetMonsterNameWithPrefabName(std::string_view prefabName);
  // Appends the template name of a first-met monster; false when the book had it. No save.
  static bool AddMonsterCodeInBook(std::string_view monsterCode);
  // The free pet still has stamina today (freePetValue above 0).
  static bool CheckFreePet();
  // One free-pet run spent, unless the pet package is owned; no lower bound, no save.
  static void MinusFreePetValue();
  struct MonsterStats {
    int atk = 0;
    int def = 0;
    int hp = 0;
    bool operator==(const MonsterStats&) const = default;
  };
  // Attack, defence and hit points of a monster at a level, as the battle builds them: growth
  // only from a growth list of exactly three numbers.
  static MonsterStats GetMonsterBattleStats(const Monster_DbRow& row, int level);
  // Attack and defence of the stage list's danger estimate (hp stays 0): growth whenever the
  // list has numbers, a missing number counting 0.
  static MonsterStats GetMonsterDangerStats(const Monster_DbRow& row, int level);
  // One band's bag: each action as many times as its weight; weights of 0 or less and
  // actions without a weight add none.
  static std::vector<std::string> GetBossActionBag(const std::vector<std::string>& actions,
                                                   const std::vector<int>& weights);

  // The item's kind by code; a code without a row, or a kind text that names no kind, logs
  // and answers HpPotion.
  static MyItemType GetItemTypeWithItemCode(std::string_view itemCode);
  // Localisation keys of an item's name and description ("ItemList/" and "ItemList/Info_" +
  // its sprite name; a crystal's first two parts). Empty for the empty code; a code without a
  // row logs and gives empty.
  static std::string GetItemNameKey(std::string_view itemCode);
  static std::string GetItemInfoKey(std::string_view itemCode);
  // Crystal level: the number after the first "_", modulo 10 ("Crystal_010203" gives 3).
  static int GetCrystalLevel(std::string_view crystalCode);
  // family + "_" + n in six digits for n = 1, 2, ... up to the first missing row.
  static std::vector<std::string> GetEquipmentCodeList(std::string_view family);
  // Appends the three families' codes to the record owner's lists.
  static void SetAllEquipmentList(std::vector<std::string>& allWeaponList,
                                  std::vector<std::string>& allShieldList,
                                  std::vector<std::string>& allAccessoriList);

  // Draw pools, crafting, crystals, dungeon, delivery, league, raid, quests, achievements,
  // secret shop and farm. (shops/MyUtil_Shops.cpp, items/MyUtil_BlackSmith.cpp,
  // online/MyUtil_League.cpp, meta/MyUtil_Progress.cpp, stages/MyUtil_Stages.cpp)
  // A draw pool's entries from 0001 to the first missing key (that key logs once): what each
  // entry gives and its weight, in entry order; a name without entries gives empty lists.
  static std::vector<std::string> GetGachaItemCodeList(std::string_view poolName);
  static std::vector<float> GetGachaItemProbabilityList(std::string_view poolName);
  // The highest smith level: the last of "BlackSmith_Lv1", "BlackSmith_Lv2", ... that has a row.
  static int GetBlackSmithMaxLv();
  // Full stamina and BP-stone cap of a smith level; level 0 reads as level 1. A level without a
  // row gives 0.
  static int GetBlackSmithStamina(int smithLevel);
  static int MaxBPCount(int smithLevel);
  // The enchant step of an item of that level with that many enchants ("Enchant_Lv_03_01").
  static std::string GetEnchantDBCode(int itemLevel, int enchantCount);
  // ---- Enchant steps (items/MyUtil_Enchant.cpp) ----
  // The key of the item's next step.
  static std::string GetEnchantDBCode(const ItemData& itemdata);
  // The bonus one step adds: (OriginValue + EnchantValue) x the row's factor in single
  // precision, to one decimal, at least 1, then to an integer (halves to even). A key without
  // a row adds 0 (logged). EnchantCount is not read.
  static int GetEnchantValue(std::string_view EnchantDBCode, int OriginValue, int EnchantValue,
                             int EnchantCount);
  // A copy one step further: the main stat's bonus grows (equipment only) and the count by one.
  static std::shared_ptr<ItemData> GetEnchantItemDataWithItemData(const ItemData& itemdata);
  // A copy with its bonuses rebuilt for that many steps on its current main stat.
  static std::shared_ptr<ItemData> OverwriteEquipmentEnchant(const ItemData& itemdata, int EnchantCount);
  // The key of a weapon's or shield's evolution row: kind, "_Lv_" and level ("Weapon_Lv_3").
  static std::string GetEvolutionCode(const ItemData& itemdata);
  // The floor row of a tower floor ("Floor_50" for floor 57).
  static std::string GetDungeonDBCode(int floor);
  // The top league level: the number before the first "League_Lv" key without a row.
  static int GetMaxLeagueLv();
  // Moves the record's league level at most one step by its experience: a level down adds the
  // lower level's cap ("LeagueLv_02"), a level up takes this level's cap ("LeagueLv_01"); the step
  // into the top level is silent and keeps the experience. Never saves.
  static void CheckLeagueLevel();
  // Wins count five, losses (and abandoned battles) one.
  static std::int32_t GetLeagueRankPoint();
  // The localised name of a league level ("LeagueTitle/League_Lv" and the level).
  static std::string GetLeagueLvName(std::int32_t Lv);
  // The name of a league title: "LeagueTitle/LeagueTitle_" and code + 1 in at least two digits.
  static std::string GetLeagueTitle(std::int32_t Code);
  // A new season from the Monday of the clock's week (a Sunday belongs to the week before):
  // level 1, experience, wins and losses 0; titles, free entries and the streak kept. Never saves.
  static void ResetMyLeagueData();
  // The free-entry window of _LeagueFreeEnter_Reset_Time hours (aligned to midnight) that holds
  // the clock, with _League_FreeEnter entries; false (logged, nothing changed) without a valid
  // window length. Never saves.
  static bool ResetLeagueFreeEnterStartTime();
  // The price of the next paid refill of free entries today, at most kMaxLeagueRefillCost.
  static constexpr std::int32_t kMaxLeagueRefillCost = 50;
  static std::int32_t GetLeagueRefillCost();
  // A league request of that mode; item mode lets skills and potions be used.
  static std::shared_ptr<StageData> GetLeagueStageData(MyLeagueMode LeagueMode, bool IsItemMode);
  // The profile of the current character.
  static std::shared_ptr<ServerPlayer> GetCurrentMyServerPlayer();
  // A profile as it travels in a form field or a reply: JSON, Base64 of its UTF-8, Zipper.
  static std::string PackServerPlayer(const ServerPlayer& player);
  // None (a warning naming `who`) for a text that does not unpack or read as a profile.
  static std::shared_ptr<ServerPlayer> UnpackServerPlayer(std::string_view packed, std::string_view who);
  // The power score of a profile's bundle, one decimal.
  static float GetUniquePointWithServerPlayer(const ServerPlayer& player);
  // The number of quest rows from "Quest_01" without a gap.
  static int GetQuestDBCount();
  // The secret-shop price of an item code from the first row that sells it: positive in cash,
  // negative in tickets; 99999 when no row sells it.
  static int GetSecretShopGoodsCost(std::string_view itemCode);
  // Units per purchase from the first row that sells it; 1 when none does.
  static int GetSecretShopGoodsCount(std::string_view itemCode);
  // Sets the secret shop's _StartTime to the window of _SecretShop_Reset_Time hours that holds
  // the server time; false (logged, nothing changed) without a valid window length.
  static bool ResetSecretShopStartTime();
  // A fresh stock of goods with distinct item codes and no goods bought; does not save.
  static void ResetSecretShopGoodsList();

  // ---- Item making and inventory lookups for the record owner (items/MyUtil_Inventory.cpp) ----
  // The row's 18 stat columns; an all-zero bundle for a code without a row.
  static Passive GetItemPassiveInDB(std::string_view itemCode);
  // The row's stats with the main stat of an equipment kind scaled by a percentage from
  // _StatRange: drawn freely for range <= -1, else taken at that point (0..1) of the range.
  // Empty for a stackable code.
  static std::optional<Passive> GetEquipmentRandomPassive(std::string_view itemCode, float range);
  // A new item of a table code (level capped at _MaxItemLevel, equipment rolled from 0.1 to 1
  // of its range with its free crystal slots); null, with a log line, for a code without a row.
  static std::shared_ptr<ItemData> MakeNewItemData(std::string_view itemCode);
  // The same item with its stats taken at that point of the range (all zero for a stackable).
  static std::shared_ptr<ItemData> MakeNewItemData(std::string_view itemCode, float range);
  // Free crystal slots of a new piece of that item level: none at 1 and 2, one at 3, two from 4.
  static int GetAdditivePassiveSlotCount(int itemLevel);
  // A random id from 1 to 2147483646 that no inventory entry uses.
  static int MakeUniqueItemId();
  static void AddItemCodeInBook(std::string_view itemCode);
  // The limit listed for the code in _MaxItemCount_Inventory ("Item_000500(99)"), or -1.
  static int GetMaxItemCountInventory(std::string_view itemCode);
  static int GetItemCountFromInventory(std::string_view itemCode);
  // The most units one stack of a stackable code may hold: its _MaxItemCount_Inventory limit,
  // else _MaxItemMergeCount; BP stones also at most the smith level's cap.
  static int GetInventoryStackLimit(std::string_view itemCode);
  // How many units of the code the inventory can still take: the free entries for equipment
  // (one piece an entry), the stack's limit less its count, or any number (INT32_MAX) when the
  // code has no stack yet and a new entry has room. 0 for a code without a row.
  static int GetInventoryRoom(std::string_view itemCode);
  // Stone cap and full stamina at the record's smith level.
  static int MaxBPCount();
  static int GetBlackSmithStamina();
  // A newly drawn recipe for the record's smith level (level 0 has no row, so an empty one
  // with a log line); stores nothing.
  static MakeItemData GetNewMakeItemDataForBlackSmith();

  // ---- Event codes, quest and achievement counters, login day, free pet (meta/MyUtil_Progress.cpp)
  // and tower blocks (stages/MyUtil_Dungeon.cpp).
  // None of these saves; without a record owner they change nothing.
  static bool CheckEventCode(std::string_view code);
  // Appends code unless the list already holds it exactly; true when appended.
  static bool AddEventCode(std::string_view code);
  // One unit on the daily quest of that kind while the day's quests last; true when counted.
  static bool CheckQuestCode(MyQuestCode questCode);
  // The kill form: counts only when the quest's monster model name is exactly detailCode.
  static bool CheckQuestCode(MyQuestCode questCode, std::string_view detailCode);
  // Adds a coin amount (negative lowers it) to "Achievement_10" unless it is done.
  static void AddAchievementAchievement_10(int addCoin);
  // Appends the achievements the table defines after the record's last one, at level 1.
  static void CheckNewAchievemnet();
  // Draws the next daily quest (row, experience, goal, reward, count, monster, in that order)
  // keeping the day's claim count; a missing or malformed row keeps the quest, logged.
  // (meta/MyUtil_Quest.cpp)
  static void ResetQuest();
  // A kill quest's monster: one met in the monster book, "Slime_01" while it is empty.
  static std::string GetRandomMobCodeInOpenStage();
  // Advances _LoginDay (wrapping after the last reward) and opens the daily-login dialog.
  static void AddLoginDay();
  // freePetValue back to _Free_Pet_MaxValue, unless the package pet "package_1" is owned.
  static void ResetFreePet();
  // A pet's shown name: the text of "PetNameList/" + its code.
  static std::string GetPetName(std::string_view PetCode);
  // Tower blocks of _BossDungeonFloor floors: S = 100 / B - 1 ordinary blocks lie below each
  // special block (whose last floor is a multiple of 100).
  static int GetSpecialDungeonIndex();
  // Every block playable again with no repairs; each special block reached marks a share of its
  // candidate blocks evil.
  static void ResetDungeonList();
  static void SetEvilFloor(int topIndex, int specialFloorIndex);
  // Block i holds floors i x B + 1 to (i + 1) x B. With B below 1 (logged) these give 0, the
  // empty label and no special block.
  static int GetDungeonFirstFloor(int FloorIndex);
  // "1F ~ 10F"; a last floor that is a multiple of 100 in "[ffc000]", left open.
  static std::string GetDungeonFloorRangeString(int FloorIndex);
  // The request of a block: its "Dungeon_0n" map, exp and BP, and its first floor. Without the
  // row (logged) it pays no exp or BP.
  static std::shared_ptr<StageData> GetNewDungeonStageData(int FloorIndex);
  static bool IsSpecialDungeonBlock(int blockIndex);
  // The ordinary blocks below a special block, from specialIndex - S on (never below 0).
  static std::vector<int> GetEvilCandidateBlocks(int specialIndex);
  // The entry tests a floor slot makes in order after "playable": the block's needed stage is
  // open (no "Detail_Floor_" row: passes); no candidate of a special block is still evil.
  static bool CheckDungeonNeedStage(int blockIndex);
  static bool CheckDungeonEvilCleared(int blockIndex);
  // Entry and repair price: _CostDungeonKey + the block's repairs today.
  static int GetDungeonBlockCost(int blockIndex);
  // A used ordinary block playable again for its price, its next price one key higher. False,
  // nothing changed, for a playable or special block, one outside the list or too few keys.
  static bool RepairDungeonBlock(int blockIndex);
  // The paid reset: (repairs + 1) keys per used ordinary block; every used ordinary block
  // playable again, repairs and marks kept. Refused (false) at cost 0 or with too few keys.
  static int GetDungeonResetCost();
  static bool ResetUsedDungeonBlocks();

  // ---- Delivery board (stages/MyUtil_Delivery.cpp) and raid season (online/MyUtil_Raid.cpp) ----
  // Only ResetRaid saves; without a record owner these change nothing.
  // One mission on an open stage with 2 to 4 heroes (fewer, logged, when fewer names or
  // pictures exist) and its rewards drawn; null when no stage can be drawn (logged).
  static std::shared_ptr<DeliveryData> GetNewDeliveryData();
  // Count distinct "Hero_Name_<n>" keys / "Hero_Sprite_<nn>" pictures, each uniform among those
  // left; no more than exist (logged).
  static std::vector<std::string> GetRandomHeroNameCodeList(int Count);
  static std::vector<std::string> GetRandomHeroCodeList(int Count);
  // A new board: missions, completion cash, window start, claim cleared; _ResetCount kept.
  static void ResetDeliveryList();
  // The board window holding `now`: midnight plus whole steps of resetHours (below 1, logged,
  // counts as 24).
  static LocalDateTime GetDeliveryWindowStart(LocalDateTime now, int resetHours);
  // Names "HeroNameList/Hero_Name_1", 2, ... and pictures "Character/Hero/Hero_Sprite_01", 02,
  // ... up to the first missing one, recounted each call.
  static int GetHeroNameDBCount();
  static int GetHeroDataCount();
  // The boss as a character at a raid level, hit points full; a boss without a row (logged) has
  // no stats.
  static std::shared_ptr<CharData> GetRaidCharData(std::string_view RaidCode, int Lv);
  // The raid request; its coin reward is drawn here once.
  static std::shared_ptr<StageData> GetNewRaidStageData(std::string_view RaidCode);
  // Another boss at full hit points; AddCount counts a paid change.
  static void ResetRaidBoss(bool AddCount);
  // A new season from today: new boss, level 1, counters 0, fallen heroes kept. Saves.
  static void ResetRaid();

  // ---- Weighted draws, scene roots, scene loading and country (core/MyUtil_Scene.cpp) ----
  // SimpleScript::MyGachaSystem on the pool's two lists; empty (with a log line) for a pool
  // without entries, so callers that take element 0 check first.
  static std::vector<std::string> RunMyGacha(std::string_view poolName, int count);

  // The scene managers that own a UI root, in the order GetMainUI reads them.
  enum class MainUIOwner {
    TitleMgr,
    LobbyMainUI,
    BlackSmithUI,
    MainUIMgr,
    DungeonUI,
    MiniGameMgr,
    LeagueMgr,
    GachaMainUI,
    GameOverMgr,
    RaidLobbyMgr,
    SecretShopMgr,
  };
  // How GetMainUI reads a manager: empty while its registration is not live (never made, or
  // its object destroyed), else its UI root field (which may itself be null).
  using MainUIReader = std::function<std::optional<engine::GameObject*>()>;
  // Each manager's file registers its reader once; a second registration replaces the first.
  static void RegisterMainUI(MainUIOwner owner, MainUIReader reader);
  // The UI root of the loaded scene: the secret shop's when it is live, else the live manager
  // latest in the order (even when its root is empty); null when none is live.
  static engine::GameObject* GetMainUI();
  // One manager's root: empty while that manager is not live, else its root field.
  static std::optional<engine::GameObject*> GetMainUI(MainUIOwner owner);

  static constexpr std::string_view kLoadingUIPath = "UI/Lobby/LoadingUI";
  // Shows the loading screen under the current root and loads the scene asynchronously; the
  // new scene replaces both. A request while a scene load runs is ignored with a log line.
  static void LoadSceneWithLoading(std::string_view sceneName);
  // The built-in loading screen at kLoadingUIPath, unless a screen registered its own.
  static void RegisterLoadingTemplate();

  // The country text sent to the server: the record's once the record owner exists, else the
  // system language's.
  static std::string GetCountryCode();
  // Korean -> krw, Japanese -> jpy, any other language -> usd.
  static CountryCode GetFirstCountCode();
  // "KRW", "JPY" or "$" by the system language.
  static std::string GetPriceCurrencyCode();
  // ---- Stat, power and damage rules (battle/MyUtil_Battle.cpp) ----
  // Every product with a real stat, weight or factor is taken in single precision and comes
  // back to an integer only through SimpleScript::ConvertInt (halves to even). Sums of integer
  // stats are taken wide and kept within 32 bits, so a damaged record cannot overflow them.

  // _MaxHP + _IncMaxHP of the character's bundle.
  static int GetMaxHP(const CharData& Data);
  // The lowest plain attack roll: ConvertInt((_ATK + _IncATK) x 0.9).
  static int GetMinATK(const CharData& Data);
  // One plain hit: a roll from GetMinATK to the attack, the boss bonus against Boss and
  // RaidBoss targets, less the target's defence that the attacker's _Penetration leaves; below
  // the configuration's _Min_Damage threshold a roll of its range instead. Random source: the
  // engine's.
  static int GetDamage(const CharData& Atker, const CharData& Target, MyCharType TargetType);
  // The critical form of a hit of `Damage`, or 0 when the _CRI roll fails (no roll at all for
  // _CRI 0 or less): Damage x (1.5 + _IncCRIDamage %), with the same minimum rule.
  static int GetCriticalDamage(const CharData& Atker, int Damage);
  // May a unit of kind MyType hit one of kind TargetType (the unit checks of CheckHitTarget
  // aside): never a pet; never its own kind unless FreeForAll; never monster and hero or boss,
  // boss and monster, player and hero either way.
  static bool CheckHitTargetType(MyCharType TargetType, MyCharType MyType);
  // The same for two units: false when either is missing or both are the same unit. Any unit
  // class with a `_Type` of MyCharType; the attacker may be of a class derived from it.
  template <class UnitT>
  static bool CheckHitTarget(const UnitT* TargetUnit, const std::type_identity_t<UnitT>* MyUnit) {
    if (!TargetUnit || !MyUnit || TargetUnit == MyUnit) return false;
    return CheckHitTargetType(TargetUnit->_Type, MyUnit->_Type);
  }
  // The level bundle of a level row key ("Char_01_Lv5"): that row's base stats and the
  // unlocks of levels 1 to 5.
  static Passive GetCharPassiveDB(std::string_view CharCode);
  // One skin's bonus bundle.
  static Passive GetSkinPassive(std::string_view SkinCode);
  // Rebuilds the character's skill slots, bundle (level, every owned skin, every worn item that
  // is still in the inventory, with its crystals), base hit points and skill list from the
  // level row CharCode. Nothing for a missing character; a key without a row logs and leaves
  // the character as it was.
  static void SetCharStat(CharData* MyCharData, std::string_view CharCode);
  // Every owned character: cap raised to the default cap at least, 0 experience at the cap,
  // stats rebuilt from its level row, hit points full. The caller saves.
  static void ReloadCharStat();
  // Every delivery companion of the battle scene stops (battle/MyUtil_Heroes.cpp).
  static void HoldAllHero();
  // The power score of a bundle, one decimal.
  static float GetUniquePointWithPassive(const Passive& MyPassive);
  // The current character's level bundle scored, plus the score of each worn item; skins do
  // not count. One decimal; 0 without a current character.
  static float GetCurrentCharDataUniquePoint();
  // (3 x attack + defence)^2 / 100, cut toward zero (at most the 32-bit maximum).
  static int ConvertBattlePoint(const CharData& MyCharData);
  // SkillLv x 0.2 + the skill item's _Etc_Value; 0 for another kind or a missing row.
  static float GetSkillValueWithIncSkillLv(CharSkillType SkillType, int SkillLv);
  // _IncSkillLv of the current character; 0 without one.
  static int GetCharSkillLv();

  // ---- Character operations and public profile (battle/MyUtil_Battle.cpp) ----
  // The record owner's characters; without an owner these log and give none.

  // The character at _CurrentCharIndex; none (with a log line) when the index lies outside
  // the list, as a damaged record may have it.
  static std::shared_ptr<CharData> GetCurrentCharData();
  // Its level row key ("Char_01_Lv5"); empty without a current character.
  static std::string GetCurrentCharDBCode();
  // _MaxExp of that row: the experience that fills the level. 0 without a row.
  static int GetCurrentMaxExp();
  // The first owned character of that base code, or none.
  static std::shared_ptr<CharData> GetCharDataWithCharBaseCode(std::string_view CharBaseCode);
  // The localised name (GetLocalizeTextWithKey of its _Name key, with the missing-key note).
  static std::string GetCharName(const CharData& sender);
  // Appends a new level-1 character of that base code (skin base + "_0", the default cap) and
  // reloads every character's stats. A base code without a level-1 row logs and adds nothing.
  // The caller saves.
  static void AddNewChar(std::string_view CharBaseCode);
  // A snapshot of the character at Index for the server: league rank point and title, level,
  // worn skin, nick, device id, play time, a copy of its bundle and its worn items in order.
  // Worn references whose item is gone from the inventory are left out. None (logged) for an
  // index outside the list.
  static std::shared_ptr<ServerPlayer> GetServerPlayerWithCharDataIndex(int Index);
  // Code, enchant count and every slot's crystal code ("" for an empty slot); none for none.
  static std::shared_ptr<ServerEquipItemData> ConvertItemDataToServerEquipItemData(const ItemData* Data);

  // ---- Item lookups and item stats the character rules read (items/MyUtil_ItemStats.cpp) ----
  // The item of the first inventory entry with that unique id (the stored object), or none.
  static std::shared_ptr<ItemData> GetItemDataWithUniqueID(int UniqueID);
  // "ATK", "DEF" or "IncMaxHP" of the item's bundle as the characters count it: in full while
  // blessed (_BuffPoint 1 or more); otherwise d = ConvertInt(stat x _NoBuff_EquipmentValue),
  // giving 0 for d 0, stat - 1 when d equals the stat, else d. Any other name gives 0.
  static int GetItemPassiveValue(std::string_view PassiveName, const ItemData& itemdata);
  // The item's power score, one decimal: its bundle's score, and for equipment its enchant
  // bonuses under the _ATK, _DEF and _IncMaxHP weights / 10 and each crystal slot's score.
  // 0 for none.
  static float GetUniquePointWithItemData(const ItemData* itemdata);

  // ---- Item kinds, names, texts and quality (items/MyUtil_ItemRules.cpp) ----
  // The kind an enumerator name spells ("Weapon" ...); any other text logs and answers HpPotion.
  static MyItemType StringConvertItemType(std::string_view ItemType);
  // The free roll of GetEquipmentRandomPassive (range -1).
  static std::optional<Passive> GetEquipmentRandomPassive(std::string_view ItemCode);
  // A bare stackable item: code and kind only. Null, logged, for equipment and unknown codes.
  static std::shared_ptr<ItemData> GetItemDataWithItemCode(std::string_view ItemCode);
  // Where the main stat lies between the code's rolls at 0 and at 1: 1 at or above the top,
  // below 0 under the bottom; a range of zero width gives 1 at the top and 0 below. 0 for
  // stackables.
  static float GetLevelRangeWithItemData(const ItemData& itemdata);
  // 0 for Value <= 0, else ConvertInt(Value / (Max - Min) x MaxPoint); a zero width gives
  // MaxPoint at or above Max and 0 below.
  static int ConvertPointFromRange(float Value, float Min, float Max, int MaxPoint);
  // Display names: "ItemList/" + sprite name; a crystal's first two parts in green markup.
  // Empty for the empty code, a code without a row and an id without an entry (both logged).
  static std::string GetItemName(std::string_view ItemCode);
  static std::string GetItemName(const ItemData& itemdata);
  static std::string GetItemName(int UniqueID);
  // The description by kind, with skill values, _Etc_Value or the stone cap filled in.
  static std::string GetItemInfo(const ItemData& itemdata);
  static std::string GetItemInfo(std::string_view ItemCode);
  // The localised stat name; "No PassiveName" for a stat without one (IncMoveSpeed).
  static std::string GetPassiveName(PassiveType type);
  // The value text of a stat by its name; empty for a name without a form ("MaxHP").
  static std::string GetPassiveValueString(std::string_view PassiveType, float Value);
  // The first non-zero crystal stat of a slot, named and written; both texts empty without one.
  static AdditivePassiveInfo GetAdditivePassiveInfo(const AdditivePassive& slot);
  // ---- Crystals fitted into equipment slots (items/MyUtil_Crystals.cpp) ----
  // A bundle with the one stat a crystal of that type gives: whole stats (and DoubleDamage)
  // rounded half to even; an unknown type gives an all-zero bundle.
  static Passive GetCrystalPassive(std::string_view PassiveType, float Value);
  // A slot holding the crystal with a value drawn from its Crystal_Db range; empty (logged)
  // for a code without a row.
  static std::optional<AdditivePassive> MakeCrystalSlot(std::string_view CrystalCode);

  // ---- Inventory lookups, equipping, battle slots, dismantling and order (items/MyUtil_Equipping.cpp)
  // Nothing here saves. Ids and indices that name nothing log and change nothing.
  // Capacity minus entries; negative when the capacity was lowered below the entries.
  static int GetInventoryEmptySlot();
  static std::shared_ptr<InventoryData> GetInventoryDataWithUniqueID(int UniqueID);
  // The current character wears the piece instead of its other piece of that kind; any other
  // character wearing it takes it off first, so one piece never counts twice.
  static void EquipItem(int UniqueID);
  // Takes the piece off every character; true when someone wore it. Stats are rebuilt anyway.
  static bool UnEquipItem(int UniqueID);
  static bool CheckEquipItem(int UniqueID);
  // One unit from the inventory into the character's skill or potion slots; false when the
  // slots are full, the index names no character or the inventory holds none of the code.
  static bool EquipSkill(int CharIndex, std::string_view ItemCode);
  static bool EquipHpPotion(int CharIndex, std::string_view ItemCode);
  // Sorts the inventory, then fills the free slots from its last entries backwards.
  static void AutoEquipSkill(int CharIndex);
  static void AutoEquipPotion(int CharIndex);
  // Drops the slot at Index; the unit does not go back to the inventory.
  static void UnEquipSkill(int CharIndex, int Index);
  static void UnEquipHpPotion(int CharIndex, int Index);
  // Dismantles one unit into _Destroy_Get_Piece[level - 1] of the row's pieces; the count
  // given. 0 with nothing removed for an unknown id, a level without an entry or no pieces.
  static int DestroyItem(int UniqueID);
  static void OverwriteInventoryItem(int TargetUniqueID, std::shared_ptr<ItemData> itemdata);
  // Potions and skills, weapons, shields, then the rest by number; ties by score, highest
  // first; a stable sort.
  static void InventorySort();
  // The list's children by the score of their icon's item, highest first (ties by table
  // score); children switched off or without an icon last. The children are not moved.
  static std::vector<engine::Transform*> ItemSlotListUniquePointSort(const engine::Transform& list);
  // +1 on the record's achievement of that code unless it is done.
  static void AddAchievementValue(std::string_view AchievementCode);
  // "Achievement_13" (unless done) set to the whole hours of PlayTime, a decimal count of
  // minutes; an empty text counts as none, any other unreadable text is logged and ignored.
  static void AddAchievementValuePlayTime(std::string_view PlayTime);

  // ---- Blessing and crafting (items/MyUtil_Blessing.cpp, items/MyUtil_BlackSmith.cpp) ----
  // None of these saves.
  static constexpr std::string_view kAutoBuffEffectPath = "UI/MainScene/AutoBuff_Effect_UI";
  // Coins to renew a blessing: max(ConvertInt(score x 0.6) x 10, 100).
  static int GetEquipItemBuffCost(const ItemData& itemdata);
  // True when every piece every character wears is blessed; a worn reference whose item has
  // gone from the inventory is passed over.
  static bool GetEquipItemBuffState();
  // With the preference "AutoBuff" on, renews the current character's used-up pieces it can
  // pay for, in wearing order; shows the renewal effect once when any was renewed.
  static void SetAutoEquipItemBuff();
  // Each worn piece of the current character (or of every one) loses 11 to 20 points, not
  // below 0.
  static void EquipItemBuffDown(bool AllChar);
  // The same for the character at Index; an index outside the list changes nothing.
  static void EquipItemBuffDown(int Index);
  // The stat-roll point of crafted equipment: a draw of "MakeEquipment_01" x 0.01; 0, logged,
  // for an empty pool.
  static float GetMakeItemNormalRange();
  // A crafted piece: rolled at GetMakeItemNormalRange and fully blessed. Null for a code
  // without a row.
  static std::shared_ptr<ItemData> MakeBlackSmithItemData(std::string_view ItemCode);
  // The craft roll once the price is paid: sure while stamina lasts, else the level's
  // _Make_Probability; a success spends one stamina, never below 0.
  static bool CheckBlackSmithMake();

  // ---- Localised texts and alerts (core/MyUtil_Alerts.cpp) ----
  static constexpr std::string_view kMissingKeyNote = ": 번역 키가 없습니다.";
  // True when the current language has a non-empty text for the key.
  static bool CheckLocalizeText(std::string_view key);
  // The key's text; for a key without text, key + ": 번역 키가 없습니다." (also logged).
  static std::string GetLocalizeTextWithKey(std::string_view key);
  // "{value}" and "{0}" replaced by the value; the value itself is never searched again.
  static std::string GetLocalizeTextWithKey(std::string_view key, std::string_view value);
  // "{0}" replaced by value1 and "{1}" by value2, in one pass.
  static std::string GetLocalizeTextWithKey(std::string_view key, std::string_view value1,
                                            std::string_view value2);
  // Talk lines "TalkDB/" + code + 1, 2, ... up to the first without text.
  static int GetTalkDBCount(std::string_view talkCode);
  // An alert under the current UI root. The message: a key holding "TEST_" shows the key with
  // every "TEST_" removed; otherwise the key's text, empty for a key without text. A note
  // (AutoHide) replaces the note open before it.
  static void ShowAlertWithLocalizeKey(AlertType type, std::string_view key);
  static void ShowAlertWithLocalizeKey(std::string_view key);
  // The text of GetLocalizeTextWithKey(key, value), with its note for a missing key.
  static void ShowAlertWithLocalizeKey(AlertType type, std::string_view key, std::string_view value);
};

}  // namespace qv
