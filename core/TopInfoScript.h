#pragma once

#include "engine/object/Component.h"
#include "engine/ui/Label.h"

namespace qv {

// The coin and cash labels of a screen, rewritten whenever the wallet changes.
class TopInfoScript : public engine::Component {
 public:
  engine::Ref<engine::Label> _CoinLabel;
  engine::Ref<engine::Label> _CashLabel;

  void SetInfo();

  void Start() override;
  void OnDestroy() override;
};

}  // namespace qv
