/*
 * Checks that showing and hiding objects may pass over parts that have nothing to do, without any
 * difference a component or a caller could notice. Small components override few or no lifecycle
 * calls, while Probe writes the calls it gets into a journal shared by the test. Tests switch
 * objects on and off and compare the journal, counters or query answers with what a plain walk
 * over the tree would give. An idle part can become busy again through a new component, a routine,
 * a held button or a moved child, and most cases here make that change after the engine has
 * already passed the part by. Several tests clear the journal after set-up, so their expected
 * lists hold just the calls of the change itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Button.h"
#include "tests/engine/Probe.h"

using engine::Component;
using engine::GameObject;
using enginetest::Probe;
using Journal = std::vector<std::string>;

namespace {

// Components that declare only some of the lifecycle calls: the engine skips the others.
class Plain : public Component {};

// Only the calls a class declares (itself, through a base, even privately) are delivered.

class StartOnly : public Component {
 public:
  void Start() override { ++starts; }
  int starts = 0;
};

// Overrides nothing itself, so its Start is delivered only if an inherited override counts as
// declared.
class StartHeir : public StartOnly {};

class PrivateAwake : public Component {
 public:
  bool woke = false;

 private:
  // Private here, yet still reachable through the virtual call on the base, so it must count as
  // declared as well.
  void Awake() override { woke = true; }
};

class UpdateOnly : public Component {
 public:
  void Update() override { ++updates; }
  int updates = 0;
};

class DisableOnly : public Component {
 public:
  void OnDisable() override { ++disables; }
  int disables = 0;
};

// Counts frames in a routine and nothing else.
class Counter : public Component {
 public:
  // Counts once when the routine is started and once more for each frame that resumes it. The loop
  // has no end of its own, so a count that stands still shows that the routine was stopped from
  // outside.
  engine::Routine Count() {
    for (;;) {
      ++frames;
      co_await engine::NextFrame{};
    }
  }
  int frames = 0;
};

// Shows another object from its Update.
class Shower : public Component {
 public:
  void Update() override {
    if (target != nullptr) target->SetActive(true);
    // Cleared after use, so the object is shown once and a later hide by the test is not undone in
    // the next frame.
    target = nullptr;
  }
  GameObject* target = nullptr;
};

class ActivationSkip : public engine::EngineTest {
 protected:
  // One journal for all probes of a test, so its order is the order of calls across objects.
  Journal journal;
};

// Active self along the whole way up: what ActiveInHierarchy must answer.
bool ActiveAllTheWayUp(const GameObject& o) {
  // A destroyed object counts as inactive whatever its own flags still say.
  if (o.IsDestroyed()) return false;
  // Asks each object on the way to the root for its own flag. Slow, but independent of whatever
  // ActiveInHierarchy does to get its answer, which is why it can serve as the reference.
  for (const engine::Transform* t = &o.GetTransform(); t != nullptr; t = t->Parent())
    if (!t->GetGameObject().ActiveSelf()) return false;
  return true;
}

// Parent first, then each child's subtree in child order, inactive objects included. The query
// test relies on this order when it compares component lists.
void CollectTree(GameObject& o, std::vector<GameObject*>& out) {
  out.push_back(&o);
  for (engine::Transform* child : o.GetTransform().Children()) CollectTree(child->GetGameObject(), out);
}

// A list row of idle parts, like a mailbox row: made active, then copied under a hidden list.
GameObject& MakeRow(const std::string& name) {
  GameObject& row = GameObject::Create(name);
  row.AddComponent<Plain>();
  GameObject& icon = GameObject::Create("Icon", &row);
  icon.AddComponent<Plain>();
  GameObject::Create("Frame", &icon).AddComponent<Plain>();
  GameObject::Create("Count", &icon).AddComponent<Plain>();
  GameObject::Create("Text", &row).AddComponent<Plain>();
  GameObject& err = GameObject::Create("Err", &row);
  err.AddComponent<Plain>();
  // Hidden in the template, so that copies bring along a child that stays inactive even when its
  // row is shown.
  err.SetActive(false);
  GameObject::Create("Btn", &row).AddComponent<engine::Button>();
  return row;
}

TEST_F(ActivationSkip, PartialClassesKeepTheirCallsAndTiming) {
  GameObject& hidden = GameObject::Create("Hidden");
  // Hidden before anything is added, so the components below have had none of their calls when the
  // shower acts.
  hidden.SetActive(false);
  auto& update = GameObject::Create("U", &hidden).AddComponent<UpdateOnly>();
  auto& start = GameObject::Create("S", &hidden).AddComponent<StartHeir>();
  auto& disable = GameObject::Create("D", &hidden).AddComponent<DisableOnly>();
  auto& awake = GameObject::Create("A", &hidden).AddComponent<PrivateAwake>();
  // The shower has to sit outside the hidden tree, since its Update must run to do the showing.
  GameObject::Create("Shower").AddComponent<Shower>().target = &hidden;
  RunFrames(1);
  // Shown during an Update: the first Update and the Start come the frame after.
  EXPECT_TRUE(awake.woke);
  EXPECT_EQ(update.updates, 0);
  EXPECT_EQ(start.starts, 0);
  RunFrames(1);
  EXPECT_EQ(update.updates, 1);
  EXPECT_EQ(start.starts, 1);
  // Three rounds give three OnDisable calls and the hide after the loop a fourth. Start has
  // already run and must not be repeated.
  for (int i = 0; i < 3; ++i) {
    hidden.SetActive(false);
    hidden.SetActive(true);
  }
  hidden.SetActive(false);
  EXPECT_EQ(disable.disables, 4);
  EXPECT_EQ(start.starts, 1);
  hidden.SetActive(true);
  RunFrames(1);
  // No frame ran during the toggling, so the count goes from 1 to 2 however often the object was
  // shown.
  EXPECT_EQ(update.updates, 2);
}

TEST_F(ActivationSkip, BusyObjectsBelowIdleOnesStillHearEveryChange) {
  GameObject& root = GameObject::Create("Root");
  GameObject* under = &root;
  // Builds a chain of four idle objects, each with an idle side child, and then hangs the one
  // probe below the last. A change at the root has to pass four levels with nothing to call and
  // still arrive; afterwards "under" points at the deepest idle object.
  for (int depth = 0; depth < 4; ++depth) {
    under = &GameObject::Create("Plain", under);
    under->AddComponent<Plain>();
    GameObject::Create("Side", under).AddComponent<Plain>();
  }
  GameObject::Create("Deep", under).AddComponent<Probe>(&journal, "deep");
  RunFrames(1);
  journal.clear();
  for (int i = 0; i < 2; ++i) {
    root.SetActive(false);
    root.SetActive(true);
  }
  EXPECT_EQ(journal, (Journal{"deep:OnDisable", "deep:OnEnable", "deep:OnDisable", "deep:OnEnable"}));
  // A component added to an idle object is heard at the next change.
  root.SetActive(false);
  under->AddComponent<Probe>(&journal, "late");
  journal.clear();
  root.SetActive(true);
  // The late probe was added while hidden, so its Awake waits for the showing. It sits on the
  // parent of the deep object and is therefore called first.
  EXPECT_EQ(journal, (Journal{"late:Awake", "late:OnEnable", "deep:OnEnable"}));
}

TEST_F(ActivationSkip, RoutineOfAnIdleComponentStopsWhenItsObjectHides) {
  GameObject& o = GameObject::Create("O");
  auto& counter = o.AddComponent<Counter>();
  // One hide and show before the routine starts lets the engine see the object as idle; the
  // routine started afterwards has to make the next hide reach it.
  o.SetActive(false);
  o.SetActive(true);
  counter.StartRoutine("Count", counter.Count());
  RunFrames(2);
  // One count at the start of the routine plus one for each of the two frames.
  EXPECT_EQ(counter.frames, 3);
  o.SetActive(false);
  EXPECT_FALSE(counter.IsRoutineRunning("Count"));
  RunFrames(2);
  EXPECT_EQ(counter.frames, 3);
}

TEST_F(ActivationSkip, HeldButtonForgetsThePressWhenItsObjectHides) {
  // Both cases press the button after it was hidden and shown while idle; the second also switches
  // the component off and on while hidden, which must not make the engine lose track of it.
  struct Step {
    bool toggleEnabledWhileHidden;
  };
  for (const Step step : {Step{false}, Step{true}}) {
    GameObject& o = GameObject::Create("Btn");
    auto& button = o.AddComponent<engine::Button>();
    RunFrames(1);
    // Hidden and shown while idle, possibly switched off and on meanwhile.
    o.SetActive(false);
    if (step.toggleEnabledWhileHidden) {
      button.SetEnabled(false);
      button.SetEnabled(true);
    }
    o.SetActive(true);
    button.OnPress(true);
    EXPECT_EQ(button.GetState(), engine::Button::State::Pressed);
    o.SetActive(false);
    o.SetActive(true);
    // The press was never released, so without the hide reaching the button it would still be
    // Pressed here.
    EXPECT_EQ(button.GetState(), engine::Button::State::Normal) << step.toggleEnabledWhileHidden;
    engine::Destroy(&o);
    // The frame lets the destruction finish before the next case builds its own button.
    RunFrames(1);
  }
}

TEST_F(ActivationSkip, IdleSubtreesAnswerEveryQueryAsTheirAncestorsSay) {
  GameObject& screen = GameObject::Create("Screen");
  GameObject& list = GameObject::Create("List", &screen);
  list.AddComponent<Probe>(&journal, "list");
  GameObject& elsewhere = GameObject::Create("Elsewhere");
  elsewhere.SetActive(false);
  list.SetActive(false);
  GameObject& original = MakeRow("Row");
  std::vector<GameObject*> rows;
  // The four copies are made below the already hidden list, and the original joins last. Thus
  // rows[0] is the first child named Row(Clone), the one the path lookup below has to find.
  for (int i = 0; i < 4; ++i) rows.push_back(engine::Instantiate(original, &list));
  original.GetTransform().SetParent(&list.GetTransform());
  rows.push_back(&original);
  RunFrames(1);
  GameObject& moved = *rows[2];
  GameObject& loose = *rows[3];
  struct Step {
    const char* what;
    std::function<void()> act;
  };
  // The steps build on one another: each starts from the tree the previous one left, so reordering
  // or removing one changes what the later ones test.
  const std::vector<Step> steps = {
      {"show the list", [&] { list.SetActive(true); }},
      {"hide the screen", [&] { screen.SetActive(false); }},
      {"show the screen", [&] { screen.SetActive(true); }},
      {"hide an icon", [&] { FindChild(rows[1], "Icon")->SetActive(false); }},
      {"move a row under a hidden root", [&] { moved.GetTransform().SetParent(&elsewhere.GetTransform()); }},
      {"show that root", [&] { elsewhere.SetActive(true); }},
      {"move it back", [&] { moved.GetTransform().SetParent(&list.GetTransform()); }},
      {"make a row a root", [&] { loose.GetTransform().SetParent(nullptr); }},
      {"hide the list", [&] { list.SetActive(false); }},
      {"show an error mark meanwhile", [&] { FindChild(rows[0], "Err")->SetActive(true); }},
      {"give a deep part a new child", [&] { GameObject::Create("New", FindChild(rows[0], "Icon/Frame")); }},
      {"show the list again", [&] { list.SetActive(true); }},
      {"destroy an icon", [&] { engine::Destroy(FindChild(rows[1], "Icon")); }},
      {"hide the screen again", [&] { screen.SetActive(false); }},
  };
  for (const Step& step : steps) {
    step.act();
    std::vector<GameObject*> all;
    // These three roots cover every row wherever the steps have put it. The loose row lies under
    // the screen until it is made a root, so until then it is visited twice, which merely repeats
    // the check.
    for (GameObject* root : {&screen, &elsewhere, &loose}) CollectTree(*root, all);
    for (GameObject* o : all)
      EXPECT_EQ(o->ActiveInHierarchy(), ActiveAllTheWayUp(*o)) << step.what << ": " << o->Name();
    std::vector<Plain*> underScreen = screen.GetComponentsInChildren<Plain>();
    std::vector<Plain*> wanted;
    std::vector<GameObject*> screenTree;
    CollectTree(screen, screenTree);
    for (GameObject* o : screenTree)
      if (Plain* plain = o->GetComponent<Plain>(); plain != nullptr && ActiveAllTheWayUp(*o))
        wanted.push_back(plain);
    // Comparing vectors checks the order too: components come back in tree order, with those on
    // inactive objects left out.
    EXPECT_EQ(underScreen, wanted) << step.what;
    // Find answers active objects alone, so the expected result turns to null as soon as the frame
    // or anything above it is hidden.
    GameObject* frame = FindChild(rows[0], "Icon/Frame");
    EXPECT_EQ(GameObject::Find("Screen/List/Row(Clone)/Icon/Frame"),
              ActiveAllTheWayUp(*frame) ? frame : nullptr)
        << step.what;
    EXPECT_EQ(FindChild(rows[0], "Btn")->GetComponent<engine::Button>()->IsActiveAndEnabled(),
              ActiveAllTheWayUp(*FindChild(rows[0], "Btn")))
        << step.what;
    // Runs after the checks, so the answers must be right directly after the change and not one
    // frame later.
    RunFrames(1);
  }
  // Set-up gives the first three entries: the probe is added while shown and then hidden. Start
  // waits for the frame after the first showing, because no frame had run before the list was
  // hidden. The remaining pairs follow the list and the screen; steps on rows, icons and the other
  // root add nothing.
  EXPECT_EQ(journal, (Journal{"list:Awake", "list:OnEnable", "list:OnDisable", "list:OnEnable", "list:Start",
                              "list:OnDisable", "list:OnEnable", "list:OnDisable", "list:OnEnable",
                              "list:OnDisable"}));
}

TEST_F(ActivationSkip, WhatJoinsAnIdleSubtreeHearsItsChanges) {
  GameObject& list = GameObject::Create("List");
  list.AddComponent<Probe>(&journal, "list");
  list.SetActive(false);
  GameObject& original = MakeRow("Row");
  GameObject& row = *engine::Instantiate(original, &list);
  // The template goes away, so the copy below the hidden list is the only row left.
  engine::Destroy(&original);
  RunFrames(1);
  journal.clear();
  GameObject& frame = *FindChild(&row, "Icon/Frame");
  // A busy component on a deep part, a busy child under one, a routine and a held button.
  frame.AddComponent<Probe>(&journal, "frame");
  GameObject::Create("Child", FindChild(&row, "Text")).AddComponent<Probe>(&journal, "child");
  list.SetActive(true);
  // Added and started after the list was shown, so the part becomes busy between two changes, with
  // no lifecycle call to announce it.
  auto& counter = FindChild(&row, "Icon/Count")->AddComponent<Counter>();
  counter.StartRoutine("Count", counter.Count());
  auto& button = *FindChild(&row, "Btn")->GetComponent<engine::Button>();
  button.OnPress(true);
  EXPECT_EQ(button.GetState(), engine::Button::State::Pressed);
  list.SetActive(false);
  EXPECT_FALSE(counter.IsRoutineRunning("Count"));
  EXPECT_EQ(button.GetState(), engine::Button::State::Normal);
  list.SetActive(true);
  engine::Destroy(&list);
  RunFrames(1);
  // Probes added while hidden get Awake just before their first OnEnable. Showing and hiding run
  // from parent to child, and the icon's subtree comes before the text's; OnDestroy reaches the
  // list last, after what lies below it.
  EXPECT_EQ(journal,
            (Journal{"list:OnEnable", "frame:Awake", "frame:OnEnable", "child:Awake", "child:OnEnable",
                     "list:OnDisable", "frame:OnDisable", "child:OnDisable", "list:OnEnable",
                     "frame:OnEnable", "child:OnEnable", "list:OnDisable", "frame:OnDisable",
                     "child:OnDisable", "frame:OnDestroy", "child:OnDestroy", "list:OnDestroy"}));
}

// A busy parent's children that follow it or are hidden themselves are passed by; whatever makes
// one of them need its parent's changes again brings the visits back.
TEST_F(ActivationSkip, ChildrenPassedByHearChangesOnceTheyNeedThem) {
  // The following child has just a Counter, so there is nothing to call on it. The hidden child
  // has a probe but is itself switched off, so changes of the parent do not alter its state. Both
  // can be passed by until a step changes that.
  struct Tree {
    GameObject* parent;
    GameObject* following;
    GameObject* hidden;
    Counter* counter;
  };
  struct Step {
    const char* what;
    std::function<void(Tree&)> act;
    // The journal of the change and one hide and show of the parent.
    Journal wanted;
  };
  const std::vector<Step> steps = {
      {"show the hidden child",
       [](Tree& t) { t.hidden->SetActive(true); },
       {"h:OnEnable", "p:OnDisable", "h:OnDisable", "p:OnEnable", "h:OnEnable"}},
      {"show it while the parent is hidden",
       [](Tree& t) {
         // Switching the child on below a hidden parent makes no call yet; its OnEnable comes when
         // the parent is shown. The parent's calls appear twice because the common hide and show
         // follows this step.
         t.parent->SetActive(false);
         t.hidden->SetActive(true);
         t.parent->SetActive(true);
       },
       {"p:OnDisable", "p:OnEnable", "h:OnEnable", "p:OnDisable", "h:OnDisable", "p:OnEnable", "h:OnEnable"}},
      {"give the following child a busy component",
       [this](Tree& t) { t.following->AddComponent<Probe>(&journal, "f"); },
       {"f:Awake", "f:OnEnable", "p:OnDisable", "f:OnDisable", "p:OnEnable", "f:OnEnable"}},
      {"make a busy child",
       [this](Tree& t) { GameObject::Create("New", t.parent).AddComponent<Probe>(&journal, "n"); },
       {"n:Awake", "n:OnEnable", "p:OnDisable", "n:OnDisable", "p:OnEnable", "n:OnEnable"}},
      {"move a busy object under it",
       [this](Tree& t) {
         // Created as a root, so Awake and OnEnable come there. The move from one active place to
         // another adds no entry.
         GameObject& moved = GameObject::Create("Moved");
         moved.AddComponent<Probe>(&journal, "m");
         moved.GetTransform().SetParent(&t.parent->GetTransform());
       },
       {"m:Awake", "m:OnEnable", "p:OnDisable", "m:OnDisable", "p:OnEnable", "m:OnEnable"}},
      {"start a routine on the following child",
       [](Tree& t) { t.counter->StartRoutine("Count", t.counter->Count()); },
       {"p:OnDisable", "p:OnEnable"}},
  };
  for (const Step& step : steps) {
    // A fresh tree for each step, so unlike the query test above these steps do not depend on one
    // another.
    GameObject& parent = GameObject::Create("Parent");
    parent.AddComponent<Probe>(&journal, "p");
    GameObject& following = GameObject::Create("Following", &parent);
    Tree tree{&parent, &following, &GameObject::Create("Hidden", &parent),
              &following.AddComponent<Counter>()};
    tree.hidden->AddComponent<Probe>(&journal, "h");
    tree.hidden->SetActive(false);
    // Settled: the walks have seen that no child needs them.
    for (int i = 0; i < 2; ++i) {
      parent.SetActive(false);
      parent.SetActive(true);
    }
    RunFrames(1);
    journal.clear();
    step.act(tree);
    parent.SetActive(false);
    // Decisive for the routine step: its journal shows just the parent's calls, so the stopped
    // routine is the only sign that the following child was reached. In the other steps the
    // routine was never started.
    EXPECT_FALSE(tree.counter->IsRoutineRunning("Count")) << step.what;
    parent.SetActive(true);
    EXPECT_EQ(journal, step.wanted) << step.what;
    for (GameObject* o : {tree.parent, tree.following, tree.hidden})
      EXPECT_EQ(o->ActiveInHierarchy(), ActiveAllTheWayUp(*o)) << step.what << ": " << o->Name();
    engine::Destroy(&parent);
    RunFrames(1);
    journal.clear();
  }
}

// A busy object's idle components are passed by unread; made busy again (a routine, a held
// button) or their place taken by a busy one after a removal, they are read again.
TEST_F(ActivationSkip, IdleComponentsOfABusyObjectAreReadAgainOnceBusy) {
  GameObject& o = GameObject::Create("O");
  // Added first, so that its later removal frees a place ahead of the other components.
  auto& gone = o.AddComponent<Plain>();
  o.AddComponent<Probe>(&journal, "o");
  auto& counter = o.AddComponent<Counter>();
  auto& button = o.AddComponent<engine::Button>();
  // Past the first few places every component is read anyway.
  for (int i = 0; i < 8; ++i) o.AddComponent<Plain>();
  o.AddComponent<Probe>(&journal, "last");
  const auto hideAndShow = [&o] {
    o.SetActive(false);
    o.SetActive(true);
  };
  hideAndShow();
  RunFrames(1);
  // By now the counter and the button have been through hides while idle, before either is made
  // busy.
  hideAndShow();
  counter.StartRoutine("Count", counter.Count());
  o.SetActive(false);
  EXPECT_FALSE(counter.IsRoutineRunning("Count"));
  o.SetActive(true);
  button.OnPress(true);
  EXPECT_EQ(button.GetState(), engine::Button::State::Pressed);
  hideAndShow();
  EXPECT_EQ(button.GetState(), engine::Button::State::Normal);
  // The busy probe moves into the removed component's place when the frame frees it.
  engine::Destroy(&gone);
  RunFrames(1);
  journal.clear();
  hideAndShow();
  // Calls still come in the order the probes were added, whatever place the removal left them in.
  EXPECT_EQ(journal, (Journal{"o:OnDisable", "last:OnDisable", "o:OnEnable", "last:OnEnable"}));
}

}  // namespace
