#include "app/GameStartup.h"
#include "items/ItemEffects.h"

namespace qv {

void GameStartup::RegisterItems() { ItemEffects::RegisterTemplates(); }

}  // namespace qv
