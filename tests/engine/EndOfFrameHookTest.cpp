/*
 * Checks where the end-of-frame hook falls by letting a component and the hook write to one
 * journal. The first frame runs with the object alive, the second with it destroyed beforehand,
 * and the third after the hook is removed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/scene/Engine.h"
#include "engine/testing/EngineTest.h"

namespace {

class Noter : public engine::Component {
 public:
  explicit Noter(std::vector<std::string>* journal) : journal_(journal) {}
  void LateUpdate() override { journal_->push_back("LateUpdate"); }
  void OnDestroy() override { journal_->push_back("OnDestroy"); }

 private:
  std::vector<std::string>* journal_;
};

class EndOfFrameHook : public engine::EngineTest {};

// The hook runs last in the frame: after the deferred destroys, while a destroyed object can still
// be read.
TEST_F(EndOfFrameHook, RunsAfterDestroysBeforeMemoryGoes) {
  std::vector<std::string> journal;
  engine::GameObject& o = engine::GameObject::Create("Doomed");
  o.AddComponent<Noter>(&journal);
  engine::GameObject* doomed = &o;
  bool destroyNow = false;
  auto id = GetEngine().AddEndOfFrameHook([&] {
    journal.push_back("hook");
    if (destroyNow) {
      // Dereferencing the raw pointer is valid here because the object's memory is released only
      // after the hook has run.
      EXPECT_TRUE(doomed->IsDestroyed());
      EXPECT_EQ(doomed->Name(), "Doomed");
    }
  });
  RunFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"LateUpdate", "hook"}));
  journal.clear();
  destroyNow = true;
  engine::Destroy(doomed);
  RunFrames(1);
  // LateUpdate is missing because the object was destroyed before the frame began; only its
  // pending OnDestroy is left to run.
  EXPECT_EQ(journal, (std::vector<std::string>{"OnDestroy", "hook"}));
  GetEngine().RemoveHook(id);
  journal.clear();
  RunFrames(1);
  EXPECT_TRUE(journal.empty());
}

}  // namespace
