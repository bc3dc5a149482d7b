/*
 * Registers the combat templates, such as projectiles, coins, skills and their labels. It
 * registers no scene of its own. A new combat class with templates needs both its include and its
 * call here, because Register() reaches this folder only through this function.
 */
#include "app/GameStartup.h"
#include "combat/Arrow.h"
#include "combat/BossAction.h"
#include "combat/BossHpUI.h"
#include "combat/BuffUI.h"
#include "combat/Bullet.h"
#include "combat/CharSkill.h"
#include "combat/Coin.h"
#include "combat/CoinMaker.h"
#include "combat/DamageLabel.h"
#include "combat/Gimmick.h"
#include "combat/HpLabel.h"
#include "combat/PassiveInfo.h"
#include "combat/SkillParent.h"
#include "combat/TombStone.h"

namespace qv {

void GameStartup::RegisterCombat() {
  Arrow::RegisterTemplates();
  BossAction::RegisterTemplates();
  BossHpUI::RegisterTemplates();
  BuffUI::RegisterTemplates();
  Bullet::RegisterTemplates();
  CharSkill::RegisterTemplates();
  Coin::RegisterTemplates();
  CoinMaker::RegisterTemplates();
  DamageLabel::RegisterTemplates();
  Gimmick::RegisterTemplates();
  HpLabel::RegisterTemplates();
  PassiveInfo::RegisterTemplates();
  SkillParent::RegisterTemplates();
  TombStone::RegisterTemplates();
}

}  // namespace qv
