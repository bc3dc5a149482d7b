#include "app/GameStartup.h"
#include "combat/DamageLabel.h"
#include "combat/Gimmick.h"
#include "combat/HpLabel.h"

namespace qv {

void GameStartup::RegisterCombat() {
  DamageLabel::RegisterTemplates();
  Gimmick::RegisterTemplates();
  HpLabel::RegisterTemplates();
}

}  // namespace qv
