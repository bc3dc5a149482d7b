#include "app/GameStartup.h"
#include "combat/DamageLabel.h"

namespace qv {

void GameStartup::RegisterCombat() { DamageLabel::RegisterTemplates(); }

}  // namespace qv
