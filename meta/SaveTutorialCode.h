#pragma once

#include <string>

#include "engine/object/Component.h"

namespace qv {

// Records a tutorial code when its screen closes (disabled or destroyed) or when its button is
// pressed; the code is stored with the next save.
class SaveTutorialCode : public engine::Component {
 public:
  std::string _SaveTutorialCode;

  void OnDisable() override;
  void OnDestroy() override;
  void SaveCode();
};

}  // namespace qv
