#include "battle/Hero.h"

namespace qv {

void Hero::Awake() {
  Unit::Awake();
  _Type = MyCharType::Hero;
}

void Hero::Hold() {
  SetGo(false);
  SetFreeze(true);
}

}  // namespace qv
