#include "battle/MainSceneMgr.h"

#include "engine/object/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/StaticReset.h"
#include "items/ItemData.h"
#include "stages/StageData.h"

namespace qv {

engine::Event<> MainSceneMgr::MyDestroyObject;
engine::Event<> MainSceneMgr::MyDestroyBullet;
std::shared_ptr<StageData> MainSceneMgr::_StageData;
float MainSceneMgr::_GameSpeed = 0.0f;
bool MainSceneMgr::_OnGameSpeedUp = false;
bool MainSceneMgr::_OnAutoPlay = false;
std::int64_t MainSceneMgr::_PlayTime = 0;
std::int32_t MainSceneMgr::_GetCoin = 0;
std::vector<std::shared_ptr<ItemData>> MainSceneMgr::_GetItemList;
engine::Ref<MainSceneMgr> MainSceneMgr::Instance;
std::int32_t MainSceneMgr::_LoopAdventure = -1;
std::int32_t MainSceneMgr::_LoopDungeonIndex = -1;

namespace {

const bool kResetRegistered = engine::StaticReset::Register([] {
  MainSceneMgr::MyDestroyObject.Clear();
  MainSceneMgr::MyDestroyBullet.Clear();
  MainSceneMgr::_StageData.reset();
  MainSceneMgr::_GameSpeed = 0.0f;
  MainSceneMgr::_OnGameSpeedUp = false;
  MainSceneMgr::_OnAutoPlay = false;
  MainSceneMgr::_PlayTime = 0;
  MainSceneMgr::_GetCoin = 0;
  MainSceneMgr::_GetItemList.clear();
  MainSceneMgr::Instance.Reset();
  MainSceneMgr::_LoopAdventure = -1;
  MainSceneMgr::_LoopDungeonIndex = -1;
});

}  // namespace

MainSceneMgr* MainSceneMgr::Singleton() {
  (void)kResetRegistered;
  if (MainSceneMgr* cached = Instance.Get()) return cached;
  for (engine::GameObject* root : engine::SceneManager::GetActiveScene().RootObjects()) {
    if (!root || root->IsDestroyed()) continue;
    if (auto* found = root->GetComponentInChildren<MainSceneMgr>(true)) {
      Instance = found;
      return found;
    }
  }
  return nullptr;
}

void MainSceneMgr::Awake() {
  Instance = this;
  _Pool = engine::ObjectPool::Find(kPoolName);
  _UIPool = engine::ObjectPool::Find(kUIPoolName);
}

void MainSceneMgr::OnDestroy() {
  // No subscriber of this map may be called on the next one.
  MyDestroyObject.Clear();
  MyDestroyBullet.Clear();
  if (Instance.Get() == this) Instance.Reset();
}

}  // namespace qv
