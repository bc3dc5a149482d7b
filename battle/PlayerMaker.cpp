/*
 * Fills the league arena and starts the fight. Start rolls the bot profiles, builds the own
 * fighter, draws the other fighters from those profiles or from a mirror of the player's second
 * character, and last starts the countdown. MakeMyPlayer and MakeFighter both scale stats through
 * SetPVPBalance, take a spawn point through SetRandomPos and enter the unit in the director's
 * _PlayerList with its attacks on hold. ShowLeagueCountDown finds the fighters to release through
 * that shared list, so a unit left out of it would not be released here.
 */
#include "battle/PlayerMaker.h"

#include <cstddef>
#include <string>

#include "battle/AI.h"
#include "battle/Char_Info.h"
#include "battle/LeagueCount.h"
#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "battle/MyController.h"
#include "battle/Player.h"
#include "core/CustomData.h"
#include "core/MyUtil.h"
#include "core/QVUserData.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/random/Random.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/MapSymbol.h"
#include "items/ItemData.h"
#include "online/ServerEquipItemData.h"
#include "online/ServerPlayer.h"
#include "shops/CharData.h"
#include "stages/StageData.h"
#include "stages/UseItemMgr.h"
#include "tables/Config_Db.h"
#include "tables/LeagueDummy_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr const char* kMyCharPrefix = "Character/MyChar/";
constexpr const char* kBotNick = "Bot";
constexpr float kCountDelay = 3.0f;

// "Char_01_0" → "Char_01".
std::string BaseCodeOfSkin(const std::string& skin) {
  // The cut falls at the second underscore. A code with fewer than two, such as "Char_01", leaves
  // the second search at npos, and substr then returns it whole.
  const std::size_t first = skin.find('_');
  const std::size_t second = first == std::string::npos ? first : skin.find('_', first + 1);
  return skin.substr(0, second);
}

template <class T>
const T* At(const std::vector<T>& list, std::size_t index) {
  return index < list.size() ? &list[index] : nullptr;
}

void SetGlyph(engine::GameObject& object, char glyph) {
  if (auto* symbol = object.GetComponent<engine::MapSymbol>()) symbol->SetGlyph(glyph);
}

}  // namespace

void PlayerMaker::Awake() {
  if (MainUIMgr::Singleton) MainUIMgr::Singleton->ShowLeagueLoading();
  for (engine::Transform* child : _transform().Children()) _PositionList.emplace_back(child);
}

void PlayerMaker::Start() {
  // The order matters: MakeAnotherPlayer gives up when the bot list is empty, and the own fighter,
  // made before the others, draws from the full set of spawn points.
  AddLeagueDummyPlayer();
  MakeMyPlayer();
  MakeAnotherPlayer();
  StartRoutine("ShowLeagueCountDown", ShowLeagueCountDown());
}

std::shared_ptr<ServerEquipItemData> PlayerMaker::GetServerEquipItemData(const std::string& ItemCode,
                                                                         int Enchant) {
  auto entry = std::make_shared<ServerEquipItemData>();
  entry->ItemCode = ItemCode;
  entry->EnchantCount = Enchant;
  return entry;
}

void PlayerMaker::AddLeagueDummyPlayer() {
  const QVUserData* record = UserMgr::Singleton ? &UserMgr::Singleton->_QVUserData : nullptr;
  if (!record) return;
  const LeagueDummy_DbRow* row =
      TableRegistry::_LeagueDummy_DB->GetRow("League_Lv" + std::to_string(record->_MyLeagueData._Lv));
  // Without a recipe the bot list stays empty, so MakeAnotherPlayer adds nobody, while the own
  // fighter and the countdown still follow. The two emptiness checks also keep the random indexes
  // below from being drawn from an empty range.
  if (!row || row->_Char_Code.empty() || row->_Equip_Weapon.empty()) {
    engine::Log::Error("PlayerMaker: no bot recipe for league level " +
                       std::to_string(record->_MyLeagueData._Lv));
    return;
  }
  for (int n = 0; n < kBotCount; ++n) {
    auto p = std::make_shared<ServerPlayer>();
    p->Nick = kBotNick;
    p->SkinCode = row->_Char_Code[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(row->_Char_Code.size())))];
    p->Lv = SimpleScript::RangeConvertToInt(row->_Lv);
    // One index for all three: a bot wears one matching row of equipment.
    const auto k =
        static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(row->_Equip_Weapon.size())));
    const std::pair<const std::vector<std::string>*, const std::vector<int>*> sets[] = {
        {&row->_Equip_Weapon, &row->_Enchant_Equip_Weapon},
        {&row->_Equip_Shield, &row->_Enchant_Equip_Shield},
        {&row->_Equip_Accessori, &row->_Enchant_Equip_Accessori}};
    for (const auto& [codes, enchants] : sets) {
      // A missing, empty or "none" code leaves that slot bare. With three weapons and two shields,
      // k = 2 gives a weapon and no shield; a missing enchant entry counts as 0.
      const std::string* code = At(*codes, k);
      if (!code || *code == "none" || code->empty()) continue;
      const int* enchant = At(*enchants, k);
      p->EquipItemData.push_back(GetServerEquipItemData(*code, enchant ? *enchant : 0));
    }
    // The profile's passives become the sum of the enchanted items and the level's own stats. No
    // league balance is applied yet; MakeFighter does that once, on its copy.
    for (const auto& entry : p->EquipItemData) {
      const std::shared_ptr<ItemData> item = MyUtil::MakeNewItemData(entry->ItemCode);
      if (!item) continue;
      const std::shared_ptr<ItemData> enchanted =
          MyUtil::OverwriteEquipmentEnchant(*item, entry->EnchantCount);
      if (enchanted) p->Passive = p->Passive + enchanted->_PassiveData;
    }
    CharData level;
    MyUtil::SetCharStat(&level, BaseCodeOfSkin(p->SkinCode) + "_Lv" + std::to_string(p->Lv));
    p->Passive = p->Passive + level._PassiveData;
    p->_PlayTime = "-1";
    _LeaguePlayerList.List.push_back(std::move(p));
  }
}

// Changes the data in place, so a second call on the same object would scale it again; both
// callers pass data made for this fight. The factors are, in order, attack, defence and hit
// points.
void PlayerMaker::SetPVPBalance(CharData& sender) {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  float factor[3] = {1.0f, 1.0f, 1.0f};
  if (config && config->_Pvp_Balance.size() >= 3) {
    for (std::size_t i = 0; i < 3; ++i) factor[i] = static_cast<float>(config->_Pvp_Balance[i]);
  } else {
    engine::Log::Warning("PlayerMaker: the configuration holds no three league balance factors; 1 is used");
  }
  Passive& stats = sender._PassiveData;
  // The maximum is read before the bonus is cleared, so the bonus is folded into the result. With
  // a maximum of 1000 and a factor of 0.5, _HP and _MaxHP both become 500; a bonus left in
  // _IncMaxHP would count again on top.
  sender._HP = SimpleScript::ConvertInt(static_cast<float>(MyUtil::GetMaxHP(sender)) * factor[2]);
  stats._IncMaxHP = 0;
  stats._MaxHP = sender._HP;
  stats._ATK = SimpleScript::ConvertInt(static_cast<float>(stats._ATK) * factor[0]);
  stats._IncATK = SimpleScript::ConvertInt(static_cast<float>(stats._IncATK) * factor[0]);
  stats._DEF = SimpleScript::ConvertInt(static_cast<float>(stats._DEF) * factor[1]);
  stats._IncDEF = SimpleScript::ConvertInt(static_cast<float>(stats._IncDEF) * factor[1]);
}

void PlayerMaker::SetRandomPos(engine::Transform& sender) {
  if (_PositionList.empty()) {
    engine::Log::Warning("PlayerMaker: no free spawn point left; " + sender.GetGameObject().Name() +
                         " stands at the arena centre");
    const engine::Transform* arena = _transform().Parent();
    const engine::Vector3 centre = arena ? arena->Position() : engine::Vector3{};
    sender.SetPosition({centre.x, 0.0f, centre.z});
    return;
  }
  const auto k = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_PositionList.size())));
  const engine::Transform* point = _PositionList[k].Get();
  const engine::Vector3 at = point ? point->Position() : engine::Vector3{};
  // Each axis shifts on its own: a point at x 10, z 4 gives x from 9 to 11 and z from 3 to 5.
  sender.SetPosition(
      {at.x + engine::Random::Range(-1.0f, 1.0f), 0.0f, at.z + engine::Random::Range(-1.0f, 1.0f)});
  _PositionList.erase(_PositionList.begin() + static_cast<std::ptrdiff_t>(k));
}

void PlayerMaker::MakeMyPlayer() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  const std::shared_ptr<CharData> current = MyUtil::GetCurrentCharData();
  if (!director || !current) return;
  // The fight works on a copy: the record's own character never changes in the league.
  const std::shared_ptr<CharData> fighter = current->Clone();
  SetPVPBalance(*fighter);
  engine::GameObject* object = SimpleScript::MakeObjectWithParent(kMyCharPrefix + fighter->GetCharCode());
  Player* unit = object ? object->GetComponent<Player>() : nullptr;
  if (!unit) return;
  director->_MyChar = &object->GetTransform();
  SetRandomPos(object->GetTransform());
  // Attacks stay on hold from here, and the freeze set further down stays on too, until
  // ShowLeagueCountDown lifts both.
  unit->_AtkStop = true;
  unit->_JustSprite = false;
  unit->SetCharDataWithCharType(fighter, MyCharType::Player);
  unit->SetTopViewAngle();
  object->AddComponent<MyController>();
  unit->SetRandomBodyAngle();
  director->_PlayerList.emplace_back(unit);
  if (engine::GameObject* rig = engine::GameObject::Find("PlayerCam"))
    if (auto* follow = rig->GetComponent<engine::FollowCamera>()) {
      rig->GetTransform().SetPosition(object->GetTransform().Position());
      follow->Follow(object->GetTransform());
    }
  unit->SetFreeze(true);
  const QVUserData* record = UserMgr::Singleton ? &UserMgr::Singleton->_QVUserData : nullptr;
  unit->MakeCharHpWithName("Hp_Red", record ? record->_Nick : std::string(), "UI/Char_Info", false);
  if (Char_Info* bar = unit->_CharInfoUI.Get()) bar->SetTitile(record ? record->_MyLeagueData._TitleCode : 0);
  if (MainUIMgr* hud = MainUIMgr::Singleton.Get()) hud->_MyPlayer = unit;
  if (UseItemMgr* bar = UseItemMgr::Singleton()) bar->SetPlayer();
  if (MainUIMgr* hud = MainUIMgr::Singleton.Get()) hud->SetAttackBtnItemIcon();
}

Player* PlayerMaker::MakeFighter(const ServerPlayer& bot, MyCharType type, bool partner) {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (!director) return nullptr;
  auto data = std::make_shared<CharData>();
  data->_CharBaseCode = BaseCodeOfSkin(bot.SkinCode);
  data->_PassiveData = bot.Passive.Clone();
  // An opponent's equipment and level hit-point bonuses do not count; a partner's do.
  if (!partner) data->_PassiveData._IncMaxHP = 0;
  SetPVPBalance(*data);
  engine::GameObject* object = SimpleScript::MakeObjectWithParent(kMyCharPrefix + bot.SkinCode);
  Player* unit = object ? object->GetComponent<Player>() : nullptr;
  if (!unit) return nullptr;
  SetRandomPos(object->GetTransform());
  SetGlyph(*object, partner ? kAllyGlyph : kEnemyGlyph);
  unit->_SkillComment = bot._SkillComment;
  for (const auto& entry : bot.EquipItemData)
    if (entry) unit->SetCustomEquipment(entry->ItemCode);
  unit->_AtkStop = true;
  unit->SetCharDataWithCharType(data, type);
  unit->SetTopViewAngle();
  director->_PlayerList.emplace_back(unit);
  // The sight radius belongs to the attached AI, so SetAI goes first; the arguments 6 and 10 give
  // a radius of 6, 7, 8 or 9.
  unit->SetAI();
  unit->SetAISight(6, 10);
  if (partner && unit->_AI) unit->_AI->_DodgeBullet = true;
  unit->SetGo(false);
  unit->MakeCharHpWithName(partner ? "Hp_Red" : "Hp_Blue", bot.Nick, "UI/Char_Info", false);
  if (Char_Info* bar = unit->_CharInfoUI.Get()) bar->SetTitile(bot.TitleCode);
  return unit;
}

// Partners come from the front of the list, so a caller that also needs opponents must start past
// Count. A Count above the list's size yields as many as there are.
void PlayerMaker::MakeMyTeamPlayer(int Count) {
  for (int i = 0; i < Count && i < static_cast<int>(_LeaguePlayerList.List.size()); ++i)
    MakeFighter(*_LeaguePlayerList.List[static_cast<std::size_t>(i)]->Clone(), MyCharType::Player, true);
}

void PlayerMaker::MakeAnotherPlayer() {
  if (!MainSceneMgr::_StageData || _LeaguePlayerList.List.empty()) return;
  const MyLeagueMode mode = MainSceneMgr::_StageData->_LeagueMode;
  std::shared_ptr<ServerPlayer> mirror;
  if (CustomData::_ClonePVP) {
    const QVUserData* record = UserMgr::Singleton ? &UserMgr::Singleton->_QVUserData : nullptr;
    // Index 1 below is the second character, hence the need for two. If the mirror can't be made,
    // it stays null and the bots are used.
    if (record && record->_CharList.size() >= 2) {
      mirror = MyUtil::GetServerPlayerWithCharDataIndex(1);
      if (mirror) mirror->Nick = MyUtil::GetLocalizeTextWithKey("League_Mirror_Nick");
    } else {
      engine::Log::Warning("PlayerMaker: the mirror needs a second character; the bots fight instead");
    }
  }
  // With a mirror the index is ignored, so each opponent is a copy of the same character. Cloning
  // keeps the stored profiles apart from the fighters.
  auto opponent = [&](std::size_t index, MyCharType type) {
    const std::shared_ptr<ServerPlayer> bot =
        mirror ? mirror->Clone() : _LeaguePlayerList.List[index]->Clone();
    return MakeFighter(*bot, type, false);
  };
  const std::size_t bots = _LeaguePlayerList.List.size();
  switch (mode) {
    case MyLeagueMode::OneVsOne: {
      if (Player* unit = opponent(static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(bots))),
                                  MyCharType::Monster))
        unit->_JustSprite = false;
      break;
    }
    case MyLeagueMode::TwoVsTwo:
      // Shuffling and then taking neighbours gives different list entries, where separate random
      // draws could pick one twice. Entry 0 becomes the partner, entries 1 and 2 the opponents.
      SimpleScript::ShuffleList(_LeaguePlayerList.List);
      MakeMyTeamPlayer(1);
      for (std::size_t i = 1; i <= 2 && i < bots; ++i) opponent(i, MyCharType::Monster);
      break;
    case MyLeagueMode::FreeForAll:
      SimpleScript::ShuffleList(_LeaguePlayerList.List);
      for (std::size_t i = 0; i < 3 && i < bots; ++i) opponent(i, MyCharType::FreeForAll);
      break;
  }
}

engine::Routine PlayerMaker::ShowLeagueCountDown() {
  // The loading screen stays for 3 seconds, then the count is shown for another 3 before anyone is
  // released, 6 seconds in all.
  co_await engine::WaitSeconds(kCountDelay);
  if (MainUIMgr::Singleton) MainUIMgr::Singleton->HideLeagueLoading();
  if (MainSceneMgr* director = MainSceneMgr::Singleton())
    director->StartRoutine("SetLateTime", director->SetLateTime(MainSceneMgr::kLeagueSeconds));
  SimpleScript::MakeObjectWithParent(LeagueCount::kPath, MyUtil::GetMainUI());
  co_await engine::WaitSeconds(kCountDelay);
  // Looked up again because the director may have gone during the wait.
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (!director) co_return;
  for (const auto& fighter : director->_PlayerList)
    if (Player* unit = fighter.Get()) {
      unit->SetGo(true);
      unit->SetFreeze(false);
    }
  SimpleScript::ShuffleList(director->_PlayerList);
  // The loop below suspends between fighters, and a change to _PlayerList meanwhile could
  // invalidate its iterators, so it walks a copy.
  const std::vector<engine::Ref<Player>> order = director->_PlayerList;
  for (const auto& fighter : order) {
    // The waits add up: with four fighters the last one's attacks are freed between 0.04 and 2
    // seconds after the release. A fighter destroyed meanwhile reads as null and is skipped.
    co_await engine::WaitSeconds(engine::Random::Range(0.01f, 0.5f));
    if (Player* unit = fighter.Get()) unit->_AtkStop = false;
  }
}

void PlayerMaker::RegisterTemplates() { LeagueCount::RegisterTemplates(); }

}  // namespace qv
