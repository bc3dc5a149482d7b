#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CenterOnChild.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/UiFixture.h"

namespace enginetest {
namespace {

using engine::CenterOnChild;
using engine::GameObject;

// A horizontal list of `count` 100-wide cells, the first at x = 0, in a view 300 wide
// around x = 100.
class CenterOnChildTest : public UiTest {
 protected:
  void Build(int count) {
    GameObject& view = GameObject::Create("Scroll", &Root());
    view.GetTransform().SetLocalPosition({100, 0, 0});
    view.AddComponent<engine::Panel>().SetClipping({300, 100});
    scroll = &view.AddComponent<engine::ScrollView>();
    scroll->movement = engine::ScrollView::Movement::Horizontal;
    GameObject& list = GameObject::Create("List", &view);
    list.GetTransform().SetLocalPosition({-100, 0, 0});
    for (int i = 0; i < count; ++i) {
      GameObject& cell = GameObject::Create("Cell" + std::to_string(i), &list);
      cell.GetTransform().SetLocalPosition({100.0f * static_cast<float>(i), 0, 0});
      cell.AddComponent<engine::Sprite>().SetSize({100, 100});
      cells.push_back(&cell);
    }
    center = &list.AddComponent<CenterOnChild>();
  }
  // Where the cell's centre lies in the root now.
  float CellX(int i) {
    engine::UiRect r;
    CenterOnChild::Bounds(*cells[static_cast<std::size_t>(i)], r);
    return r.Center().x;
  }
  engine::ScrollView* scroll = nullptr;
  CenterOnChild* center = nullptr;
  std::vector<GameObject*> cells;
};

TEST_F(CenterOnChildTest, ACellInTheMiddleComesToTheViewsCentre) {
  Build(10);
  ASSERT_TRUE(center->CenterOn(&cells[5]->GetTransform()));
  EXPECT_FLOAT_EQ(CellX(5), 100.0f);
  EXPECT_EQ(center->CenteredObject(), &cells[5]->GetTransform());
  // The clip window stays where it was.
  EXPECT_FLOAT_EQ(scroll->GetPanel()->ClipRect().Center().x, 100.0f);
}

TEST_F(CenterOnChildTest, TheEndsOfALongListNeverLeaveAGap) {
  Build(10);
  center->CenterOn(&cells[9]->GetTransform());
  // The last cell's right edge meets the view's right edge (250).
  EXPECT_FLOAT_EQ(CellX(9), 200.0f);
  center->CenterOn(&cells[0]->GetTransform());
  // Back at the start: the first cell's left edge at the view's left edge (-50).
  EXPECT_FLOAT_EQ(CellX(0), 0.0f);
}

TEST_F(CenterOnChildTest, AShortListStaysInsideTheView) {
  Build(2);
  center->CenterOn(&cells[1]->GetTransform());
  EXPECT_FLOAT_EQ(CellX(0), 0.0f);
  EXPECT_FLOAT_EQ(CellX(1), 100.0f);
}

TEST_F(CenterOnChildTest, SwitchingOnCentresTheNearestCellAndNothingIsANoOp) {
  Build(10);
  center->CenterOn(&cells[5]->GetTransform());
  scroll->MoveRelative({-30, 0, 0});
  center->SetEnabled(false);
  center->SetEnabled(true);
  EXPECT_FLOAT_EQ(CellX(5), 100.0f);
  EXPECT_FALSE(center->CenterOn(nullptr));
}

}  // namespace
}  // namespace enginetest
