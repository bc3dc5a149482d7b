/*
 * Builds the farm map from its layout file and runs a visit to it. BuildFarm makes the ground,
 * exit, NPC, delivery box and fields and puts MyFarmMgr on the root; Awake gathers the fields and
 * listens for the app going to the background, and Start brings in the player, the bubble, the
 * labels and the music. The two stages are joined by child names: Start looks up "FarmNPC",
 * "DeliveryBox" and "InfoPos" as BuildFarm wrote them, and a name changed on one side leaves its
 * label without a target. RegisterTemplates has to run before the map is asked for.
 */
#include "meta/MyFarmMgr.h"

#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "battle/MapBuilder.h"
#include "battle/MapData.h"
#include "battle/MyCharType.h"
#include "battle/Player.h"
#include "combat/AutoTargetPosition.h"
#include "core/FIFO.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SetWorldPostionToUIScreenScript.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Device.h"
#include "engine/random/Random.h"
#include "engine/render/MapSymbol.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "meta/FarmMapData.h"
#include "meta/FarmObj.h"
#include "meta/FarmPotal.h"
#include "meta/MyFarmNPC.h"
#include "shops/CharData.h"
#include "stages/TalkUI.h"

namespace qv {

namespace {

constexpr const char* kLightPath = "Map/MyFarmLight_01";
constexpr const char* kBoardPath = "Map/MyFarm_Info_01";
constexpr const char* kDeliveryPath = "UI/MainScene/FarmDeliveryUI";
constexpr float kReach = 1.5f;
constexpr float kExitRadius = 1.0f;
constexpr int kLevelLooks = 3;

engine::GameObject& Thing(engine::GameObject& parent, std::string name, engine::Vector3 at,
                          const std::string& sprite, char glyph, int priority) {
  engine::GameObject& object = engine::GameObject::Create(std::move(name), &parent);
  object.GetTransform().SetLocalPosition(at);
  object.AddComponent<engine::SpriteRenderer>().SetSprite(sprite);
  object.AddComponent<engine::MapSymbol>(glyph, engine::MapSymbol::Kind::Other, priority);
  return object;
}

// Builds a look for each farm level, with its own plants, under "Farm" and the bare ground beside
// it as "NoFarm", so the two can be switched apart. A plants value of 0 or less gives looks
// without plants.
void Field(engine::GameObject& parent, std::size_t index, engine::Vector3 at, int plants) {
  engine::GameObject& root = engine::GameObject::Create("Field_" + std::to_string(index), &parent);
  root.GetTransform().SetLocalPosition(at);
  FarmObj& field = root.AddComponent<FarmObj>();
  engine::GameObject& grown = engine::GameObject::Create("Farm", &root);
  for (int lv = 1; lv <= kLevelLooks; ++lv) {
    engine::GameObject& look =
        Thing(grown, "Lv" + std::to_string(lv), {}, "Farm_Field_Lv" + std::to_string(lv), '#', 1);
    MyFarmObjData data;
    data._LevelObj = &look;
    // Plants stand half a unit apart from x -0.75: four of them land at -0.75, -0.25, 0.25 and
    // 0.75, centred on the field, while another number sits off centre.
    for (int p = 0; p < plants; ++p)
      data._PlantObj.emplace_back(&Thing(look, "Plant_" + std::to_string(p),
                                         {0.5f * static_cast<float>(p) - 0.75f, 0.0f, 0.0f}, "Farm_Plant_01",
                                         '"', 2));
    field._MyFarmObjData.push_back(std::move(data));
  }
  field._FarmObj = &grown;
  field._NoFarmObj = &Thing(root, "NoFarm", {}, "Farm_Field_None", '.', 1);
  // Comes last, once the field has both its parts, so a new field starts out empty.
  field.ShowNoFarm();
}

engine::GameObject* BuildFarm() {
  std::string error;
  std::optional<FarmMapData> layout =
      FarmMapData::ReadFile(FarmMapData::FilePath(engine::Settings::DataDir(), MyFarmMgr::kName), error);
  // A layout that does not read ends the build before the map root is made, so no half-built farm
  // is left behind; the caller gets null and the log the reason.
  if (!layout) {
    engine::Log::Error(std::string("MyFarmMgr: the farm map does not read: ") + error);
    return nullptr;
  }
  MapData ground;
  ground._Size = layout->_Size;
  ground._BG = layout->_BG;
  engine::GameObject& root = MapBuilder::Build(MyFarmMgr::kName, ground);
  MyFarmMgr& farm = root.AddComponent<MyFarmMgr>();

  // Start point and exit share one position, so the player comes in where the way out stands;
  // MakeChar reads it through _StartPotal.
  engine::GameObject& start = engine::GameObject::Create("StartPotal", &root);
  start.GetTransform().SetLocalPosition(layout->_Exit);
  farm._StartPotal = &start.GetTransform();
  engine::GameObject& exit = engine::GameObject::Create("FarmPotal", &root);
  exit.GetTransform().SetLocalPosition(layout->_Exit);
  engine::SphereCollider& door = exit.AddComponent<engine::SphereCollider>();
  door.SetRadius(kExitRadius);
  door.SetIsTrigger(true);
  exit.AddComponent<engine::MapSymbol>(MapBuilder::kPortalGlyphA, engine::MapSymbol::Kind::Portal);
  engine::GameObject& glow = engine::GameObject::Create("Effect", &exit);
  glow.AddComponent<engine::ParticleSystem>();
  exit.AddComponent<FarmPotal>()._Effect = &glow;

  engine::GameObject& npc = Thing(root, "FarmNPC", layout->_Npc, "Farm_NPC_01", 'F', 8);
  // The talk range is a child of its own, so it moves with the NPC while its trigger of radius 1.5
  // stays apart from the visible object.
  engine::GameObject& reach = engine::GameObject::Create("TalkTrigger", &npc);
  engine::SphereCollider& talk = reach.AddComponent<engine::SphereCollider>();
  talk.SetRadius(kReach);
  talk.SetIsTrigger(true);
  reach.AddComponent<MyFarmNPC>();
  engine::GameObject& talkAt = engine::GameObject::Create("NPCTalkPos", &npc);
  talkAt.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.2f});
  farm._NPCTalkPos = &talkAt.GetTransform();
  Thing(root, "DeliveryBox", layout->_DeliveryBox, "Farm_DeliveryBox_01", 'D', 6);
  engine::GameObject::Create("InfoPos", &root).GetTransform().SetLocalPosition(layout->_InfoPos);
  engine::GameObject::Create("TalkPos", &root).GetTransform().SetLocalPosition(layout->_TalkPos);
  engine::GameObject& fields = engine::GameObject::Create("Fields", &root);
  for (std::size_t i = 0; i < layout->_Fields.size(); ++i)
    Field(fields, i, layout->_Fields[i], layout->_PlantsPerField);
  return &root;
}

// Takes a pointer to the wanted MainUIMgr member, so callers can name a layer without first
// checking that a HUD exists; null comes back when there is none.
engine::GameObject* HudLayer(engine::Ref<engine::GameObject> MainUIMgr::*layer) {
  MainUIMgr* hud = MainUIMgr::Singleton.Get();
  return hud ? (hud->*layer).Get() : nullptr;
}

}  // namespace

void MyFarmMgr::Awake() {
  for (FarmObj* field : _gameObject().GetComponentsInChildren<FarmObj>(true)) _FarmObj.emplace_back(field);
  // The player may move during the fade.
  if (engine::GameObject* fade = SimpleScript::MakeObjectWithParent(FIFO::kPath, MyUtil::GetMainUI()))
    if (auto* fifo = fade->GetComponent<FIFO>()) fifo->SetScreenTouch();
  engine::Device::GoingToBackground().Add(this, &MyFarmMgr::OnBackground);
  subscribed_ = true;
}

void MyFarmMgr::OnDestroy() {
  // The device event outlasts the farm, so the handler must be taken off before this object is
  // gone; the flag limits that to a manager whose Awake added it.
  if (subscribed_) engine::Device::GoingToBackground().Remove(this, &MyFarmMgr::OnBackground);
  subscribed_ = false;
}

void MyFarmMgr::OnBackground() {
  engine::Log::Info("Bye");
  // Quitting from the background must not lose what the run changed.
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
  engine::Device::Quit();
}

void MyFarmMgr::Start() {
  SimpleScript::MakeObjectWithParent(kLightPath, MyUtil::GetMainUI());
  // Must come before the HUD line below, which runs from the NPC to _MyChar, set in MakeChar.
  MakeChar();
  _TalkUI = SimpleScript::MakeObjectWithParent(TalkUI::kPath, HudLayer(&MainUIMgr::_EffectUI));
  if (engine::GameObject* bubble = _TalkUI.Get())
    if (auto* follow = bubble->GetComponent<SetWorldPostionToUIScreenScript>(); follow && _NPCTalkPos)
      follow->SetTarget(_NPCTalkPos->GetGameObject());
  StartRoutine("NpcTalk", NpcTalk());
  MainUIMgr* hud = MainUIMgr::Singleton.Get();
  if (hud) hud->ShowStageName(kName);
  Tag("FarmNPC", "Farm_Npc_01");
  Tag("DeliveryBox", "Farm_Npc_02");
  _BoxInfoUI = SimpleScript::MakeObjectWithParent(kDeliveryPath, MyUtil::GetMainUI());
  if (engine::GameObject* panel = _BoxInfoUI.Get())
    if (auto* follow = panel->GetComponent<SetWorldPostionToUIScreenScript>())
      if (engine::Transform* box = _transform().Find("DeliveryBox")) follow->SetTarget(box->GetGameObject());
  if (engine::GameObject* board =
          SimpleScript::MakeObjectWithParent(kBoardPath, HudLayer(&MainUIMgr::_WorldUI)))
    if (auto* follow = board->GetComponent<AutoTargetPosition>())
      if (engine::Transform* at = _transform().Find("InfoPos")) follow->SetTarget(*at);
  if (hud) {
    hud->SetAutoPlayMode(false);
    MainSceneMgr* director = MainSceneMgr::Singleton();
    engine::Transform* npc = _transform().Find("FarmNPC");
    if (npc && director && director->_MyChar) hud->ShowLine(*npc, *director->_MyChar);
  }
  if (MyAudioMgr::instance) {
    MyAudioMgr::instance->PlayMusic("BlackSmith_01");
    MyAudioMgr::instance->PlaySound("Potal_01");
  }
}

// Puts the gathered fields back on their bare look; a reference that has gone null is skipped.
void MyFarmMgr::ShowFarmObj() {
  for (const auto& field : _FarmObj)
    if (FarmObj* f = field.Get()) f->ShowNoFarm();
}

// Fills the director's _MyChar and player list for the farm. Without a director, a current
// character or a Player on the made object it stops early, and the farm goes on without a player
// unit.
void MyFarmMgr::MakeChar() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  std::shared_ptr<CharData> character = MyUtil::GetCurrentCharData();
  if (!director || !character) {
    engine::Log::Error("MyFarmMgr: no battle director or current character for the farm");
    return;
  }
  // Only x and z of the start point are used below, with y set to 0; without a start point the
  // default vector stands in.
  const engine::Vector3 at = _StartPotal ? _StartPotal->Position() : engine::Vector3{};
  engine::GameObject* object =
      SimpleScript::MakeObjectWithParent("Character/MyChar/" + character->GetCharCode(), {at.x, 0.0f, at.z});
  Player* unit = object ? object->GetComponent<Player>() : nullptr;
  if (!unit) return;
  director->_MyChar = &object->GetTransform();
  unit->_JustSprite = false;
  unit->SetCharDataWithCharType(character, MyCharType::Player);
  director->BindNewUnit(*unit);
  unit->SetRandomBodyAngle();
  unit->SetAI();
  // Switched off after SetAI, so that the child ends up inactive whatever SetAI did to it.
  if (engine::Transform* ai = object->GetTransform().Find("AI")) ai->GetGameObject().SetActive(false);
  unit->_AtkStop = true;
  director->_PlayerList.emplace_back(unit);
}

// Both name labels come from one shared template, whose text sits at "Name/Label"; a missing
// follower or text is passed over and the other is still set.
void MyFarmMgr::Tag(const char* child, const char* nameKey) {
  engine::Transform* target = _transform().Find(child);
  engine::GameObject* label =
      SimpleScript::MakeObjectWithParent("UI/Char_Info_Pet", HudLayer(&MainUIMgr::_WorldUI));
  if (!target || !label) return;
  if (auto* follow = label->GetComponent<AutoTargetPosition>()) follow->SetTarget(*target);
  if (engine::Transform* text = label->GetTransform().Find("Name/Label"))
    if (auto* name = text->GetGameObject().GetComponent<engine::Label>())
      name->SetText(MyUtil::GetLocalizeTextWithKey(nameKey));
}

// Loops for as long as the routine is kept running, picking a line afresh each round, so the same
// one can come twice in a row. The bubble is fetched again each time because it may be gone after
// a wait.
engine::Routine MyFarmMgr::NpcTalk() {
  for (;;) {
    const int line = engine::Random::RangeInclusive(1, kTalkLines);
    const std::string key = std::string("MyFarm_Talk_") + (line < 10 ? "0" : "") + std::to_string(line);
    if (engine::GameObject* bubble = _TalkUI.Get())
      if (auto* talk = bubble->GetComponent<TalkUI>()) talk->SetText(MyUtil::GetLocalizeTextWithKey(key));
    // This wait hands control back between lines; without it the loop would never let the frame
    // end.
    co_await engine::WaitSeconds(engine::Random::Range(4.0f, 8.0f));
  }
}

void MyFarmMgr::RegisterTemplates() {
  // The map is a template like the rest, but its builder reads a file and can return null, unlike
  // the three below.
  engine::Resources::Register(kMapPath, BuildFarm);
  engine::Resources::Register(kLightPath, [] {
    engine::GameObject& root = engine::GameObject::Create("MyFarmLight_01");
    TemplateParts::Picture(root, "Light", "MyFarm_Light_01", 5, {960, 720},
                           engine::Color(1.0f, 0.95f, 0.8f, 0.15f));
    return &root;
  });
  engine::Resources::Register(kBoardPath, [] {
    engine::GameObject& root = engine::GameObject::Create("MyFarm_Info_01");
    root.AddComponent<AutoTargetPosition>();
    TemplateParts::Picture(root, "Board", "MyFarm_Board_01", 18, {200, 90});
    TemplateParts::Text(root, "Label", MyUtil::GetLocalizeTextWithKey("Farm_Board_01"), 19, {}, {180, 30});
    return &root;
  });
  engine::Resources::Register(kDeliveryPath, [] {
    engine::GameObject& root = engine::GameObject::Create("FarmDeliveryUI");
    // The delivery panel hangs under the main UI rather than the HUD's world layer, and Start
    // looks for this follower on it instead of AutoTargetPosition.
    root.AddComponent<SetWorldPostionToUIScreenScript>();
    TemplateParts::Picture(root, "BG", "Farm_Delivery_BG", 18, {180, 60});
    TemplateParts::Text(root, "Label", MyUtil::GetLocalizeTextWithKey("Farm_Delivery_01"), 19, {0, 0},
                        {170, 30});
    return &root;
  });
}

}  // namespace qv
