#pragma once

#include "engine/object/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/UiRoot.h"

namespace enginetest {

// A UI root on a 1280 x 720 screen with a manual height of 720: one virtual pixel per screen
// pixel, root point (0, 0) at screen (640, 360).
class UiTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    engine::EngineTest::SetUp();
    root_ = &engine::UiRoot::Create("UI Root", 720);
  }

  engine::GameObject& Root() { return root_->GetGameObject(); }
  engine::UiRoot& UiRootOf() { return *root_; }

  // An object under parent at a root-space position with a hit area of that size.
  engine::GameObject& Touchable(const char* name, engine::GameObject& parent, engine::Vector2 at,
                                engine::Vector2 size = {100, 100}) {
    engine::GameObject& o = engine::GameObject::Create(name, &parent);
    o.GetTransform().SetLocalPosition(at);
    o.AddComponent<engine::HitArea>().SetSize(size);
    return o;
  }

  static engine::Vector2 ScreenOf(engine::Vector2 rootPoint) {
    return {rootPoint.x + 640, rootPoint.y + 360};
  }

 private:
  engine::UiRoot* root_ = nullptr;
};

}  // namespace enginetest
