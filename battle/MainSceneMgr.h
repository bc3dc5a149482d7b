#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class ObjectPool;
}  // namespace engine

namespace qv {

class ItemData;
class StageData;

// The battle director: one per load of "MainScene". Its statics carry the run across the
// reloads of the battle scene through "NextMap"; its instance fields start afresh on each map.
class MainSceneMgr : public engine::Component {
 public:
  static constexpr const char* kSceneName = "MainScene";
  static constexpr const char* kPoolName = "MainScenePool";
  static constexpr const char* kUIPoolName = "UIPool";

  // ---- statics: survive scene loads, never saved ----
  // Raised at the map clear and the boss clear: subscribed battle objects remove themselves.
  static engine::Event<> MyDestroyObject;
  // The same for stage bullets, and once more when the clear countdown starts.
  static engine::Event<> MyDestroyBullet;
  // The stage request; none until the first entry.
  static std::shared_ptr<StageData> _StageData;
  static float _GameSpeed;
  static bool _OnGameSpeedUp;
  static bool _OnAutoPlay;
  static std::int64_t _PlayTime;
  static std::int32_t _GetCoin;
  static std::vector<std::shared_ptr<ItemData>> _GetItemList;
  // Cache of Singleton(); other classes ask Singleton().
  static engine::Ref<MainSceneMgr> Instance;
  static std::int32_t _LoopAdventure;
  static std::int32_t _LoopDungeonIndex;

  // The director of the loaded battle scene, looked up again after a scene load; null elsewhere.
  static MainSceneMgr* Singleton();

  // ---- instance fields ----
  engine::Ref<engine::ObjectPool> _Pool;
  engine::Ref<engine::ObjectPool> _UIPool;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace qv
