#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"

namespace engine {

class Button;
class UiCamera;
class Widget;
struct UiRect;

// The top of a scene's UI. Its local space is measured in virtual pixels: the screen's height
// is always ManualHeight() of them, whatever the device's resolution, with the origin at the
// centre of the view of its camera. Widgets are placed by Transforms under it.
class UiRoot : public Component {
 public:
  // A new root object with a camera child "Camera", as a scene builder makes it.
  static UiRoot& Create(std::string name = "UI Root", int manualHeight = 720);

  int ManualHeight() const { return manualHeight_; }
  void SetManualHeight(int height) { manualHeight_ = height > 0 ? height : 1; }

  // The camera under the root (the first, inactive ones included); null when none.
  UiCamera* GetCamera() const;
  // Virtual pixels per screen pixel.
  float PixelSizeAdjustment() const;
  // The screen's size in virtual pixels.
  Vector2 VirtualSize() const;

  // Screen pixels (origin bottom left) to and from the root's space.
  Vector3 ScreenToLocal(Vector3 screen) const;
  // The same for a caller that has read the screen's size already.
  Vector3 ScreenToLocal(Vector3 screen, int screenWidth, int screenHeight) const;
  Vector3 LocalToScreen(Vector3 local) const;
  // World to root space, by the root's transform.
  Vector3 WorldToLocal(Vector3 world) const;
  Vector3 LocalToWorld(Vector3 local) const;

  // Whether a rectangle of the root's space shows on the screen (off-screen: slid away).
  bool IsOnScreen(const UiRect& rect) const;

  // Every visible widget under the root in drawing order (back to front): panel depth, then
  // widget depth, then order in the tree.
  std::vector<Widget*> VisibleWidgets() const;
  // Buttons a touch can reach now (active, enabled, with an enabled hit area that nothing in
  // front covers at its centre), in tree order.
  std::vector<Button*> PressableButtons() const;

  // The root of the active scene (else one of the persistent objects); null when none.
  static UiRoot* Active();
  // Live, active roots in the order they woke.
  static std::vector<UiRoot*> All();
  // The slash path of an object from its scene root, as Input::PressButton takes it.
  static std::string PathOf(const GameObject& object);

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector3 ViewCentre() const;
  int manualHeight_ = 720;
  mutable Ref<UiCamera> camera_;
  // The camera's place in the root's space, kept while both stamps read what it was made from
  // (a stamp names one transform's pose, so a new camera never matches an old one's).
  mutable std::uint64_t centreCameraStamp_ = 0;
  mutable std::uint64_t centreRootStamp_ = 0;
  mutable Vector3 centre_;
};

}  // namespace engine
