/*
 * Scales the children of a grid by their distance from the centre of a scroll view. Start finds
 * the view and the grid, derives the reach and records each child with its starting scale. Update
 * works from those recorded scales, so growth does not add up from frame to frame. When a
 * requirement is missing, Start destroys the component.
 */
#include "core/UIScaleOnCenter.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

namespace qv {

namespace {
constexpr const char* kName = "UIScaleOnCenter";
}  // namespace

void UIScaleOnCenter::Start() {
  if (mDrag.Get() == nullptr) {
    const engine::Transform* parent = GetTransform().Parent();
    if (parent != nullptr) mDrag = parent->GetGameObject().GetComponentInParent<engine::ScrollView>(true);
    if (mDrag.Get() == nullptr) {
      engine::Log::Warning(std::string(kName) + " requires ScrollView on a parent object in order to work");
      engine::Destroy(this);
      return;
    }
  }
  const engine::Grid* grid = GetComponent<engine::Grid>();
  if (grid == nullptr) {
    engine::Log::Warning(std::string(kName) + " requires Grid object in order to work");
    engine::Destroy(this);
    return;
  }
  scrollViewIsHorizontal = grid->arrangement == engine::Grid::Arrangement::Horizontal;
  maxOffset =
      (scrollViewIsHorizontal ? grid->cellWidth : grid->cellHeight) * static_cast<float>(childsInvolved);
  // The negated comparison refuses NaN as well as zero and negative values.
  if (!(maxOffset > 0.0f)) {
    // Nothing could be near enough to grow, and the fall-off would divide by zero.
    engine::Log::Warning(std::string(kName) + " on " + Name() + " has no reach (" +
                         std::to_string(maxOffset) + "); left unscaled");
    engine::Destroy(this);
    return;
  }
  // The two lists run in parallel: startingScale[i] belongs to items[i]. Children added after this
  // point are not scaled.
  items.clear();
  startingScale.clear();
  for (engine::Transform* child : GetTransform().Children()) {
    items.emplace_back(child);
    startingScale.push_back(child->LocalScale());
  }
}

void UIScaleOnCenter::Update() {
  const engine::ScrollView* view = mDrag.Get();
  if (view == nullptr || view->GetPanel() == nullptr || !(maxOffset > 0.0f)) return;
  const engine::Vector3 p = view->GetPanel()->GetTransform().LocalPosition();
  for (std::size_t i = 0; i < items.size(); ++i) {
    engine::Transform* item = items[i].Get();
    if (item == nullptr) continue;
    const engine::Vector3 at = item->LocalPosition();
    // The panel moves opposite to the item it centres, so the sum is 0 at the centre: panel at
    // -200 and item at 200.
    const float offset = scrollViewIsHorizontal ? std::abs(p.x + at.x) : std::abs(p.y + at.y);
    // With cells of 100 and childsInvolved 2 the reach is 200: an item 50 away gets f = 0.75, one
    // 200 or more away keeps its starting scale.
    const float f = 1.0f - offset / maxOffset;
    item->SetLocalScale(f > 0.0f ? startingScale[i] + scaleIncreaseBy * f : startingScale[i]);
  }
}

}  // namespace qv
