#pragma once

#include "engine/object/Component.h"

namespace qv {

// A close button handler that removes the object it sits on.
class UIDestroyScript : public engine::Component {
 public:
  void DestroyUI();
};

}  // namespace qv
