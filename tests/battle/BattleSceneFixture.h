/*
 * Builds a small battle scene in code and offers helpers to add units and to see what the scene
 * shows or plays. Templates are registered first, then come the camera, the UI root, the pools,
 * the HUD and the director, and one frame runs before the test body. Tests create units with
 * MakeUnit and afterwards count pooled labels and effects or look up sounds by name.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/Char_Info.h"
#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "battle/Unit.h"
#include "battle/UnitParts.h"
#include "combat/DamageLabel.h"
#include "core/MyAudioMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRoot.h"
#include "shops/CharData.h"
#include "stages/TalkUI.h"
#include "tests/battle/BattleRecord.h"

namespace qv {

// The battle scene's frame around units: camera, UI root with the HUD's layers, both pools,
// the HUD, the director and the audio manager.
class BattleSceneTest : public BattleRecordTest {
 protected:
  void SetUp() override {
    BattleRecordTest::SetUp();
    // Registration comes before anything is instantiated, as the audio manager below is created
    // from its template path.
    MyAudioMgr::RegisterTemplates();
    Unit::RegisterTemplates();
    Char_Info::RegisterTemplates();
    DamageLabel::RegisterTemplates();
    TalkUI::RegisterTemplates();
    engine::GameObject& cam = engine::GameObject::Create("Main Camera");
    cam.SetTag(engine::Camera::kMainCameraTag);
    cam.AddComponent<engine::Camera>();
    cam.GetTransform().SetPosition({0, 10, 0});
    // Ten units above the origin and pitched by 90 degrees, the camera looks straight down on the
    // field.
    cam.GetTransform().SetEulerAngles({90, 0, 0});
    engine::GameObject& ui = engine::UiRoot::Create("UI Root").GetGameObject();
    engine::GameObject& effectUI = engine::GameObject::Create("EffectUI", &ui);
    effectUI.SetTag("EffectUI");
    // The names given to the two pools are the ones Shown later uses to find them, so they must
    // match.
    engine::GameObject::Create("MainScenePool")
        .AddComponent<engine::ObjectPool>()
        .SetPoolName(MainSceneMgr::kPoolName);
    engine::GameObject::Create("UIPool", &ui)
        .AddComponent<engine::ObjectPool>()
        .SetPoolName(MainSceneMgr::kUIPoolName);
    MainUIMgr& hud = engine::GameObject::Create("MainUIMgr").AddComponent<MainUIMgr>();
    // The layers are handed over before the first frame runs.
    hud._MainUI = &ui;
    hud._EffectUI = &effectUI;
    hud._WorldUI = &engine::GameObject::Create("WorldUI");
    engine::GameObject::Create("MainSceneMgr").AddComponent<MainSceneMgr>();
    engine::Instantiate(std::string(MyAudioMgr::kTemplatePath));
    RunFrames(1);
  }

  // A unit of the shared parts with its own record.
  template <class T = Unit>
  T& MakeUnit(MyCharType type, int hp, float moveSpeed = 1.0f, engine::Vector3 at = {}) {
    // The position is set before the component is added, so the unit is already in place when it
    // is attached. Current and maximum hit points both start at hp.
    engine::GameObject& root = UnitParts::Build("TestUnit", UnitPartsData{}, "Test");
    root.GetTransform().SetPosition(at);
    T& unit = root.AddComponent<T>();
    unit._Type = type;
    unit._CharData = std::make_shared<CharData>();
    unit._CharData->_HP = hp;
    unit._CharData->_PassiveData._MaxHP = hp;
    unit._CharData->_PassiveData._MoveSpeed = moveSpeed;
    unit._DamageSound = {"Damage_01"};
    return unit;
  }

  // Active instances under a pool whose name starts with the template's.
  static int Shown(const char* poolName, const std::string& name) {
    int count = 0;
    engine::ObjectPool* pool = engine::ObjectPool::Find(poolName);
    // Looks only at direct children of the pool, which must exist. rfind with position 0 matches
    // at the start of the name only, so "Hit" counts "Hit(Clone)" but also "HitBig".
    for (engine::Transform* child : pool->GetTransform().Children())
      if (child->GetGameObject().ActiveSelf() && child->GetGameObject().Name().rfind(name, 0) == 0) ++count;
    return count;
  }
  static int Labels(const std::string& name) { return Shown(MainSceneMgr::kUIPoolName, name); }
  static int Effects(const std::string& name) { return Shown(MainSceneMgr::kPoolName, name); }
  // Matches the whole name, unlike the prefix match in Shown.
  static bool SoundPlayed(const std::string& name) {
    for (const std::string& played : MyAudioMgr::instance->_PlayingSoundList)
      if (played == name) return true;
    return false;
  }
};

}  // namespace qv
