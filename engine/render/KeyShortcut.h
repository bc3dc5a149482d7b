#pragma once

#include "engine/input/Input.h"
#include "engine/object/Component.h"

namespace engine {

// A key of the text front end for the button on this object: while the key is held the button
// is held down (the attack button takes Space). Game code still reads the key through Input.
class KeyShortcut final : public Component {
 public:
  KeyShortcut() = default;
  explicit KeyShortcut(KeyCode key) : key_(key) {}

  KeyCode Key() const { return key_; }
  void SetKey(KeyCode key) { key_ = key; }

 private:
  KeyCode key_ = KeyCode::None;
};

}  // namespace engine
