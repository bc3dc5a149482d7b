/*
 * Registers the item templates, from icons and detail panels to crafting, enchanting and the
 * inventory, together with one scene, the blacksmith's. Register() runs this after the lobby part
 * and before the shops. Each class included here has one call below, so an include without a
 * matching call would leave that class unregistered.
 */
#include "app/GameStartup.h"
#include "items/AutoMakeSlot.h"
#include "items/BlackSmithInfoUI.h"
#include "items/BlackSmithLvUpInfo.h"
#include "items/BlackSmithScene.h"
#include "items/BookSlot.h"
#include "items/ChangeEvolItemUI.h"
#include "items/CrystalListUI.h"
#include "items/EnchantUI.h"
#include "items/EquipmentListUI.h"
#include "items/EvolutionDetailUI.h"
#include "items/FindItemUI.h"
#include "items/GetItemSlot.h"
#include "items/GetItemUI.h"
#include "items/ItemDetailInfo.h"
#include "items/ItemEffects.h"
#include "items/ItemIcon.h"
#include "items/ItemInfoUI.h"
#include "items/MakeItemUI.h"
#include "items/MyInventoryUI.h"
#include "items/ReforgeEventUI.h"
#include "items/ReforgetSelectItemUI.h"
#include "items/RevalueDetailUI.h"
#include "items/SynthesisUI.h"

namespace qv {

void GameStartup::RegisterItems() {
  ItemEffects::RegisterTemplates();
  ItemIcon::RegisterTemplates();
  ItemDetailInfo::RegisterTemplates();
  ItemInfoUI::RegisterTemplates();
  GetItemUI::RegisterTemplates();
  GetItemSlot::RegisterTemplates();
  FindItemUI::RegisterTemplates();
  BookSlot::RegisterTemplates();
  EquipmentListUI::RegisterTemplates();
  BlackSmithInfoUI::RegisterTemplates();
  BlackSmithLvUpInfo::RegisterTemplates();
  AutoMakeSlot::RegisterTemplates();
  MakeItemUI::RegisterTemplates();
  EnchantUI::RegisterTemplates();
  RevalueDetailUI::RegisterTemplates();
  EvolutionDetailUI::RegisterTemplates();
  ChangeEvolItemUI::RegisterTemplates();
  SynthesisUI::RegisterTemplates();
  ReforgetSelectItemUI::RegisterTemplates();
  CrystalListUI::RegisterTemplates();
  ReforgeEventUI::RegisterTemplates();
  // The only scene in this list. The inventory's templates follow it, but they are still
  // registered before the first scene loads, because Start() requests that scene after Register()
  // has returned.
  BlackSmithScene::RegisterScene();
  MyInventoryUI::RegisterTemplates();
}

}  // namespace qv
