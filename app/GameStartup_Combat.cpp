#include "app/GameStartup.h"
#include "combat/DamageLabel.h"
#include "combat/Gimmick.h"

namespace qv {

void GameStartup::RegisterCombat() {
  DamageLabel::RegisterTemplates();
  Gimmick::RegisterTemplates();
}

}  // namespace qv
