#include "stages/DungeonUI.h"

#include "engine/scene/StaticReset.h"

namespace qv {

namespace {
const bool kResetRegistered = engine::StaticReset::Register([] { DungeonUI::Singleton.Reset(); });
}  // namespace

void DungeonUI::Awake() {
  (void)kResetRegistered;
  Singleton = this;
}

void DungeonUI::OnDestroy() {
  if (Singleton.Get() == this) Singleton.Reset();
}

}  // namespace qv
