/*
 * Finds the main camera and converts points between world, viewport and screen space. Each camera
 * enters itself in a shared list while it lives, and Main searches that list before it turns to
 * the scene tree. The conversions work from CurrentView, which caches the pose and the lens
 * tangent; the screen variants only add the pixel size to the viewport ones.
 */
#include "engine/render/Camera.h"

#include <bit>
#include <cmath>
#include <vector>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {
// Keeps a point on the camera plane from dividing by zero.
float SafeDepth(float z) {
  if (std::fabs(z) >= 1e-6f) return z;
  return z < 0.0f ? -1e-6f : 1e-6f;
}

// Shared by all cameras, so no two stamps are equal, whether they come from different cameras or
// from changes to one.
std::uint64_t g_lastLensStamp = 0;

// Holds plain pointers: every constructor must add its camera and the destructor remove it, or
// Main would read a dead one.
std::vector<Camera*>& Listed() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera::Camera() {
  NewLensStamp();
  Listed().push_back(this);
}

// A copy is a camera of its own: its stamp is never its original's.
Camera::Camera(const Camera& other)
    : Component(other),
      orthographic_(other.orthographic_),
      orthographicSize_(other.orthographicSize_),
      fieldOfView_(other.fieldOfView_),
      near_(other.near_),
      far_(other.far_),
      depth_(other.depth_),
      pixelWidth_(other.pixelWidth_),
      pixelHeight_(other.pixelHeight_) {
  NewLensStamp();
  Listed().push_back(this);
}

Camera::~Camera() { std::erase(Listed(), this); }

void Camera::NewLensStamp() { lensStamp_ = ++g_lastLensStamp; }

Camera* Camera::Main() {
  // A scene has one or two cameras: with a single candidate the answer is plain; with several the
  // tree order decides, as the walk below finds it.
  const Scene* active = &SceneManager::GetActiveScene();
  const Scene* persistent = &SceneManager::PersistentScene();
  Camera* only = nullptr;
  int candidates = 0;
  for (Camera* camera : Listed()) {
    if (!camera->IsActiveAndEnabled()) continue;
    const GameObject& object = camera->GetGameObject();
    if (object.IsDestroyed() || !object.CompareTag(kMainCameraTag)) continue;
    // The list spans every scene, so cameras outside the active and the persistent one are passed
    // over here.
    if (object.GetScene() != active && object.GetScene() != persistent) continue;
    only = camera;
    ++candidates;
  }
  // Also answers null when there is no candidate, without walking the tree.
  if (candidates <= 1) return only;
  for (GameObject* object : GameObject::FindGameObjectsWithTag(kMainCameraTag)) {
    for (Camera* camera : object->GetComponents<Camera>())
      if (camera->IsActiveAndEnabled()) return camera;
  }
  return nullptr;
}

// A size of 0 or less means no size of its own: the camera then follows the screen, and so does
// Aspect.
int Camera::PixelWidth() const { return pixelWidth_ > 0 ? pixelWidth_ : Input::ScreenWidth(); }
int Camera::PixelHeight() const { return pixelHeight_ > 0 ? pixelHeight_ : Input::ScreenHeight(); }

void Camera::SetPixelSize(int width, int height) {
  pixelWidth_ = width;
  pixelHeight_ = height;
  NewLensStamp();
}

float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

const Camera::View& Camera::CurrentView() const {
  const std::uint64_t stamp = GetTransform().PoseStamp();
  // Pose and lens are refreshed separately, so a moving camera does not recompute its tangent and
  // a zoom does not reread the transform.
  if (view_.poseStamp != stamp) {
    const Transform& t = GetTransform();
    view_.poseStamp = stamp;
    view_.position = t.Position();
    view_.rotation = t.Rotation();
    view_.inverseRotation = Quaternion::Inverse(view_.rotation);
  }
  // Compared by bits, so -0 and NaN keep their own tangents.
  const auto bits = std::bit_cast<std::uint32_t>(fieldOfView_);
  // hasLens covers the first call, when the stored bits could match by chance.
  if (!view_.hasLens || view_.fieldOfViewBits != bits) {
    view_.hasLens = true;
    view_.fieldOfViewBits = bits;
    view_.tanHalfFieldOfView = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
  }
  return view_;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const View& view = CurrentView();
  // Into camera space: the offset from the camera, turned by the inverse rotation, so z is the
  // distance along the view direction.
  Vector3 local = view.inverseRotation * (world - view.position);
  float halfHeight = HalfHeight(view);
  // Perspective shrinks x and y with distance; orthographic divides by 1 and leaves them. With a
  // half height of 0.5 and an aspect of 2, a point at x 2 and z 4 lands at 0.5 + 2 / 4 / 2 = 1.0
  // less 0.25, that is 0.75.
  float depth = orthographic_ ? 1.0f : SafeDepth(local.z);
  float halfWidth = halfHeight * Aspect();
  return {0.5f + local.x / depth / (2.0f * halfWidth), 0.5f + local.y / depth / (2.0f * halfHeight), local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const View& view = CurrentView();
  float halfHeight = HalfHeight(view);
  float depth = orthographic_ ? 1.0f : viewport.z;
  float halfWidth = halfHeight * Aspect();
  // Undoes WorldToViewportPoint, with viewport.z as the distance from the camera: for a half width
  // of 1, viewport x 0.75 at z 4 gives back local x 2.
  Vector3 local{(viewport.x - 0.5f) * 2.0f * halfWidth * depth,
                (viewport.y - 0.5f) * 2.0f * halfHeight * depth, viewport.z};
  return view.position + view.rotation * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  // Only x and y are scaled; z stays a world distance, which ScreenToWorldPoint needs to place the
  // point.
  return {screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight()),
          screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()),
          viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
  Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, near_});
  // Orthographic rays all run parallel to the view direction and differ only in origin.
  // Perspective rays start on the near plane and point away from the camera's position.
  if (orthographic_) return Ray(onNear, GetTransform().Forward());
  return Ray(onNear, onNear - GetTransform().Position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
