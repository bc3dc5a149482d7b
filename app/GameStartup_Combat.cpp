#include "app/GameStartup.h"
#include "combat/CharSkill.h"
#include "combat/DamageLabel.h"
#include "combat/Gimmick.h"
#include "combat/HpLabel.h"
#include "combat/TombStone.h"

namespace qv {

void GameStartup::RegisterCombat() {
  CharSkill::RegisterTemplates();
  DamageLabel::RegisterTemplates();
  Gimmick::RegisterTemplates();
  HpLabel::RegisterTemplates();
  TombStone::RegisterTemplates();
}

}  // namespace qv
