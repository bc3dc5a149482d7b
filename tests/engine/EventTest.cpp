/*
 * Tests an event's handler list under change: handlers that add or remove others during a raise,
 * and member handlers whose owner gets destroyed. A raise works on the list as it stood when it
 * began, so changes count from the next raise.
 */
#include <gtest/gtest.h>

#include "engine/event/Event.h"
#include "engine/object/GameObject.h"
#include "engine/testing/EngineTest.h"

namespace {

using Journal = std::vector<std::string>;

TEST(Event, RaiseOverSnapshotWhileHandlersUnsubscribeAndSubscribe) {
  engine::Event<int> event;
  Journal journal;
  // Declared before the first handler, which captures it by reference and so sees the id assigned
  // further down.
  engine::Event<int>::HandlerId second = 0;
  event.Add([&](int v) {
    journal.push_back("first:" + std::to_string(v));
    event.Remove(second);  // still called in this raise
    event.Add([&](int w) { journal.push_back("late:" + std::to_string(w)); });
  });
  second = event.Add([&](int v) { journal.push_back("second:" + std::to_string(v)); });
  event.Raise(1);
  EXPECT_EQ(journal, (Journal{"first:1", "second:1"}));
  journal.clear();
  event.Raise(2);
  // Raise 2 calls the one "late" handler added in raise 1; the one it adds itself has to wait.
  EXPECT_EQ(journal, (Journal{"first:2", "late:2"}));
  event.Remove(9999);  // absent: nothing
  event.Clear();
  event.Raise(3);
  EXPECT_EQ(event.Count(), 0);
}

class Label : public engine::Component {
 public:
  int shown = 0;
  void Show() { ++shown; }
};

class Events : public engine::EngineTest {};

TEST_F(Events, MemberHandlersRemoveByObjectAndSkipDestroyedObjects) {
  engine::Event<> reload;
  auto& a = engine::GameObject::Create("A").AddComponent<Label>();
  auto& b = engine::GameObject::Create("B").AddComponent<Label>();
  reload.Add(&a, &Label::Show);
  reload.Add(&b, &Label::Show);
  reload.Raise();
  reload.Remove(&a, &Label::Show);
  reload.Remove(&a, &Label::Show);  // absent
  reload.Raise();
  EXPECT_EQ(a.shown, 1);
  EXPECT_EQ(b.shown, 2);
  engine::Destroy(&b.GetGameObject());
  reload.Raise();
  // Reading the destroyed label is valid until the frame below ends.
  EXPECT_EQ(b.shown, 2);
  EXPECT_EQ(reload.Count(), 0);
  RunFrames(1);
}

}  // namespace
