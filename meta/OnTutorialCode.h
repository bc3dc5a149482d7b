#pragma once

#include <string>

#include "engine/object/Component.h"

namespace qv {

// Records a tutorial code each time its object is shown; the code is stored with the next save.
class OnTutorialCode : public engine::Component {
 public:
  std::string _EndTutorialCode;

  void OnEnable() override;
};

}  // namespace qv
