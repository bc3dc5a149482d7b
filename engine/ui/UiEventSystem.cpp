/*
 * Turns touches into press, drag, drop and click calls on the components of the object they hit.
 * HitTest and VisibleWidgets walk the listed roots in the same way and rank what they find by
 * DrawKey, so drawing order and touch order agree. TouchBegan records the object hit and its drag
 * target under the touch id; TouchMoved and TouchEnded work from that record and ignore an id that
 * has none. The current touch is set before handlers are called, so they can read it.
 */
#include "engine/ui/UiEventSystem.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Panel.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

// Depth a hit area sorts by: its object's widget, else the back-most widget inside it (so a
// blocker holding a dialog stays behind the dialog's own buttons).
int HitDepth(const GameObject& o) {
  if (Widget* w = o.GetComponent<Widget>()) return w->Depth();
  int depth = 0;
  bool any = false;
  for (Widget* w : o.GetComponentsInChildren<Widget>()) {
    // The first widget replaces the initial 0, so depths 5 and 7 give 5.
    depth = any ? std::min(depth, w->Depth()) : w->Depth();
    any = true;
  }
  return depth;
}

// Pre-order walk of the active objects under a root, with the depth of the nearest panel.
template <class F>
void Walk(GameObject& o, int panelDepth, int& order, F& visit) {
  // An inactive object hides its whole subtree and takes no order number.
  if (o.IsDestroyed() || !o.ActiveInHierarchy()) return;
  for (Panel* p : o.GetComponents<Panel>())
    if (p->Enabled()) {
      panelDepth = p->Depth();
      break;
    }
  visit(o, panelDepth, order++);
  std::vector<Transform*> children = o.GetTransform().Children();
  for (Transform* child : children) Walk(child->GetGameObject(), panelDepth, order, visit);
}

bool IsUnder(const GameObject& o, const GameObject* ancestor) {
  return ancestor && o.GetTransform().IsChildOf(ancestor->GetTransform());
}

}  // namespace

UiEventSystem::UiEventSystem(Engine& engine) { (void)engine; }

UiEventSystem& UiEventSystem::Get() { return Engine::Current().Service<UiEventSystem>(); }

void UiEventSystem::AddRoot(UiRoot& root) {
  // A root is listed once. One that is disabled and enabled again goes to the end, which ranks it
  // in front of others at the same camera depth.
  for (const auto& r : roots_)
    if (r.Get() == &root) return;
  roots_.push_back(Ref<UiRoot>(root));
}

void UiEventSystem::RemoveRoot(UiRoot& root) {
  std::erase_if(roots_, [&](const Ref<UiRoot>& r) { return !r.IsAlive() || r.Get() == &root; });
}

std::vector<UiRoot*> UiEventSystem::Roots() {
  std::erase_if(roots_, [](const Ref<UiRoot>& r) { return !r.IsAlive(); });
  std::vector<UiRoot*> result;
  for (const auto& r : roots_)
    if (r->IsActiveAndEnabled()) result.push_back(r.Get());
  return result;
}

bool UiEventSystem::IsPressable(const GameObject& object) {
  if (object.IsDestroyed() || !object.ActiveInHierarchy()) return false;
  for (HitArea* h : object.GetComponents<HitArea>())
    if (h->Enabled()) return true;
  return false;
}

GameObject* UiEventSystem::HitTest(Vector2 screen, const GameObject* ignore, Vector3* worldHit) {
  std::vector<UiRoot*> roots = Roots();
  GameObject* best = nullptr;
  DrawKey bestKey;
  Vector3 bestPoint;
  for (int i = 0; i < static_cast<int>(roots.size()); ++i) {
    UiRoot* root = roots[static_cast<std::size_t>(i)];
    UiCamera* camera = root->GetCamera();
    Vector3 local = root->ScreenToLocal({screen.x, screen.y, 0.0f});
    int order = 0;
    auto visit = [&](GameObject& o, int panelDepth, int index) {
      if (ignore && (&o == ignore || IsUnder(o, ignore))) return;
      for (HitArea* h : o.GetComponents<HitArea>()) {
        if (!h->Enabled() || !h->Rect().Contains({local.x, local.y})) continue;
        // The answer depends on the object and the point, not on the area, so the object's other
        // areas are not tried.
        if (!Panel::ShowsPoint(o, {local.x, local.y})) break;
        DrawKey key{camera ? camera->Depth() : 0, i, panelDepth, HitDepth(o), index};
        // Keys compare field by field: panel depth 2 with widget depth 1 beats panel depth 1 with
        // widget depth 50.
        if (!best || bestKey < key) {
          best = &o;
          bestKey = key;
          // The touch gives x and y; z comes from the object's own position in root space.
          bestPoint =
              root->LocalToWorld({local.x, local.y, root->WorldToLocal(o.GetTransform().Position()).z});
        }
        break;
      }
    };
    Walk(root->GetGameObject(), 0, order, visit);
  }
  if (worldHit && best) *worldHit = bestPoint;
  return best;
}

std::vector<Widget*> UiEventSystem::VisibleWidgets(const UiRoot* only) {
  std::vector<std::pair<DrawKey, Widget*>> found;
  std::vector<UiRoot*> roots = Roots();
  for (int i = 0; i < static_cast<int>(roots.size()); ++i) {
    UiRoot* root = roots[static_cast<std::size_t>(i)];
    if (only && root != only) continue;
    UiCamera* camera = root->GetCamera();
    int order = 0;
    auto visit = [&](GameObject& o, int panelDepth, int index) {
      for (Widget* w : o.GetComponents<Widget>())
        if (w->IsVisible())
          found.push_back({DrawKey{camera ? camera->Depth() : 0, i, panelDepth, w->Depth(), index}, w});
    };
    Walk(root->GetGameObject(), 0, order, visit);
  }
  // Widgets on one object with equal depth have equal keys; a stable sort keeps them in component
  // order.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Widget*> result;
  for (auto& f : found) result.push_back(f.second);
  return result;
}

void UiEventSystem::SetCurrent(int id, Vector2 screen) {
  currentTouchId = id;
  currentTouchPosition = screen;
}

template <class F>
void UiEventSystem::Send(GameObject* object, F&& call) {
  if (!object || object->IsDestroyed()) return;
  for (Component* c : object->AllComponents()) {
    // Tested just before each call, because an earlier handler may have disabled or destroyed this
    // component.
    if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
    if (auto* handler = dynamic_cast<PointerHandler*>(c)) call(*handler);
  }
}

GameObject* UiEventSystem::FindDragTarget(GameObject* pressed) {
  // Climbs from the pressed object, so a child that takes no drag leaves it to the nearest parent
  // that does.
  for (Transform* t = pressed ? &pressed->GetTransform() : nullptr; t; t = t->Parent()) {
    for (Component* c : t->GetGameObject().AllComponents()) {
      auto* handler = dynamic_cast<PointerHandler*>(c);
      if (handler && c->IsActiveAndEnabled() && handler->TakesDrag()) return &t->GetGameObject();
    }
  }
  return nullptr;
}

void UiEventSystem::TouchBegan(int id, Vector2 screen) {
  SetCurrent(id, screen);
  Vector3 hit;
  GameObject* object = HitTest(screen, nullptr, &hit);
  if (object) lastHitPoint = hit;
  // A miss clears lastHit but keeps the old lastHitPoint.
  lastHit = object;
  Pressed p;
  p.object = object;
  p.dragTarget = FindDragTarget(object);
  p.start = screen;
  p.last = screen;
  // Stored even when nothing was hit, so later moves still update the current touch; a repeated id
  // replaces its old record.
  pressed_[id] = p;
  Send(object, [](PointerHandler& h) { h.OnPress(true); });
}

void UiEventSystem::TouchMoved(int id, Vector2 screen) {
  auto it = pressed_.find(id);
  if (it == pressed_.end()) return;
  SetCurrent(id, screen);
  Pressed& p = it->second;
  Vector2 delta = screen - p.last;
  if (!p.dragging && p.dragTarget.IsAlive() && (screen - p.start).Magnitude() > dragThreshold) {
    p.dragging = true;
    // The first drag carries the whole way since the press: with a threshold of 10, moves of 6 and
    // 6 pixels in one direction give a single delta of 12.
    delta = screen - p.start;
    Send(p.dragTarget.Get(), [](PointerHandler& h) { h.OnDragStart(); });
  }
  p.last = screen;
  if (p.dragging) Send(p.dragTarget.Get(), [delta](PointerHandler& h) { h.OnDrag(delta); });
}

void UiEventSystem::TouchEnded(int id, Vector2 screen) {
  auto it = pressed_.find(id);
  if (it == pressed_.end()) return;
  SetCurrent(id, screen);
  Pressed p = it->second;
  // Removed before any handler runs, so the touch is already over if one of them calls back in; p
  // is a copy for that reason.
  pressed_.erase(it);
  GameObject* object = p.object.Get();
  Send(object, [](PointerHandler& h) { h.OnPress(false); });
  if (p.dragging) {
    GameObject* dragged = p.dragTarget.Get();
    Vector3 hit;
    // The dragged object may lie under the touch itself, so it and its children are passed over to
    // find what it is dropped on.
    GameObject* under = HitTest(screen, dragged, &hit);
    if (under) lastHitPoint = hit;
    lastHit = under;
    Send(dragged, [](PointerHandler& h) { h.OnDragEnd(); });
    if (under && dragged) Send(under, [dragged](PointerHandler& h) { h.OnDrop(*dragged); });
    return;
  }
  // A click needs the release to hit the very object pressed, tested after the release handlers
  // have run.
  if (object && HitTest(screen) == object) Send(object, [](PointerHandler& h) { h.OnClick(); });
}

// Skips the hit test and the touch records, so even a covered object gets all three calls.
void UiEventSystem::PressObject(GameObject& object) {
  Ref<GameObject> target(object);
  UiRoot* root = object.GetComponentInParent<UiRoot>(true);
  Vector3 screen =
      root ? root->LocalToScreen(root->WorldToLocal(object.GetTransform().Position())) : Vector3{};
  SetCurrent(-1, {screen.x, screen.y});
  lastHit = target;
  lastHitPoint = object.GetTransform().Position();
  // The target is looked up again for each call: if the press destroys the object, release and
  // click reach nothing.
  Send(target.Get(), [](PointerHandler& h) { h.OnPress(true); });
  Send(target.Get(), [](PointerHandler& h) { h.OnPress(false); });
  Send(target.Get(), [](PointerHandler& h) { h.OnClick(); });
}

}  // namespace engine
