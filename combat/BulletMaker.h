#pragma once

#include <array>
#include <string>
#include <string_view>

#include "combat/BulletData.h"
#include "core/MyClass.h"
#include "engine/routine/Routine.h"

namespace qv {

class Bullet;

// A stage bullet spawner under the map's "Bullet_Maker": fires from its first frame until the
// map is cleared, at its own rhythm or the stage row's; a homing spawner keeps to the battle's
// homing limit.
class BulletMaker : public MyClass {
 public:
  BulletData _Bullet;
  bool _SetStageDB = false;
  bool _IsHomingBullet = false;
  std::string _MakeTime = "0.1~0.5";
  std::array<float, 2> _RangeTimeArr{0.0f, 0.0f};

  void Start() override;

  engine::Routine MakeBullet();
  // False (logged) when the interval text is not numbers.
  bool SetMakeTime();
  // Fires one bullet; false (logged) when it could not be made.
  bool SetBullet(const BulletData& sender);

  // "a" or "a~b", spaces ignored; false for anything that is not decimal numbers.
  static bool ConvertStringToArr(std::string_view sender, std::array<float, 2>& into);
  // An empty stage bullet time (modes without one) reads as "-1": no stage bullets.
  static bool NoStageTime(std::string_view time);

 private:
  Bullet* Fire(const BulletData& sender);
};

}  // namespace qv
