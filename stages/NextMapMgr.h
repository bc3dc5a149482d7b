#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class ProgressBar;
}  // namespace engine

namespace qv {

// The transit scene "NextMap": a loading picture on the first transit of a trip, then the
// battle scene.
class NextMapMgr : public engine::Component {
 public:
  static constexpr const char* kSceneName = "NextMap";
  static constexpr float kLoadingSeconds = 4.0f;

  // Whether the next transit shows a loading picture; true when the process starts.
  static bool _LoadingOn;

  engine::Ref<engine::GameObject> _ProgressBar;
  // Its children are the loading pictures, all switched off.
  engine::Ref<engine::GameObject> _LoadingUI;
  engine::Ref<engine::GameObject> _BlackPanel;

  void Start() override;
  void Update() override;

  static void RegisterScene();

 private:
  engine::Routine IE_Loading();

  float shownSeconds_ = -1.0f;  // the bar's clock while a picture shows
};

}  // namespace qv
