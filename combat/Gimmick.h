#pragma once

#include "core/MyClass.h"

namespace qv {

// A stage trap taken from the battle pool; it leaves when the map or the boss is cleared.
class Gimmick : public MyClass {
 public:
  void OnEnable() override;
  void OnDisable() override;
  // Moves itself to a random place of the current map.
  void SetRandomPos();

  // "Gimmick/Gashi_01" to "_03" and "Gimmick/LineMonster_01".
  static void RegisterTemplates();

 private:
  void Remove();
};

}  // namespace qv
