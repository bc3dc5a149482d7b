/*
 * Clones its own object as a child and restyles the clone's label into a shadow.
 */
#include "core/MyShadowText.h"

#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/ui/Label.h"

namespace qv {

void MyShadowText::Start() {
  engine::GameObject* copy = engine::Instantiate(GetGameObject(), &GetTransform());
  if (copy == nullptr) return;
  engine::Transform& t = copy->GetTransform();
  // The original's scale already reaches the copy as its parent's; keeping the cloned scale too
  // would apply it twice.
  t.SetLocalScale(engine::Vector3::One());
  // The copy must not make a shadow of its own.
  if (auto* own = copy->GetComponent<MyShadowText>()) own->SetEnabled(false);
  if (auto* label = copy->GetComponent<engine::Label>()) {
    label->SetDepth(label->Depth() - 1);
    label->SetColor(_TextColor);
  }
  t.SetLocalPosition(_ShadowPos);
}

}  // namespace qv
