#pragma once

#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace qv {

// Takes a list of a thousand rows out of its screen in one step and destroys its rows a few a
// frame afterwards, so dropping the list never stalls one frame. The list is hidden and moved
// under this purge (a root of the scene) at once: it leaves its screen's tree, searches and
// layouts; its rows go front to back, then the list itself, then the purge.
class ListPurge : public engine::Component {
 public:
  static constexpr int kRowsPerFrame = 16;

  // Hands the list over; nothing for a null or destroyed one.
  static void Take(engine::GameObject* list);
  // Lists handed over and not yet gone.
  std::size_t Pending() const { return lists_.size(); }
  // The purge of the current scene, while it has lists to take apart.
  static ListPurge* Current();

  void Update() override;

 private:
  std::vector<engine::Ref<engine::GameObject>> lists_;
};

}  // namespace qv
