#include "battle/MyController.h"

#include <cmath>

#include "battle/Unit.h"
#include "engine/input/Input.h"
#include "engine/object/Math.h"

namespace qv {

void MyController::Awake() { _MyUnit = GetComponent<Unit>(); }

void MyController::Update() {
  Unit* unit = _MyUnit.Get();
  if (!unit) return;
  using engine::Input;
  using engine::KeyCode;
  float x = 0.0f;
  float z = 0.0f;
  if (Input::GetKey(KeyCode::W)) z += 1.0f;
  if (Input::GetKey(KeyCode::S)) z -= 1.0f;
  if (Input::GetKey(KeyCode::D)) x += 1.0f;
  if (Input::GetKey(KeyCode::A)) x -= 1.0f;
  _ControllStart = x != 0.0f || z != 0.0f;
  if (!unit->_CustomMove) return;
  unit->SetGo(_ControllStart);
  if (_ControllStart) unit->SetRotate(engine::Vector3{0.0f, std::atan2(x, z) * engine::Mathf::Rad2Deg, 0.0f});
}

}  // namespace qv
