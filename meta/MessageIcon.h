#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class Label;
class TweenRotation;
}  // namespace engine

namespace qv {

// The lobby's mail button: a badge with the number of entries waiting, a swing while mail
// waits and a one-shot effect on every refresh with mail.
class MessageIcon : public engine::Component {
 public:
  static inline engine::Ref<MessageIcon> Singleton;

  // The badge; its child "Count" holds the label.
  engine::Ref<engine::GameObject> _MessgeCountObj;
  engine::Ref<engine::TweenRotation> _Ani;
  engine::Ref<engine::GameObject> _AlertEffect;
  engine::Ref<engine::Label> _MessageCount;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Nothing while the tower lobby's screen is open.
  void ReloadMessageCount();

  // Badge, swing and effect on the button object.
  static MessageIcon& AddTo(engine::GameObject& button);
};

}  // namespace qv
