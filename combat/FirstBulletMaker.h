#pragma once

#include <string>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace qv {

// A one-shot burst of bullets from distinct spawn points (its children), then it goes.
class FirstBulletMaker : public MyClass {
 public:
  std::vector<engine::Ref<engine::Transform>> _MakePosition;
  // Template path of the bullet.
  std::string _BullatA;
  // Bullets of the burst it fires on its first frame in a battle with stage bullets; 0: none.
  int _StartCount = 0;

  void Awake() override;
  void Start() override;

  // At most one bullet per spawn point: a larger count is cut down (logged).
  void MakeBullet(int Count);
  // Count distinct indices of the spawn points in random order (at most their number).
  std::vector<int> GetRandomPosition(int Count) const;
};

}  // namespace qv
