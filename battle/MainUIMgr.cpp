#include "battle/MainUIMgr.h"

#include <optional>

#include "core/MyUtil.h"
#include "engine/scene/StaticReset.h"

namespace qv {

engine::Ref<MainUIMgr> MainUIMgr::Singleton;

namespace {
const bool kResetRegistered = engine::StaticReset::Register([] { MainUIMgr::Singleton.Reset(); });
}  // namespace

void MainUIMgr::Awake() {
  (void)kResetRegistered;
  Singleton = this;
}

void MainUIMgr::OnDestroy() {
  if (Singleton.Get() == this) Singleton.Reset();
}

void MainUIMgr::ShowZipjoonUI() {
  engine::GameObject* banner = _ZipzoogUI.Get();
  if (!banner) return;
  banner->SetActive(false);
  banner->SetActive(true);
}

void MainUIMgr::RegisterMainUI() {
  MyUtil::RegisterMainUI(MyUtil::MainUIOwner::MainUIMgr, []() -> std::optional<engine::GameObject*> {
    if (!Singleton) return std::nullopt;
    return Singleton->_MainUI.Get();
  });
}

}  // namespace qv
