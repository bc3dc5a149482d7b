/*
 * Loops through the frame objects for as long as the routine runs, starting over from the first
 * frame at each enable.
 */
#include "combat/SpriteAni.h"

#include "engine/log/Log.h"

namespace qv {

void SpriteAni::HideAllSprite() {
  for (const auto& frame : _SpriteList)
    if (frame) frame->SetActive(false);
}

engine::Routine SpriteAni::AniStart() {
  // Clears whatever frame an earlier run left showing.
  HideAllSprite();
  if (_SpriteList.empty()) {
    engine::Log::Warning("SpriteAni: " + _gameObject().Name() + " has no frames");
    co_return;
  }
  const std::size_t n = _SpriteList.size();
  std::size_t i = 0;
  for (;;) {
    if (_SpriteList[i]) _SpriteList[i]->SetActive(true);
    // With three frames, step 0 hides frame 2, step 1 hides frame 0 and step 2 hides frame 1.
    const std::size_t before = i == 0 ? n - 1 : i - 1;
    if (_SpriteList[before]) _SpriteList[before]->SetActive(false);
    i = (i + 1) % n;
    // A delay of 0 or less still lets a frame pass.
    if (_DelayTime > 0.0f) {
      co_await engine::WaitSeconds(_DelayTime);
    } else {
      co_await engine::NextFrame();
    }
  }
}

}  // namespace qv
