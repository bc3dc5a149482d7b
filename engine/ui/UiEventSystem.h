#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Math.h"

namespace engine {

class Engine;
class HitArea;
class UiRoot;
class Widget;

// Per-engine state of the UI: the live roots, the touches in progress and the event being
// delivered. Input hands it the touches in its phase of the frame; hit testing picks the
// topmost enabled hit area: the front camera's root, then panel depth, widget depth and the
// order in the tree (later is in front).
class UiEventSystem {
 public:
  explicit UiEventSystem(Engine& engine);
  static UiEventSystem& Get();

  void AddRoot(UiRoot& root);
  void RemoveRoot(UiRoot& root);
  std::vector<UiRoot*> Roots();

  // The object whose hit area takes a touch at this screen point; null when none. Objects under
  // `ignore` (the thing being dragged) are passed over.
  GameObject* HitTest(Vector2 screen, const GameObject* ignore = nullptr, Vector3* worldHit = nullptr);

  void TouchBegan(int id, Vector2 screen);
  void TouchMoved(int id, Vector2 screen);
  void TouchEnded(int id, Vector2 screen);
  // Press, release and click straight on an object.
  void PressObject(GameObject& object);
  // Can the object take a press (active, with an enabled hit area)?
  static bool IsPressable(const GameObject& object);

  // Sort key of a widget or hit area on an object: root order, panel depth, depth, tree order.
  struct DrawKey {
    int cameraDepth = 0;
    int rootIndex = 0;
    int panelDepth = 0;
    int depth = 0;
    int order = 0;
    auto operator<=>(const DrawKey&) const = default;
  };
  // Visible widgets of one root (or of all roots when null), back to front.
  std::vector<Widget*> VisibleWidgets(const UiRoot* root);

  int currentTouchId = -1;
  Vector2 currentTouchPosition;
  Vector3 lastHitPoint;
  Ref<GameObject> lastHit;
  // Pixels a touch must move before it counts as a drag.
  float dragThreshold = 10.0f;

 private:
  struct Pressed {
    Ref<GameObject> object;
    Ref<GameObject> dragTarget;  // the object whose handler takes the drag
    Vector2 start;
    Vector2 last;
    bool dragging = false;
  };
  void SetCurrent(int id, Vector2 screen);
  template <class F>
  void Send(GameObject* object, F&& call);
  GameObject* FindDragTarget(GameObject* pressed);

  std::vector<Ref<UiRoot>> roots_;
  std::map<int, Pressed> pressed_;
};

}  // namespace engine
