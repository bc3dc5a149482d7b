#include "online/LobbyScene.h"

#include "battle/MakeFreePetBtn.h"
#include "battle/PetMgr.h"
#include "combat/CheckEquipmentBuff.h"

#include "core/CustomData.h"
#include "core/ETCMenuUI.h"
#include "core/FirstCharData.h"
#include "core/MainBtn.h"
#include "core/MyPostEffect.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/codec/Json.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/random/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiRoot.h"
#include "items/CheckMakeItem.h"
#include "meta/AchievementIcon.h"
#include "meta/AchievementUI.h"
#include "meta/MessageIcon.h"
#include "meta/QuestIcon.h"
#include "meta/QuestUI.h"
#include "meta/TutorialScript.h"
#include "online/AnotherPlayerUI.h"
#include "online/CheckUserBtnScript.h"
#include "online/LobbyAnotherPlayerMgr.h"
#include "online/LobbyBtn.h"
#include "online/LobbyCharAutoMove.h"
#include "online/LobbyCharMgr.h"
#include "online/LobbyMainUI.h"
#include "online/LobbyPeopleMgr.h"
#include "online/TouchAnotherChar.h"
#include "shops/InfoPackageShopUI.h"
#include "stages/AutoTalk.h"
#include "stages/DeliveryAlert.h"
#include "stages/DeliveryTimerMgr.h"
#include "stages/LockBtn.h"
#include "stages/LockType.h"

namespace qv {

namespace {

constexpr int kScreensDepth = 100;
constexpr int kEffectsDepth = 200;
constexpr int kDoveFlocks = 3;

// The new game's start values; the component keeps its defaults when the file does not read.
void LoadStartValues(FirstCharData& first) {
  const std::filesystem::path file = engine::Settings::DataDir() / FirstCharData::kStartValuesFile;
  std::string error;
  if (!first.ReadStartValues(file, error)) {
    engine::Log::Error("Lobby: the new game's start values in " + file.string() + " do not read (" + error +
                       "); a new game starts with none");
  }
}

// The town's walkers: the largest crowd and the waypoints of the own hero and of the crowd.
struct TownValues {
  std::int32_t maxPeople = 0;
  std::vector<engine::Vector2> heroPoints;
  std::vector<engine::Vector2> peoplePoints;
  std::vector<engine::Vector2> anotherPoints;
};

bool ReadPoints(const engine::OrderedJson& json, const char* key, std::vector<engine::Vector2>& into,
                std::string& error) {
  auto found = json.find(key);
  if (found == json.end() || !found->is_array()) {
    error = std::string(key) + " is not a list of points";
    return false;
  }
  for (const auto& point : *found) {
    if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number()) {
      error = std::string(key) + " holds a point that is not [x, y]";
      return false;
    }
    into.push_back({point[0].get<float>(), point[1].get<float>()});
  }
  return true;
}

// A town without its values has nobody walking in it (logged).
TownValues LoadTownValues() {
  const std::filesystem::path file = engine::Settings::DataDir() / FirstCharData::kStartValuesFile;
  TownValues town;
  std::string error;
  std::optional<engine::OrderedJson> json = engine::Json::ParseFile(file, error);
  if (json && json->is_object()) {
    auto max = json->find("_MaxPeopleCount");
    if (max == json->end() || !max->is_number_integer() || *max < 0 || *max > 1000) {
      error = "_MaxPeopleCount is not a count from 0 to 1000";
    } else if (ReadPoints(*json, "_CharPosList", town.heroPoints, error) &&
               ReadPoints(*json, "_PeoplePosList", town.peoplePoints, error) &&
               ReadPoints(*json, "_AnotherPlayerPosList", town.anotherPoints, error)) {
      town.maxPeople = max->get<std::int32_t>();
      return town;
    }
  }
  engine::Log::Warning("Lobby: the town's walkers in " + file.string() + " do not read (" + error +
                       "); nobody walks the town");
  return {};
}

std::vector<engine::Ref<engine::Transform>> Waypoints(engine::GameObject& parent,
                                                      const std::vector<engine::Vector2>& points) {
  std::vector<engine::Ref<engine::Transform>> list;
  for (std::size_t i = 0; i < points.size(); ++i) {
    engine::GameObject& point = engine::GameObject::Create("Pos_" + std::to_string(i + 1), &parent);
    point.GetTransform().SetLocalPosition({points[i].x, points[i].y, 0});
    list.emplace_back(&point.GetTransform());
  }
  return list;
}

void TownWalkers() {
  const TownValues town = LoadTownValues();
  // Each visit's town follows from the shared source once, so a run replays the same way.
  LobbyCharAutoMove::TownRandom().Seed(static_cast<std::uint32_t>(engine::Random::Range(0, 1 << 30)));
  engine::GameObject& hero = engine::GameObject::Create(LobbyCharMgr::kObjectName);
  engine::GameObject& heroPoints = engine::GameObject::Create("PosList", &hero);
  hero.AddComponent<LobbyCharMgr>()._PosList = Waypoints(heroPoints, town.heroPoints);
  engine::GameObject& people = engine::GameObject::Create("PeopleMgr");
  engine::GameObject& peoplePoints = engine::GameObject::Create("PosList", &people);
  auto& crowd = people.AddComponent<LobbyPeopleMgr>();
  crowd._MaxPeopleCount = town.maxPeople;
  crowd._PosList = Waypoints(peoplePoints, town.peoplePoints);
  // The other players fetched from the game server, with their own waypoints.
  engine::GameObject& others = engine::GameObject::Create(std::string(LobbyAnotherPlayerMgr::kObjectName));
  engine::GameObject& otherPoints = engine::GameObject::Create("PosList", &others);
  others.AddComponent<LobbyAnotherPlayerMgr>()._PosList = Waypoints(otherPoints, town.anotherPoints);
}

// The toggle of the name buttons over other players, with its hint while they are hidden.
void CheckUserButton(engine::GameObject& ui) {
  engine::Button& toggle =
      TemplateParts::CaptionButton(ui, "CheckUserBtn", "Lobby_CheckUser_01", 2, {-420, 70});
  auto& script = toggle.GetGameObject().AddComponent<CheckUserBtnScript>();
  toggle.onClick.Add(&script, &CheckUserBtnScript::TouchBtn);
  engine::GameObject& hint =
      TemplateParts::Text(ui, "CheckUserEffect", MyUtil::GetLocalizeTextWithKey("Lobby_CheckUser_Hint_01"), 2,
                          {-420, 25}, {200, 30})
          .GetGameObject();
  script._Effect = &hint;
}

// Built by the community screens; the lobby only places them.
constexpr std::string_view kChatPanelPath = "UI/Lobby/ChatUI";
constexpr std::string_view kFreeBoardButtonPath = "UI/Lobby/FreeBoardBtn";

engine::GameObject& Layer(engine::GameObject& parent, std::string name, int depth) {
  engine::GameObject& layer = engine::GameObject::Create(std::move(name), &parent);
  layer.AddComponent<engine::Panel>().SetDepth(depth);
  return layer;
}

// The menu bar: mailbox, inventory, blacksmith, settings, hero and shop.
MainBtn& MenuBar(engine::GameObject& ui) {
  MainBtn& bar = TemplateParts::MenuBar(ui, {-375, -320});
  MessageIcon::AddTo(
      TemplateParts::MenuButton(bar, "MailBtn", "Lobby_Mail_01", &MainBtn::ShowMyMessageUI).GetGameObject());
  CheckEquipmentBuff::AddTo(
      TemplateParts::MenuButton(bar, "InventoryBtn", "Lobby_Inventory_01", &MainBtn::ShowMyInventory)
          .GetGameObject());
  CheckMakeItem::AddTo(
      TemplateParts::MenuButton(bar, "BlackSmithBtn", "Lobby_BlackSmith_01", &MainBtn::TouchBlackSmithBtn)
          .GetGameObject());
  TemplateParts::MenuScreenButton(bar, "SettingsBtn", "Lobby_Settings_01", std::string(ETCMenuUI::kPath));
  TemplateParts::MenuScreenButton(bar, "MyCharBtn", "Lobby_MyChar_01", "UI/Lobby/MyCharUI/MyCharUI");
  TemplateParts::MenuScreenButton(bar, "ShopBtn", "Lobby_Shop_01", "UI/Lobby/Shop/ShopUI");
  return bar;
}

// The daily quest and the achievements, on the left and right above the town.
void ProgressButtons(engine::GameObject& ui, MainBtn& bar) {
  engine::Button& quest = TemplateParts::CaptionButton(ui, "QuestBtn", "Lobby_Quest_01", 2, {-380, 220});
  quest.onClick.Add(&bar, &MainBtn::MakeUI, std::string(QuestUI::kPath));
  QuestIcon::AddTo(quest.GetGameObject());
  engine::Button& achievements =
      TemplateParts::CaptionButton(ui, "AchievementBtn", "Lobby_Achievement_01", 2, {380, 220});
  achievements.onClick.Add(&bar, &MainBtn::MakeUI, std::string(AchievementUI::kPath));
  AchievementIcon::AddTo(achievements.GetGameObject());
}

// The town's buildings; the master's building opens its detail button.
void Buildings(engine::GameObject& ui) {
  engine::GameObject& town = engine::GameObject::Create("Buildings", &ui);
  LobbyBtn& buttons = town.AddComponent<LobbyBtn>();
  const auto add = [&](std::string name, std::string_view caption, engine::Vector2 at,
                       void (LobbyBtn::*press)()) {
    engine::Button& button = TemplateParts::CaptionButton(town, std::move(name), caption, 2, at);
    button.onClick.Add(&buttons, press);
    return &button;
  };
  // The farm opens once the first stages are behind the player.
  LockBtn::AddTo(add("FarmBtn", "Lobby_Farm_01", {-220, 120}, &LobbyBtn::GotoFarm)->GetGameObject(),
                 "Farm_01", LockType::StageCode, "Stage_1_3_1");
  add("SecretShopBtn", "Lobby_SecretShop_01", {0, 120}, &LobbyBtn::GotoSecretShop);
  add("PotalBtn", "Lobby_Potal_01", {220, 120}, &LobbyBtn::ShowPotalUI);
  add("WorldMapBtn", "Lobby_WorldMap_01", {-220, 20}, &LobbyBtn::ShowWorldMapUI);
  add("NoticeBtn", "Lobby_Notice_01", {220, 20}, &LobbyBtn::ShowNoticeUI);
  engine::Button& master = TemplateParts::CaptionButton(town, "MasterBtn", "Lobby_Master_01", 2, {0, 20});
  master.onClick.Add(&buttons, &LobbyBtn::ShowMasterDetailBoard, &master.GetGameObject());
  // The master chats now and then from his building.
  master.GetGameObject().AddComponent<AutoTalk>().SetType(TalkType::Master);
  // The delivery board is the master's: its badge tells that the board's window is over.
  DeliveryAlert::AddTo(master.GetGameObject());
  engine::Button& detail =
      TemplateParts::CaptionButton(master.GetGameObject(), "DetailBtn", "Lobby_Delivery_01", 4, {0, -80});
  detail.onClick.Add(&buttons, &LobbyBtn::ShowQuestBoard);
  detail.GetGameObject().SetActive(false);
}

}  // namespace

void LobbyScene::Build(engine::Scene&) {
  TemplateParts::MainCamera();

  // The record owner loads the saved record (or keeps a fresh one); the new game fills a fresh
  // one before the lobby's start steps read it.
  engine::GameObject::Create("UserMgr").AddComponent<UserMgr>();
  engine::GameObject::Create(std::string(DeliveryTimerMgr::kObjectName)).AddComponent<DeliveryTimerMgr>();
  LoadStartValues(engine::GameObject::Create("FirstCharData").AddComponent<FirstCharData>());

  engine::GameObject& ui = engine::UiRoot::Create("UI Root").GetGameObject();
  TemplateParts::WalletBar(ui, {0, 330}, 2);
  ProgressButtons(ui, MenuBar(ui));
  Buildings(ui);
  CheckUserButton(ui);
  // The community panels join the town with their screens' templates.
  for (std::string_view path : {kChatPanelPath, kFreeBoardButtonPath})
    if (engine::Resources::Exists(path)) SimpleScript::MakeObjectWithParent(path, &ui);
  // Only a developer build registers the developer object (switches and panel).
  if (engine::Resources::Exists(CustomData::kObjectPath))
    SimpleScript::MakeObjectWithParent(CustomData::kObjectPath, &ui);
  engine::GameObject& screens = Layer(ui, "MainUI", kScreensDepth);
  engine::GameObject& effects = Layer(ui, "EffectUI", kEffectsDepth);
  // Under the screens' layer, where the package pet's display looks for it.
  engine::Button& petInfo =
      TemplateParts::CaptionButton(screens, "FreePetBtn", "FreePet_Btn_01", 2, {-520, -200});
  petInfo.onClick.Add(&petInfo.GetGameObject().AddComponent<MakeFreePetBtn>(), &MakeFreePetBtn::TouchBtn);
  TutorialScript::PlaceSteps(ui, kName);
  SimpleScript::MakeObjectWithParent(InfoPackageShopUI::kPath, &ui);

  engine::GameObject& giftSpot = engine::GameObject::Create("AdGiftBox");
  giftSpot.GetTransform().SetPosition({3, 1, 0});
  engine::GameObject::Create("Anchor", &giftSpot);

  // The pet beside the town square: a still picture, with the free pet's gauge and its button.
  engine::GameObject& pets = engine::GameObject::Create("PetMgr");
  engine::GameObject::Create(PetMgr::kAnchor, &pets).GetTransform().SetPosition({-3, -1, 0});
  pets.AddComponent<PetMgr>();
  TownWalkers();

  // The town's post effect; the player's setting switches it off when the scene is made.
  engine::GameObject::Create("PostEffect").AddComponent<MyPostEffect>();

  engine::GameObject& doves = engine::GameObject::Create("DoveEffect");
  LobbyMainUI& lobby = engine::GameObject::Create("LobbyMainUI").AddComponent<LobbyMainUI>();
  for (int i = 0; i < kDoveFlocks; ++i) {
    engine::GameObject& flock = engine::GameObject::Create("Dove_0" + std::to_string(i + 1), &doves);
    auto& particles = flock.AddComponent<engine::ParticleSystem>();
    particles.SetLoop(true);
    particles.SetPlayOnAwake(true);
    flock.SetActive(false);
    lobby._DoveEffect.emplace_back(&particles);
  }
  lobby._MainUI = &screens;
  lobby._EffectUI = &effects;
  lobby._AdGiftBoxObj = &giftSpot;
}

void LobbyScene::RegisterScene() {
  LobbyMainUI::Register();
  TouchAnotherChar::RegisterTemplates();
  AnotherPlayerUI::RegisterTemplates();
  engine::SceneManager::Register(std::string(kName), Build);
}

}  // namespace qv
