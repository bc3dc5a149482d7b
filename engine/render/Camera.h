#pragma once

#include <cstdint>

#include "engine/object/Component.h"
#include "engine/object/Math.h"
#include "engine/render/Geometry.h"

namespace engine {

// A camera: position and rotation from its object (it looks along its forward axis, +z), an
// orthographic or perspective projection, and the conversions between world, viewport (0..1,
// origin bottom left; z is the distance in front of the camera) and screen pixels.
class Camera final : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  // The first enabled camera on an active object tagged "MainCamera"; null when there is none.
  static Camera* Main();

  // Every camera is listed while it exists, so Main looks through the cameras, not the tree.
  Camera();
  Camera(const Camera& other);
  Camera& operator=(const Camera&) = delete;
  ~Camera() override;

  bool Orthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) {
    orthographic_ = orthographic;
    NewLensStamp();
  }
  // Half the height of the view in world units (orthographic).
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) {
    orthographicSize_ = size;
    NewLensStamp();
  }
  // Vertical field of view in degrees (perspective).
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) {
    fieldOfView_ = degrees;
    NewLensStamp();
  }
  float NearClipPlane() const { return near_; }
  void SetNearClipPlane(float distance) {
    near_ = distance;
    NewLensStamp();
  }
  float FarClipPlane() const { return far_; }
  void SetFarClipPlane(float distance) {
    far_ = distance;
    NewLensStamp();
  }
  // Cameras draw in order of depth.
  float Depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }

  // The pixel size the camera draws into: the screen unless set.
  int PixelWidth() const;
  int PixelHeight() const;
  void SetPixelSize(int width, int height);
  float Aspect() const;

  // Changes whenever a setting of the projection or the pixel size is set, never to a value
  // another camera has had; with the transform's pose stamp and the screen size it keys anything
  // derived from the conversions.
  std::uint64_t LensStamp() const { return lensStamp_; }

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // The ray from the near plane through a screen point (z is ignored).
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

 private:
  // The pose and lens every conversion needs, kept while the transform's stamp and the field of
  // view still read what they were made from: a screen of followers converts hundreds of points a
  // frame through one camera that rarely moves.
  struct View {
    std::uint64_t poseStamp = 0;
    Vector3 position;
    Quaternion rotation;
    Quaternion inverseRotation;
    // The bits of the field of view the tangent was taken of.
    bool hasLens = false;
    std::uint32_t fieldOfViewBits = 0;
    float tanHalfFieldOfView = 0.0f;
  };
  void NewLensStamp();
  const View& CurrentView() const;
  // The half height of the view at distance 1 (perspective) or in world units (orthographic).
  float HalfHeight(const View& view) const {
    return orthographic_ ? orthographicSize_ : view.tanHalfFieldOfView;
  }

  mutable View view_;
  bool orthographic_ = false;
  float orthographicSize_ = 5.0f;
  float fieldOfView_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  float depth_ = 0.0f;
  int pixelWidth_ = 0;  // 0: the screen's
  int pixelHeight_ = 0;
  std::uint64_t lensStamp_ = 0;
};

}  // namespace engine
