#pragma once

#include <string>
#include <string_view>

#include "engine/object/Component.h"

namespace qv {

// Plays a named effect every time its object is switched on.
class MySoundScript : public engine::Component {
 public:
  std::string _PlaySound;

  // A target for widget events; silent without the audio manager.
  void PlaySound(std::string_view name);

  void OnEnable() override;
};

}  // namespace qv
