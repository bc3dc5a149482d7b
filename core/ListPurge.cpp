/*
 * Spreads the destruction of long lists over several frames. Take hides a list, moves it under a
 * purge object that it creates when none is live, and queues it; Update then works through the
 * queue until it is empty and destroys the purge itself.
 */
#include "core/ListPurge.h"

#include "engine/object/Transform.h"
#include "engine/scene/StaticReset.h"

namespace qv {

namespace {
// A static inside a function is built on first use, so it does not depend on the initialisation
// order of other files.
engine::Ref<ListPurge>& CurrentPurge() {
  static engine::Ref<ListPurge> purge;
  return purge;
}

const bool kResetRegistered = engine::StaticReset::Register([] { CurrentPurge().Reset(); });
}  // namespace

ListPurge* ListPurge::Current() { return CurrentPurge().Get(); }

void ListPurge::Take(engine::GameObject* list) {
  if (list == nullptr || list->IsDestroyed()) return;
  // Hidden first: a list hidden with its screen wakes nothing, a shown one sends its OnDisables.
  list->SetActive(false);
  ListPurge* purge = Current();
  if (purge == nullptr) {
    purge = &engine::GameObject::Create("ListPurge").AddComponent<ListPurge>();
    CurrentPurge() = purge;
  }
  list->GetTransform().SetParent(&purge->GetTransform(), false);
  purge->lists_.emplace_back(list);
}

void ListPurge::Update() {
  int budget = kRowsPerFrame;
  while (budget > 0 && !lists_.empty()) {
    engine::GameObject* list = lists_.front().Get();
    // Dropping a vanished or emptied list costs no budget, so the next list can begin in the same
    // frame.
    if (list == nullptr || list->GetTransform().ChildCount() == 0) {
      engine::Destroy(list);
      lists_.erase(lists_.begin());
      continue;
    }
    engine::Destroy(&list->GetTransform().GetChild(0)->GetGameObject());
    --budget;
  }
  if (lists_.empty()) engine::Destroy(&GetGameObject());
}

}  // namespace qv
