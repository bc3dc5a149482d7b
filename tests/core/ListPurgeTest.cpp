/*
 * Checks that a list handed to ListPurge leaves its parent at once while its rows are destroyed
 * over later frames, at most kRowsPerFrame a frame. Probes under the rows write their callbacks to
 * a shared journal, and the tests read it back to see which rows went, when and in what order.
 * ListPurge::Current is there while lists wait and null once the work is done or the scene is
 * switched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ListPurge.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineTest.h"
#include "tests/engine/Probe.h"

using engine::GameObject;
using engine::Ref;
using qv::ListPurge;
using Journal = std::vector<std::string>;

namespace {

class ListPurging : public engine::EngineTest {
 protected:
  // A list of rows under the screen, each row with a probed child.
  GameObject& MakeList(GameObject& screen, const std::string& name, int rows) {
    GameObject& list = GameObject::Create(name, &screen);
    for (int i = 0; i < rows; ++i) {
      GameObject& row = GameObject::Create(name + std::to_string(i), &list);
      // The probe sits on a child, so its journal lines prove that a callback reached below the
      // row itself.
      GameObject::Create("Icon", &row).AddComponent<enginetest::Probe>(&journal, name + std::to_string(i));
    }
    return list;
  }
  // The journal's lines of one callback, in order, then cleared.
  Journal Take(const std::string& callback) {
    // Clearing drops the lines of other callbacks as well, so a step can be read for one callback.
    // "R0:OnDestroy" yields "R0".
    Journal lines;
    for (const std::string& line : journal)
      if (line.ends_with(":" + callback)) lines.push_back(line.substr(0, line.size() - callback.size() - 1));
    journal.clear();
    return lines;
  }
  static Journal Labels(const std::string& name, int from, int to) {
    Journal labels;
    for (int i = from; i < to; ++i) labels.push_back(name + std::to_string(i));
    return labels;
  }
  Journal journal;
};

TEST_F(ListPurging, TheListLeavesAtOnceAndItsRowsGoAFewAFrameFrontToBack) {
  // Two full frames' worth and three rows over, so the purge needs a third frame.
  constexpr int kRows = ListPurge::kRowsPerFrame * 2 + 3;
  GameObject& screen = GameObject::Create("Screen");
  GameObject& list = MakeList(screen, "R", kRows);
  RunFrames(1);
  Ref<GameObject> listRef(list);
  Ref<GameObject> lastRow(list.GetTransform().GetChild(kRows - 1)->GetGameObject());
  journal.clear();

  ListPurge::Take(&list);
  // Out of the screen, its searches and its layout at once; the shown rows hear OnDisable now.
  EXPECT_EQ(screen.GetTransform().ChildCount(), 0);
  EXPECT_EQ(GameObject::Find("R0"), nullptr);
  EXPECT_FALSE(list.ActiveInHierarchy());
  EXPECT_EQ(Take("OnDisable"), Labels("R", 0, kRows));
  ASSERT_NE(ListPurge::Current(), nullptr);

  RunFrames(1);
  EXPECT_EQ(Take("OnDestroy"), Labels("R", 0, ListPurge::kRowsPerFrame));
  EXPECT_EQ(list.GetTransform().ChildCount(), kRows - ListPurge::kRowsPerFrame);
  EXPECT_TRUE(lastRow);
  RunFrames(2);
  EXPECT_EQ(Take("OnDestroy"), Labels("R", ListPurge::kRowsPerFrame, kRows));
  EXPECT_FALSE(lastRow);
  EXPECT_FALSE(listRef);
  EXPECT_EQ(ListPurge::Current(), nullptr);
  RunFrames(1);
  // The screen alone is left, so nothing made for the purge outlives it.
  EXPECT_EQ(GetEngine().ObjectCount(), 1u);
  EXPECT_TRUE(journal.empty());
}

TEST_F(ListPurging, ListsShareOneBudgetInTurnAndASceneSwitchTakesWhatIsLeft) {
  engine::SceneManager::Register("Next", [](engine::Scene&) {});
  GameObject& screen = GameObject::Create("Screen");
  GameObject& first = MakeList(screen, "A", 3);
  GameObject& second = MakeList(screen, "B", ListPurge::kRowsPerFrame * 3);
  // Hidden with its screen: the rows hear nothing more until they go.
  screen.SetActive(false);
  journal.clear();
  ListPurge::Take(&first);
  ListPurge::Take(&second);
  ListPurge::Take(nullptr);
  EXPECT_TRUE(journal.empty());
  ASSERT_NE(ListPurge::Current(), nullptr);
  // Two lists wait; the null one was ignored.
  EXPECT_EQ(ListPurge::Current()->Pending(), 2u);

  // The first list's 3 rows leave kRowsPerFrame - 3 of the budget for the second in the same
  // frame. The first list is then done and one remains pending.
  RunFrames(1);
  Journal expected = Labels("A", 0, 3);
  const Journal fromB = Labels("B", 0, ListPurge::kRowsPerFrame - 3);
  expected.insert(expected.end(), fromB.begin(), fromB.end());
  EXPECT_EQ(Take("OnDestroy"), expected);
  EXPECT_EQ(ListPurge::Current()->Pending(), 1u);

  engine::SceneManager::LoadScene("Next");
  RunFrames(1);
  // Of the second list's kRowsPerFrame * 3 rows, kRowsPerFrame - 3 are gone, so the scene switch
  // takes the other kRowsPerFrame * 2 + 3 at once.
  EXPECT_EQ(Take("OnDestroy").size(), static_cast<std::size_t>(ListPurge::kRowsPerFrame * 2 + 3));
  EXPECT_EQ(ListPurge::Current(), nullptr);
  EXPECT_EQ(GetEngine().ObjectCount(), 0u);
}

}  // namespace
