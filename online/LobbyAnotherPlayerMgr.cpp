/*
 * Fills the town with other players' heroes and publishes the user's own. Start launches
 * GetPlayerData, which asks the server for records, lets ChoosePlayers sift them and has
 * MakeAnotherChar build a walking, talking figure for each, with a button that follows it. From
 * the second Start after a static reset it also launches SetPlayerData, which sends the current
 * hero's profile. Both routines pause on the way, so they fetch the user again after the pause.
 * Random choices here draw from the town's own generator.
 */
#include "online/LobbyAnotherPlayerMgr.h"

#include <charconv>
#include <string>
#include <utility>

#include "battle/MyCharType.h"
#include "battle/Player.h"
#include "core/MyUtil.h"
#include "core/QVUserData.h"
#include "core/ScreenCheck.h"
#include "core/SetWorldPostionToUIScreenScript.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/net/Http.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/platform/Device.h"
#include "engine/random/RandomGenerator.h"
#include "engine/scene/StaticReset.h"
#include "online/LobbyCharAutoMove.h"
#include "online/LobbyMainUI.h"
#include "online/TouchAnotherChar.h"
#include "shops/CharData.h"
#include "stages/AutoTalk.h"
#include "stages/TalkType.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr std::string_view kWho = "LobbyAnotherPlayerMgr";
constexpr std::string_view kAdmin = "admin";

const bool kResetRegistered = engine::StaticReset::Register([] { LobbyAnotherPlayerMgr::_Check = false; });

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// Every draw of the town's other players comes from the town's own source: a reply arrives
// at no fixed frame, so the shared source would shift the game's draws by it.
engine::RandomGenerator& Draws() { return LobbyCharAutoMove::TownRandom(); }

// n swaps of two independently drawn positions, as the game shuffles.
template <class T>
void Shuffle(std::vector<T>& items) {
  const int n = static_cast<int>(items.size());
  // Each of the n rounds takes two draws, whose upper bound is exclusive; an empty list takes
  // none.
  for (int i = 0; i < n; ++i) {
    const int a = Draws().Range(0, n);
    const int b = Draws().Range(0, n);
    std::swap(items[static_cast<std::size_t>(a)], items[static_cast<std::size_t>(b)]);
  }
}

// A record still waiting for its first hero has no profile to publish.
bool HasCurrentHero(const QVUserData& record) {
  return record._CurrentCharIndex >= 0 &&
         static_cast<std::size_t>(record._CurrentCharIndex) < record._CharList.size();
}

// to_chars writes the shortest form that reads back to the same value, with a point whatever the
// locale, such as 12.5, so the server gets one format from every device.
std::string Decimal(float value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : "0";
}

}  // namespace

void LobbyAnotherPlayerMgr::Start() {
  (void)kResetRegistered;
  StartRoutine("GetPlayerData", GetPlayerData());
  // _Check outlives this object, so the first Start only raises it, and later ones publish the
  // profile.
  if (_Check) {
    SetPlayerDataToServer();
  } else {
    _Check = true;
  }
}

void LobbyAnotherPlayerMgr::SetPlayerDataToServer() { StartRoutine("SetPlayerData", SetPlayerData()); }

// Picks up to kCount players from the reply. Records are separated by @, and the packed player is
// the part after a record's first $, up to the next $ or the record's end: 7$abc$9 and 7$abc both
// give abc. Records that are malformed, do not unpack or are the user's own are skipped, so fewer
// players, or none, can come back.
std::vector<std::shared_ptr<ServerPlayer>> LobbyAnotherPlayerMgr::ChoosePlayers(std::string_view body,
                                                                                bool filtered, float myPoint,
                                                                                std::string_view ownId) {
  std::vector<std::shared_ptr<ServerPlayer>> chosen;
  body = Trimmed(body);
  if (body.empty()) return chosen;
  std::vector<std::string_view> records;
  // The views point into the reply's text without copying it, and the limit bounds the work
  // however long the reply is.
  while (records.size() < kMaxRecords) {
    const std::size_t at = body.find('@');
    records.push_back(body.substr(0, at));
    if (at == std::string_view::npos) break;
    body.remove_prefix(at + 1);
    if (records.size() == kMaxRecords)
      engine::Log::Warning(std::string(kWho) + ": the reply holds more than " + std::to_string(kMaxRecords) +
                           " records; the rest are not read");
  }
  // Shuffled before the pick, so that the places do not always go to the records at the front of
  // the reply.
  Shuffle(records);
  for (std::string_view record : records) {
    if (chosen.size() >= static_cast<std::size_t>(kCount)) break;
    const std::size_t dollar = record.find('$');
    if (dollar == std::string_view::npos) continue;
    std::string_view packed = record.substr(dollar + 1);
    packed = Trimmed(packed.substr(0, packed.find('$')));
    if (packed.empty()) continue;
    std::shared_ptr<ServerPlayer> player = MyUtil::UnpackServerPlayer(packed, kWho);
    if (!player || player->_UniqueID == ownId) continue;
    // With filtering and 100 points of the user's own, a player with 60 is taken outright, while
    // one with 50 or 40 needs an even draw. The draw comes last, so it is spent only on players
    // who fail the points test.
    const bool accepted = !filtered || MyUtil::GetUniquePointWithServerPlayer(*player) > 0.5f * myPoint ||
                          Draws().Range(0, 2) == 0;
    if (accepted) chosen.push_back(std::move(player));
  }
  return chosen;
}

engine::Routine LobbyAnotherPlayerMgr::GetPlayerData() {
  // Range leaves out its upper bound, so about four visits in five are filtered; the others ask
  // the second address and take players whatever their points.
  const bool filtered = Draws().Range(0, 5) != 0;
  engine::HttpRequest reply =
      engine::Http::PostForm(filtered ? kGetPath : kGetUniquePointPath,
                             {{"countryCode", MyUtil::GetCountryCode()}, {"count", std::to_string(kCount)}});
  co_await reply;
  const UserMgr* owner = UserMgr::Singleton.Get();
  // Without a current hero the user's points count as 0, and then a player with more than 0 passes
  // the filter outright.
  const float myPoint =
      owner != nullptr && HasCurrentHero(owner->_QVUserData) ? MyUtil::GetCurrentCharDataUniquePoint() : 0.0f;
  // No players this visit; the request has logged why.
  if (reply.isError()) co_return;
  const std::string ownId = owner != nullptr ? owner->_QVUserData._UniqueId : std::string();
  for (std::shared_ptr<ServerPlayer>& player : ChoosePlayers(reply.text(), filtered, myPoint, ownId))
    MakeAnotherChar(std::move(player));
}

// Returns null when no figure can be made; once the figure stands it is returned even if its
// button cannot be made.
engine::GameObject* LobbyAnotherPlayerMgr::MakeAnotherChar(std::shared_ptr<ServerPlayer> player) {
  if (!player) return nullptr;
  // The skin code comes from another player: only a figure the game has is made.
  const std::string model = std::string(kFigurePrefix) + player->SkinCode;
  if (player->SkinCode.empty() || !engine::Resources::Exists(model)) {
    engine::Log::Warning(std::string(kWho) + ": no figure \"" + model + "\"; the player is not shown");
    return nullptr;
  }
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(model, &_gameObject());
  if (made == nullptr) return nullptr;
  if (Draws().Range(0, 100) < 50) made->GetTransform().SetLocalScale({-1, 1, 1});
  AutoTalk& talk = made->AddComponent<AutoTalk>();
  talk.SetType(TalkType::Player);
  talk.SetCustomText(player->_LobbyComment);
  talk.UseDraws(Draws());
  if (Player* unit = made->GetComponent<Player>()) {
    unit->SetJustSprite();
    auto data = std::make_shared<CharData>();
    data->_PassiveData = player->Passive;
    unit->SetCharDataWithCharType(data, MyCharType::Player);
  }
  made->GetTransform().SetLocalEulerAngles({-90, 0, 0});
  if (Player* unit = made->GetComponent<Player>()) {
    // An empty entry or a code the item table lacks is passed over, and the rest of the equipment
    // is still put on.
    for (const auto& item : player->EquipItemData)
      if (item && !item->ItemCode.empty() && TableRegistry::_Item_DB &&
          TableRegistry::_Item_DB->FindRow(item->ItemCode) != nullptr)
        unit->SetCustomEquipment(item->ItemCode);
    unit->_AtkStop = true;
  }
  made->AddComponent<LobbyCharAutoMove>().SetPosListWithMoveTime(_PosList, kMoveTime);

  if (!ScreenCheck::TemplateReady(TouchAnotherChar::kPath, kWho)) return made;
  engine::GameObject* button =
      SimpleScript::MakeObjectWithParent(TouchAnotherChar::kPath, LobbyMainUI::EffectsOrMainUI());
  if (button == nullptr) return made;
  if (auto* follower = button->GetComponent<SetWorldPostionToUIScreenScript>()) follower->SetTarget(*made);
  // Handed over last, because the move empties player and the steps above still read it.
  if (auto* name = button->GetComponent<TouchAnotherChar>()) name->SetServerPlayer(std::move(player));
  return made;
}

// A nick that merely contains admin, such as admin7, is enough for nothing to be sent.
engine::Routine LobbyAnotherPlayerMgr::SetPlayerData() {
  const UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) co_return;
  // The developers' own accounts stay out of the town (the test is case-sensitive).
  if (owner->_QVUserData._Nick.find(kAdmin) != std::string::npos) co_return;
  co_await engine::WaitSeconds(1.0f);
  owner = UserMgr::Singleton.Get();
  if (owner == nullptr) co_return;
  const QVUserData& record = owner->_QVUserData;
  if (!HasCurrentHero(record)) co_return;
  const std::shared_ptr<ServerPlayer> me = MyUtil::GetCurrentMyServerPlayer();
  if (!me) co_return;
  // The form is filled before the wait below, so record is not read again once the routine has
  // paused.
  engine::HttpRequest reply =
      engine::Http::PostForm(kSetPath, {{"countryCode", MyUtil::GetCountryCode()},
                                        {"nick", record._Nick},
                                        {"playTime", record._PlayTime},
                                        {"uniqueID", record._UniqueId},
                                        {"uniquePoint", Decimal(MyUtil::GetCurrentCharDataUniquePoint())},
                                        {"playerData", MyUtil::PackServerPlayer(*me)},
                                        {"ver", engine::Device::AppVersion()},
                                        {"cash", std::to_string(record._Cash)}});
  // The reply is not read.
  co_await reply;
}

}  // namespace qv
