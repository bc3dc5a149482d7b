/*
 * Turns the lobby's start values and a few table rows into the record of a new player.
 * ReadStartValues loads the values from JSON, and Start then fills the shared record in
 * UserMgr::Singleton, but only while its nickname is empty. SetFirstCharData does most of the work
 * and calls the achievement, blacksmith and quest steps itself; the first blacksmith recipe is a
 * separate, later step. The steps write straight into the record and use the singleton unchecked,
 * so Start's null check has to come before them.
 */
#include "core/FirstCharData.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/codec/Json.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "items/ItemData.h"
#include "items/MakeItemData.h"
#include "items/MyBlackSmith.h"
#include "items/MyItemType.h"
#include "meta/MyAchievementData.h"
#include "meta/MyQuestCode.h"
#include "meta/MyQuestData.h"
#include "meta/QuestCodeNames.h"
#include "online/MyLeagueData.h"
#include "shops/CharData.h"
#include "stages/MyDungeonData.h"
#include "tables/Achievement_Db.h"
#include "tables/Char_Db.h"
#include "tables/Config_Db.h"
#include "tables/ContentKeys.h"
#include "tables/Quest_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr std::string_view kFirstCharBase = "Char_01";
constexpr std::string_view kFirstCharRow = "Char_01_Lv1";
constexpr std::string_view kFirstSkin = "Char_01_0";
constexpr std::string_view kFirstStage = "Stage_1_1_1";
constexpr std::string_view kFirstQuestRow = "Quest_01";
constexpr std::string_view kFirstQuestMonster = "Slime_01";
constexpr std::int32_t kFirstQuestGoal = 3;
constexpr std::string_view kFirstQuestRewardItem = "Item_000002";
constexpr std::int32_t kFirstQuestRewardCount = 2;
constexpr std::int32_t kFirstSmithMaxExp = 10;
constexpr std::int32_t kFirstRecipeStones = 2;
constexpr std::int32_t kFirstRecipeCost = 500;
constexpr std::string_view kFirstRecipeResult = "Shield_000001";

}  // namespace

namespace {

// An int32 field of the start values; a missing key keeps the default.
bool ReadInt(const engine::OrderedJson& from, const char* key, std::int32_t& into, std::string& error) {
  auto found = from.find(key);
  if (found == from.end()) return true;
  // The range is tested before the conversion, so a value that does not fit is refused instead of
  // being cut down: 3.5 fails as no integer, 2147483648 as one above the maximum. On failure the
  // target keeps its old value.
  if (!found->is_number_integer() || *found < std::numeric_limits<std::int32_t>::min() ||
      *found > std::numeric_limits<std::int32_t>::max()) {
    error = std::string(key) + " is not a 32-bit integer";
    return false;
  }
  into = found->get<std::int32_t>();
  return true;
}

bool ReadItem(const engine::OrderedJson& item, AddItemData& add, std::string& error) {
  if (!item.is_object()) {
    error = "not an object";
    return false;
  }
  auto code = item.find("ItemCode");
  auto buff = item.find("Buff");
  if (code == item.end() || !code->is_string()) {
    error = "no ItemCode text";
    return false;
  }
  // Buff may be left out, in which case the entry keeps its default, but a value of another type,
  // such as 1 or "true", is an error.
  if (buff != item.end() && !buff->is_boolean()) {
    error = "Buff is not true or false";
    return false;
  }
  add.ItemCode = code->get<std::string>();
  if (buff != item.end()) add.Buff = buff->get<bool>();
  // The && stops at the first bad field, so the error text names that one.
  return ReadInt(item, "Count", add.Count, error) &&
         ReadInt(item, "WeaponStatRange", add.WeaponStatRange, error);
}

}  // namespace

bool FirstCharData::ReadStartValues(const std::filesystem::path& file, std::string& error) {
  std::optional<engine::OrderedJson> json = engine::Json::ParseFile(file, error);
  if (!json) return false;
  if (!json->is_object()) {
    error = "not a JSON object";
    return false;
  }
  // Everything is read into a scratch object first, so an error halfway through leaves this
  // component as it was.
  FirstCharData read;
  if (!ReadInt(*json, "_Lv", read._Lv, error) || !ReadInt(*json, "_Exp", read._Exp, error) ||
      !ReadInt(*json, "_Coin", read._Coin, error) || !ReadInt(*json, "_Cash", read._Cash, error) ||
      !ReadInt(*json, "_InventoryCount", read._InventoryCount, error)) {
    return false;
  }
  if (auto items = json->find("_AddItemCode"); items != json->end()) {
    if (!items->is_array()) {
      error = "_AddItemCode is not a list";
      return false;
    }
    for (std::size_t i = 0; i < items->size(); ++i) {
      AddItemData add;
      if (!ReadItem((*items)[i], add, error)) {
        // Puts the entry's zero-based position before the reason, as in "_AddItemCode[2]: no
        // ItemCode text" for the third entry.
        error = "_AddItemCode[" + std::to_string(i) + "]: " + error;
        return false;
      }
      read._AddItemCode.push_back(std::move(add));
    }
  }
  // The copy goes field by field, so a new start value needs a line here as well as a read above;
  // otherwise it is parsed and then dropped.
  _Lv = read._Lv;
  _Exp = read._Exp;
  _Coin = read._Coin;
  _Cash = read._Cash;
  _InventoryCount = read._InventoryCount;
  _AddItemCode = std::move(read._AddItemCode);
  return true;
}

void FirstCharData::Start() {
  if (!UserMgr::Singleton) {
    engine::Log::Error("FirstCharData: no record owner; no new game made");
    return;
  }
  // A nickname marks a game already begun. Without this return, each lobby start would overwrite
  // that player's progress.
  if (!UserMgr::Singleton->_QVUserData._Nick.empty()) return;
  if (engine::Resources::Exists(kSetNickPath)) {
    SimpleScript::MakeObjectWithParent(kSetNickPath, MyUtil::GetMainUI());
  } else {
    engine::Log::Warning("FirstCharData: there is no nickname screen \"" + std::string(kSetNickPath) +
                         "\"; the new record waits unsaved for a nickname");
  }
  SetFirstCharData();
  MyUtil::ReloadCharStat();
  // Has to follow SetFirstCharData, which replaces the whole blacksmith through
  // SetMyBlackSmithExp; a recipe set earlier would be lost.
  SetFirstMakeEquipment();
  MyUtil::ResetDeliveryList();
  MyUtil::ReloadCharStat();
}

// Resets the lists it owns before filling them, so the first character, stage and items do not
// pile up on older ones. Missing table rows do not stop it: the record is still completed, with
// the defaults of the fields that the row would have set.
void FirstCharData::SetFirstCharData() {
  QVUserData& record = UserMgr::Singleton->_QVUserData;
  record._UniqueId = SimpleScript::GetUniqueID();
  record._CountryCode = MyUtil::GetFirstCountCode();
  SetAchievement();
  record._CurrentInventorySlotCount = _InventoryCount;
  const Char_DbRow* row = TableRegistry::_Char_DB->GetRow(kFirstCharRow);
  record._CurrentCharIndex = 0;
  record._OpenStageList.clear();
  record._OpenStageList.emplace_back(kFirstStage);
  record._NewStageCodeList.emplace_back(kFirstStage);

  auto character = std::make_shared<CharData>();
  if (row) {
    character->_SkillSlot = row->_Skill_Slot;
    character->_Name = row->_Name;
  } else {
    engine::Log::Error("FirstCharData: no character row " + std::string(kFirstCharRow) +
                       "; the first character has no skill slots or name");
  }
  character->_CharBaseCode = kFirstCharBase;
  character->_Skin.emplace_back(kFirstSkin);
  character->_CurrentSkinIndex = 0;
  character->_Exp = _Exp;
  character->_Level = _Lv;
  const Config_DbRow* config = MyUtil::GetConfigDB();
  // Without a config row the character keeps the default maximum level of CharData; the buff
  // points and the league's free entries below depend on the same pointer.
  if (config) character->_MaxLv = config->_Default_CharMaxLv;
  record._CharList.clear();
  record._CharList.push_back(std::move(character));

  record._Coin = _Coin;
  record._Cash = _Cash;
  UserMgr::LoadTopInfo();
  SetMyBlackSmithExp();
  record._ClearDungeonFloorIndex.clear();
  record._ClearDungeonFloorIndex.push_back(std::make_shared<MyDungeonData>());

  record._Inventory.clear();
  UserMgr& owner = *UserMgr::Singleton;
  for (const AddItemData& entry : _AddItemCode) {
    if (entry.ItemCode.empty()) continue;
    // A count of zero or less still gives one item, so an entry that names only its ItemCode is
    // valid.
    const std::int32_t count = std::max<std::int32_t>(entry.Count, 1);
    // Items that are not equipment need no data of their own and are added by code and count;
    // equipment goes on to get an ItemData object first.
    if (!IsEquipment(MyUtil::GetItemTypeWithItemCode(entry.ItemCode))) {
      owner.AddItemToInventory(entry.ItemCode, count);
      continue;
    }
    // WeaponStatRange is written in hundredths: 75 reaches the maker as 0.75.
    std::shared_ptr<ItemData> item =
        MyUtil::MakeNewItemData(entry.ItemCode, static_cast<float>(entry.WeaponStatRange) * 0.01f);
    if (!item) continue;  // logged by the maker
    // Buff does not add a single point but sets the points to the configured maximum.
    if (entry.Buff && config) item->_BuffPoint = config->_MaxBuffCount;
    owner.AddItemToInventory(std::move(item), count);
  }

  SetQuest();
  MyLeagueData league;
  if (config) league._FreeEnterCount = config->_League_FreeEnter;
  league._Lv = 1;
  record._MyLeagueData = std::move(league);
  record._PlayTime = "0";
  record._LoginDay = -1;
  record.isCloudSaveDone = false;
  MyUtil::ResetFreePet();
}

// Rebuilds the achievement list with one entry per table row, each at level 1 with no progress.
// The codes are made from the numbers 1 to the row count and not read from the rows, so the table
// has to be numbered without gaps: three rows numbered 1, 2 and 4 would produce 1, 2 and 3, log an
// error for 3 and leave 4 out.
void FirstCharData::SetAchievement() {
  QVUserData& record = UserMgr::Singleton->_QVUserData;
  record._AchievementList.clear();
  const std::size_t rows = TableRegistry::_Achievement_DB->Rows.size();
  for (std::size_t i = 1; i <= rows; ++i) {
    auto achievement = std::make_shared<MyAchievementData>();
    achievement->_AchievementCode = ContentKeys::Achievement(static_cast<int>(i));
    achievement->_CurrentValue = 0;
    achievement->_Lv = 1;
    const Achievement_DbRow* row = TableRegistry::_Achievement_DB->GetRow(achievement->_AchievementCode);
    if (row && !row->_Goal.empty()) {
      // Goals are listed by level, and a new entry is at level 1, so it takes index 0.
      achievement->_Goal = row->_Goal[0];
    } else {
      engine::Log::Error("FirstCharData: " + achievement->_AchievementCode + " has no goal; its goal is 0");
    }
    record._AchievementList.push_back(std::move(achievement));
  }
}

// Assigns a complete new MyBlackSmith, which also discards any recipe held by the old one.
void FirstCharData::SetMyBlackSmithExp() {
  QVUserData& record = UserMgr::Singleton->_QVUserData;
  const int stamina = MyUtil::GetBlackSmithStamina();
  MyBlackSmith smith;
  smith._Level = 1;
  smith._MaxExp = kFirstSmithMaxExp;
  smith._CurrentMaxExp = 0;
  smith._Stamina = stamina;
  record._MyBlackSmith = std::move(smith);
}

// Combines the table and the constants: the quest's kind and experience come from the row, while
// the item reward, the goal and the monster are fixed above. If the row is missing or its kind is
// unknown, the error is logged and a quest with the default kind is still stored.
void FirstCharData::SetQuest() {
  QVUserData& record = UserMgr::Singleton->_QVUserData;
  MyQuestData quest;
  if (const Quest_DbRow* row = TableRegistry::_Quest_DB->GetRow(kFirstQuestRow)) {
    if (std::optional<MyQuestCode> code = QuestCodeNames::FromName(row->_Quest_Code)) {
      quest._QuestCode = *code;
    } else {
      engine::Log::Error("FirstCharData: " + std::string(kFirstQuestRow) + " has the unknown kind \"" +
                         row->_Quest_Code + "\"");
    }
    quest._RewardExp = SimpleScript::RangeConvertToInt(row->_Reward_Exp);
  } else {
    engine::Log::Error("FirstCharData: no quest row " + std::string(kFirstQuestRow));
  }
  quest._RewardItemCode = kFirstQuestRewardItem;
  quest._RewardCount = kFirstQuestRewardCount;
  quest._CurrentValue = 0;
  // The monster code is set only for this kind of quest; for another kind _DetailCode keeps its
  // default.
  if (quest._QuestCode == MyQuestCode::Kill_Monster_01) quest._DetailCode = kFirstQuestMonster;
  quest._Goal = kFirstQuestGoal;
  record._MyQuestData = std::move(quest);
}

// Starts from a freshly generated recipe and overwrites three fields, so the first recipe has a
// fixed price, stone count and result while its other fields stay as generated. It writes into the
// existing blacksmith and leaves level and stamina alone.
void FirstCharData::SetFirstMakeEquipment() {
  QVUserData& record = UserMgr::Singleton->_QVUserData;
  MakeItemData recipe = MyUtil::GetNewMakeItemDataForBlackSmith();
  recipe._MaxBP = kFirstRecipeStones;
  recipe._Cost = kFirstRecipeCost;
  recipe._ResultItemCode = kFirstRecipeResult;
  record._MyBlackSmith._MakeItemData = std::move(recipe);
}

}  // namespace qv
