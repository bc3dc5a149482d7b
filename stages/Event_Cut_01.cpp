/*
 * Builds and plays the event in which the player breaks a box and a demon appears. BuildEventMap
 * makes the map and its props, mostly switched off, and hands references to the Event_Cut_01
 * component; Awake then adds the breakable box and the elf. Update polls that box and, once it is
 * gone, starts StartEvent, a timed routine that switches the props on in turn, records the event
 * code in the user's data and loads the next scene. RegisterTemplates ties the map and the flash
 * to their resource paths.
 */
#include "stages/Event_Cut_01.h"

#include "battle/Elf_01.h"
#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "battle/MapBuilder.h"
#include "battle/MapData.h"
#include "battle/Monster.h"
#include "battle/MyFaceState.h"
#include "battle/Player.h"
#include "combat/ShakeCamera.h"
#include "core/AutoDestroy.h"
#include "core/FIFO.h"
#include "core/MyAudioMgr.h"
#include "core/QVUserData.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/random/Random.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/MapSymbol.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Settings.h"
#include "engine/time/Time.h"
#include "shops/CharData.h"
#include "stages/NextMapMgr.h"
#include "stages/StageData.h"

namespace qv {

namespace {

constexpr const char* kBoxMob = "Mob/Box_Boss_01";
constexpr int kBulletTurn = 22;
constexpr float kFlashSeconds = 0.6f;
constexpr int kFlashDepth = 900;

engine::GameObject& Prop(engine::GameObject& parent, std::string name, engine::Vector3 at, const char* sprite,
                         char glyph, int priority) {
  engine::GameObject& prop = engine::GameObject::Create(std::move(name), &parent);
  prop.GetTransform().SetLocalPosition(at);
  prop.AddComponent<engine::SpriteRenderer>().SetSprite(sprite);
  prop.AddComponent<engine::MapSymbol>(glyph, engine::MapSymbol::Kind::Other, priority);
  return prop;
}

engine::GameObject* BuildEventMap() {
  const MapData* map = MapData::Content(Event_Cut_01::kEventCode);
  std::string error;
  std::optional<EventCutData> layout = EventCutData::ReadFile(
      EventCutData::FilePath(engine::Settings::DataDir(), Event_Cut_01::kEventCode), error);
  // Both inputs are checked before anything is created, so a failure leaves no half-built map
  // behind. If both are missing, the log names only the map layout.
  if (!map || !layout) {
    engine::Log::Error(std::string("Event_Cut_01: the event map does not build: ") +
                       (map ? "its props " + error : "no map layout"));
    return nullptr;
  }
  engine::GameObject& root = MapBuilder::Build(Event_Cut_01::kEventCode, *map);
  // Woken by the map's creation: the props below exist by then.
  Event_Cut_01& scene = root.AddComponent<Event_Cut_01>();
  // Awake takes the box and elf positions and the box's HP from this copy, so it has to be set
  // before the component wakes.
  scene._Layout = *layout;
  engine::GameObject& burst = Prop(root, "Box_02", layout->_BurstBox, "Event_Box_01", 'X', 6);
  engine::GameObject& bullets = engine::GameObject::Create("Bullet", &burst);
  // Each bullet is switched off by itself, besides its parent box, so that StartEvent can show the
  // box first and then the bullets one by one.
  for (std::size_t i = 0; i < layout->_Bullets.size(); ++i)
    Prop(bullets, "Bullet_" + std::to_string(i), layout->_Bullets[i], "Event_Bullet_01", '*', 4)
        .SetActive(false);
  burst.SetActive(false);
  engine::GameObject& satan = Prop(root, "Satan", layout->_Satan, "Satan_01", 'S', 8);
  satan.SetActive(false);
  engine::GameObject& satanBullets = engine::GameObject::Create("SatanBullet", &root);
  // These stay switched on under a holder that is off, so turning on the holder shows them all at
  // once.
  for (std::size_t i = 0; i < layout->_SatanBullets.size(); ++i)
    Prop(satanBullets, "Bullet_" + std::to_string(i), layout->_SatanBullets[i], "Satan_Bullet_01", 'o', 5);
  satanBullets.SetActive(false);
  engine::GameObject& spawn = engine::GameObject::Create("SpawnEffect", &root);
  spawn.GetTransform().SetLocalPosition(layout->_SpawnEffect);
  spawn.AddComponent<engine::ParticleSystem>();
  spawn.SetActive(false);
  // Slot 0 is left empty for the breakable box that Awake makes; slot 1 is the box that bursts.
  scene._Box = {engine::Ref<engine::GameObject>(), &burst};
  scene._SatanObj = &satan;
  scene._BulletObj = &satanBullets;
  scene._SpawnEffect = &spawn;
  return &root;
}

}  // namespace

void Event_Cut_01::Awake() {
  engine::GameObject& root = _gameObject();
  // The box to break is a still monster of the map: the player's swings strike it.
  if (engine::GameObject* box = SimpleScript::MakeObjectWithParent(kBoxMob, &root)) {
    box->SetName("Box_01");
    box->GetTransform().SetLocalPosition(_Layout._BreakBox);
    if (auto* unit = box->GetComponent<Monster>()) {
      unit->_Type = MyCharType::Monster;
      CharData& data = *unit->_CharData;
      data._Level = 1;
      // Current and maximum HP get the same number: a breakBoxHP of 30 starts the box at 30 of 30.
      data._HP = _Layout._BreakBoxHP;
      data._PassiveData._MaxHP = _Layout._BreakBoxHP;
      data._PassiveData._ATKSpeed = 1.0f;
      unit->SetGo(false);
      unit->_AtkStop.Set(UnitHolds::Hold, true);
      // A prop, not a fighter: no steering and no boss patterns (it has no monster code).
      for (const char* part : {"AI", "BossAction"})
        if (engine::Transform* t = box->GetTransform().Find(part)) t->GetGameObject().SetActive(false);
    }
    // Makes slot 0 valid when _Box was not filled beforehand. Slot 1 then stays empty, and
    // StartEvent does without the bursting box.
    if (_Box.empty()) _Box.resize(2);
    _Box[0] = box;
  }
  if (engine::GameObject* elf = SimpleScript::MakeObjectWithParent(Elf_01::kPath, &root)) {
    elf->GetTransform().SetLocalPosition(_Layout._Elf);
    _ElfObj = elf;
  }
}

// A box that is missing, inactive or destroyed counts as broken, so the event also starts if Awake
// could not make one. _Check is cleared before the routine starts, so later frames do not start a
// second one.
void Event_Cut_01::Update() {
  if (!_Check) return;
  engine::GameObject* box = _Box.empty() ? nullptr : _Box[0].Get();
  if (box && box->ActiveInHierarchy() && !box->IsDestroyed()) return;
  _Check = false;
  StartRoutine("StartEvent", StartEvent());
}

void Event_Cut_01::Talk(const std::string& key) {
  engine::GameObject* elf = _ElfObj.Get();
  if (auto* talker = elf ? elf->GetComponent<Elf_01>() : nullptr) talker->Talk(key);
}

void Event_Cut_01::Flash() {
  MainUIMgr* hud = MainUIMgr::Singleton.Get();
  SimpleScript::MakeObjectWithParent(kFlashPath, hud ? hud->_EffectUI.Get() : nullptr);
}

// Uses focus_, which StartEvent sets before its first shake.
void Event_Cut_01::Shake(float power) {
  if (ShakeCamera* camera = ShakeCamera::_myShakeCam.Get()) camera->StartShake(power, focus_);
}

engine::Routine Event_Cut_01::StartEvent() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  Player* me = director ? director->GetMyCharPlayer() : nullptr;
  // The raw pointer is used only before the first wait. Later use goes through this Ref and is
  // checked again, since the player may be gone by then.
  engine::Ref<Player> player = me;
  engine::GameObject* burst = _Box.size() > 1 ? _Box[1].Get() : nullptr;
  if (burst) burst->SetActive(true);
  // The routine does not lift these holds again; it ends by loading another scene.
  if (me) {
    me->SetFreeze(true);
    me->_AtkStop = true;
  }
  co_await engine::WaitSeconds(0.5f);

  // Without a bursting box the camera and the shakes use this object's own position.
  focus_ = burst ? burst->GetTransform().Position() : _transform().Position();
  focus_.z += kFocusRise;
  if (engine::GameObject* rig = engine::GameObject::Find("PlayerCam"))
    if (auto* cam = rig->GetComponent<engine::FollowCamera>()) {
      // Following is stopped first so that it does not compete with the move to the focus.
      cam->StopFollow();
      cam->MoveTo(focus_, 2.0f);
    }
  Flash();
  if (MainUIMgr* hud = MainUIMgr::Singleton.Get()) hud->ShowZipjoonUI();
  Talk("Elf_Talk_09");

  std::vector<engine::Ref<engine::GameObject>> bullets;
  if (burst)
    if (engine::Transform* holder = burst->GetTransform().Find("Bullet"))
      for (engine::Transform* child : holder->Children()) bullets.emplace_back(&child->GetGameObject());
  // With 5 bullets half is 2, so the elf speaks at the third one; with a single bullet it speaks
  // at the first. With none the loop is skipped, and this line of talk with it.
  const std::size_t half = bullets.size() / 2;
  for (std::size_t i = 0; i < bullets.size(); ++i) {
    if (engine::GameObject* bullet = bullets[i].Get()) {
      bullet->SetActive(true);
      const engine::Vector3 turn = bullet->GetTransform().LocalEulerAngles();
      // Only y changes, by whole degrees from -22 to 22 with both ends included: a bullet at 90
      // ends up between 68 and 112.
      bullet->GetTransform().SetLocalEulerAngles(
          {turn.x, turn.y + static_cast<float>(engine::Random::RangeInclusive(-kBulletTurn, kBulletTurn)),
           turn.z});
      Shake(4.0f);
    }
    if (i == half) Talk("Elf_Talk_10");
    // The wait also runs for a bullet that is gone, so the length depends on the count alone: 25
    // bullets take about one second.
    co_await engine::WaitSeconds(0.04f);
  }
  co_await engine::WaitSeconds(1.5f);

  if (MainUIMgr* hud = MainUIMgr::Singleton.Get()) hud->ShowZipjoonUI();
  Flash();
  Shake(3.0f);
  if (engine::GameObject* elf = _ElfObj.Get()) {
    engine::Transform& t = elf->GetTransform();
    // The elf is shrunk to nothing rather than switched off, so it stays active for the lines of
    // talk that follow.
    t.SetLocalScale({0.0f, 0.0f, 0.0f});
    const engine::Vector3 p = t.Position();
    t.SetPosition({p.x, p.y, 8.0f});
  }
  if (_SatanObj) _SatanObj->SetActive(true);
  if (player) player->SetFace(MyFaceState::Wow);
  Talk("Elf_Talk_04");
  co_await engine::WaitSeconds(4.0f);
  Talk("Elf_Talk_05");
  co_await engine::WaitSeconds(4.0f);
  Talk("Elf_Talk_06");
  co_await engine::WaitSeconds(4.0f);
  Talk("Elf_Talk_07");
  if (_BulletObj) _BulletObj->SetActive(true);
  co_await engine::WaitSeconds(5.0f);

  Flash();
  Shake(6.0f);
  if (_SatanObj) _SatanObj->SetActive(false);
  if (_SpawnEffect) _SpawnEffect->SetActive(true);
  Talk("Elf_Talk_08");
  co_await engine::WaitSeconds(2.0f);

  MainUIMgr* hud = MainUIMgr::Singleton.Get();
  if (engine::GameObject* fade =
          SimpleScript::MakeObjectWithParent(FIFO::kPath, hud ? hud->_EffectUI.Get() : nullptr))
    if (auto* fifo = fade->GetComponent<FIFO>()) fifo->_Type = FIFOType::FadeOut;
  // The stage's own code, so no stage can replay its cut-scene for ever.
  const std::string code = MainSceneMgr::_StageData && !MainSceneMgr::_StageData->_EventCode.empty()
                               ? MainSceneMgr::_StageData->_EventCode
                               : std::string(kEventCode);
  // The code is saved before the last wait, so the event is already on record if play ends during
  // the fade.
  if (UserMgr* owner = UserMgr::Singleton.Get()) {
    owner->_QVUserData._EventCodeList.push_back(code);
    owner->SaveUserData();
  }
  // Gives the fade-out time to show before the scene is replaced.
  co_await engine::WaitSeconds(1.5f);
  engine::SceneManager::LoadScene(NextMapMgr::kSceneName);
}

void Event_Cut_01::RegisterTemplates() {
  engine::Resources::Register(kPath, BuildEventMap);
  engine::Resources::Register(kFlashPath, [] {
    return &TemplateParts::WhiteFlash("WhiteEffect_01", kFlashDepth, 0.8f, kFlashSeconds);
  });
}

}  // namespace qv
