/*
 * Drives engine routines, which are C++ coroutines started by a component, one frame at a time and
 * checks when they resume, when they end and who can end them. Small components supply the bodies,
 * which write to a journal or count ticks. StartRoutine runs a body to its first wait, RunFrames
 * or RunSeconds then moves the engine on, and the journal shows the order of events. A frame lasts
 * 1/60 s, so waits can be stated as exact frame counts. Later fixtures cover routines that end
 * others as they end, handles that outlive their routine, and reuse of coroutine frames.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/testing/EngineTest.h"
#include "engine/time/Time.h"

using engine::GameObject;
using engine::Routine;
using Journal = std::vector<std::string>;

namespace {

class Runner : public engine::Component {
 public:
  Journal journal;
  int ticks = 0;
  bool flag = false;

  Routine Steps(std::string tag) {
    journal.push_back(tag + ":begin");
    co_await engine::NextFrame();
    journal.push_back(tag + ":frame");
    // A wait of zero seconds is still a wait: it costs one more frame, so "zero" comes in the
    // second frame after the start.
    co_await engine::WaitSeconds(0.0f);
    journal.push_back(tag + ":zero");
  }
  Routine Wait(float seconds) {
    co_await engine::WaitSeconds(seconds);
    journal.push_back("waited");
  }
  Routine WaitReal(float seconds) {
    co_await engine::WaitSecondsRealtime(seconds);
    journal.push_back("waited-real");
  }
  // Ticks once inside StartRoutine and then once a frame, so after n frames one ticker has added n
  // + 1. The loop has no exit, so it ends only when it is stopped or its object goes inactive or
  // is destroyed.
  Routine Ticker() {
    while (true) {
      ++ticks;
      co_await engine::NextFrame();
    }
  }
  Routine Until() {
    co_await engine::WaitUntil([this] { return flag; });
    journal.push_back("until");
  }
  Routine Child(std::string tag) {
    journal.push_back(tag + ":child-begin");
    co_await engine::NextFrame();
    journal.push_back(tag + ":child-end");
  }
  Routine Parent() {
    journal.push_back("parent-begin");
    // The child is awaited directly, without StartRoutine, so it has no name of its own and runs
    // as part of the parent.
    co_await Child("a");
    journal.push_back("parent-after-child");
    co_await Child("b");
    journal.push_back("parent-end");
  }
  Routine AwaitHandle(engine::RoutineHandle other) {
    co_await other;
    journal.push_back("other-ended");
  }
  Routine EndOfFrame() {
    co_await engine::WaitEndOfFrame();
    journal.push_back("end-of-frame");
  }
  Routine EveryEndOfFrame(int frames) {
    for (int i = 0; i < frames; ++i) {
      co_await engine::WaitEndOfFrame();
      journal.push_back("eof" + std::to_string(i));
    }
  }
  // Writes only straight after "until", which proves that the routine resumed earlier in the same
  // frame. In later frames "late" is the last entry, so nothing more is added.
  void LateUpdate() override {
    if (!journal.empty() && journal.back() == "until") journal.push_back("late");
  }
};

class Routines : public engine::EngineTest {
 protected:
  Runner& MakeRunner() { return GameObject::Create("R").AddComponent<Runner>(); }
};

TEST_F(Routines, RunsToFirstWaitAtOnceThenOnceAFrame) {
  Runner& r = MakeRunner();
  r.StartRoutine("Steps", r.Steps("s"));
  EXPECT_EQ(r.journal, (Journal{"s:begin"}));
  RunFrames(1);
  EXPECT_EQ(r.journal, (Journal{"s:begin", "s:frame"}));
  RunFrames(1);
  EXPECT_EQ(r.journal, (Journal{"s:begin", "s:frame", "s:zero"}));
  EXPECT_FALSE(r.IsRoutineRunning("Steps"));
}

struct ScaleCase {
  float scale;
  float seconds;
  int frames;  // frames until resumed
};

TEST_F(Routines, ScaledWaitsFollowTimeScale) {
  // 1/60 s frames: 1 s at 1.8 takes ceil(1 / 0.03) frames; 0.001 s at 0.0001 takes 600 frames.
  const ScaleCase cases[] = {{1.0f, 1.0f, 60}, {1.8f, 1.0f, 34}, {0.0001f, 0.001f, 600}};
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.scale);
    // Runners of earlier cases are still alive but have no routine left, so the new scale cannot
    // disturb them.
    engine::Time::timeScale = c.scale;
    Runner& r = MakeRunner();
    r.StartRoutine("Wait", r.Wait(c.seconds));
    // One frame short of the expected count must leave the journal empty. At scale 1.8, 33 frames
    // give 0.99 s of game time and the 34th brings it to 1.02 s.
    RunFrames(c.frames - 1);
    EXPECT_TRUE(r.journal.empty());
    RunFrames(1);
    EXPECT_EQ(r.journal, (Journal{"waited"}));
  }
}

TEST_F(Routines, TimeScaleZeroHoldsGameWaitsButNotRealtimeWaits) {
  engine::Time::timeScale = 0.0f;
  Runner& r = MakeRunner();
  r.StartRoutine("Wait", r.Wait(0.5f));
  r.StartRoutine("Real", r.WaitReal(0.5f));
  // 600 frames pass while game time stands still; the real-time wait needs 30 of them.
  RunSeconds(10.0);
  EXPECT_EQ(r.journal, (Journal{"waited-real"}));
  EXPECT_FLOAT_EQ(engine::Time::time, 0.0f);
  engine::Time::timeScale = 1.0f;
  // The held wait made no progress at scale 0, so it still needs its full 0.5 s once time moves
  // again.
  RunSeconds(0.5);
  EXPECT_EQ(r.journal, (Journal{"waited-real", "waited"}));
}

TEST_F(Routines, StopByNameStopsEveryInstanceOfThatNameOnly) {
  Runner& r = MakeRunner();
  r.StartRoutine("Tick", r.Ticker());
  r.StartRoutine("Tick", r.Ticker());
  r.StartRoutine("Other", r.Ticker());
  EXPECT_EQ(r.ticks, 3);
  RunFrames(1);
  EXPECT_EQ(r.ticks, 6);
  r.StopRoutine("Tick");
  EXPECT_FALSE(r.IsRoutineRunning("Tick"));
  RunFrames(2);
  // Only "Other" is left for these two frames: 6 + 2 = 8.
  EXPECT_EQ(r.ticks, 8);
  r.StopAllRoutines();
  RunFrames(2);
  EXPECT_EQ(r.ticks, 8);
}

TEST_F(Routines, RestartStopsThenStarts) {
  Runner& r = MakeRunner();
  r.StartRoutine("Wait", r.Wait(1.0f));
  RunSeconds(0.5);
  // The first wait would end at 1.0 s. The new one starts at 0.5 s and ends at 1.5 s, so the
  // journal is still empty at 1.4 s and filled at 1.6 s.
  r.RestartRoutine("Wait", r.Wait(1.0f));
  RunSeconds(0.9);
  EXPECT_TRUE(r.journal.empty());
  RunSeconds(0.2);
  EXPECT_EQ(r.journal, (Journal{"waited"}));
}

TEST_F(Routines, DeactivationEndsRoutinesForGood) {
  Runner& r = MakeRunner();
  r.StartRoutine("Tick", r.Ticker());
  r.GetGameObject().SetActive(false);
  // Activating the object again does not revive the routine: ticks stays at the 1 counted inside
  // StartRoutine.
  r.GetGameObject().SetActive(true);
  RunFrames(3);
  EXPECT_EQ(r.ticks, 1);
  EXPECT_FALSE(r.IsRoutineRunning("Tick"));
}

TEST_F(Routines, DeactivatingAnAncestorOrMovingUnderAnInactiveParentEndsRoutines) {
  GameObject& parent = GameObject::Create("Parent");
  GameObject& hidden = GameObject::Create("Hidden");
  hidden.SetActive(false);
  Runner& a = GameObject::Create("A", &parent).AddComponent<Runner>();
  Runner& b = GameObject::Create("B").AddComponent<Runner>();
  a.StartRoutine("Tick", a.Ticker());
  b.StartRoutine("Tick", b.Ticker());
  parent.SetActive(false);
  // B stays active in itself, but under Hidden it is inactive in the hierarchy. That ends its
  // routine just as switching off Parent ends the one of A.
  b.GetTransform().SetParent(&hidden.GetTransform());
  parent.SetActive(true);
  hidden.SetActive(true);
  RunFrames(2);
  EXPECT_EQ(a.ticks, 1);
  EXPECT_EQ(b.ticks, 1);
}

TEST_F(Routines, DisablingTheComponentKeepsRoutines) {
  Runner& r = MakeRunner();
  r.StartRoutine("Tick", r.Ticker());
  // Disabling the component differs from deactivating its object: the ticker goes on, giving 1 at
  // the start plus 2 frames.
  r.SetEnabled(false);
  RunFrames(2);
  EXPECT_EQ(r.ticks, 3);
}

TEST_F(Routines, StartOnInactiveObjectIsRefusedWithLog) {
  Runner& r = MakeRunner();
  r.GetGameObject().SetActive(false);
  // Calling Ticker() only creates the coroutine; its body does not run until StartRoutine accepts
  // it. A refusal therefore leaves ticks at 0 and still gives back a handle, one that is not
  // running.
  auto handle = r.StartRoutine("Tick", r.Ticker());
  EXPECT_EQ(r.ticks, 0);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(Logs().Contains("StartRoutine Tick"));
}

TEST_F(Routines, DestroyEndsRoutines) {
  Runner& r = MakeRunner();
  r.StartRoutine("Tick", r.Ticker());
  engine::Destroy(&r.GetGameObject());
  RunFrames(3);
  EXPECT_EQ(GetEngine().Routines().RunningCount(), 0);
}

TEST_F(Routines, AwaitingAnotherRoutineWaitsForItsEnd) {
  Runner& r = MakeRunner();
  r.StartRoutine("Parent", r.Parent());
  EXPECT_EQ(r.journal, (Journal{"parent-begin", "a:child-begin"}));
  RunFrames(1);
  // When child a ends, the parent resumes in the same frame and enters child b at once, so one
  // frame adds three entries and none is lost between the children.
  EXPECT_EQ(r.journal,
            (Journal{"parent-begin", "a:child-begin", "a:child-end", "parent-after-child", "b:child-begin"}));
  RunFrames(1);
  EXPECT_EQ(r.journal.back(), "parent-end");

  r.journal.clear();
  auto waiting = r.StartRoutine("Wait", r.Wait(0.1f));
  // The awaiting routine resumes in the frame in which the other one ends: 0.1 s is 6 frames, and
  // both entries are there after them.
  r.StartRoutine("Await", r.AwaitHandle(waiting));
  RunSeconds(0.1);
  EXPECT_EQ(r.journal, (Journal{"waited", "other-ended"}));
}

TEST_F(Routines, StoppingParentStopsNestedChild) {
  Runner& r = MakeRunner();
  r.StartRoutine("Parent", r.Parent());
  // The parent is suspended inside child a here. If the child outlived it, "a:child-end" would
  // appear in the next frame.
  r.StopRoutine("Parent");
  RunFrames(3);
  EXPECT_EQ(r.journal, (Journal{"parent-begin", "a:child-begin"}));
}

TEST_F(Routines, WaitUntilResumesInRoutinePhaseBeforeLateUpdate) {
  Runner& r = MakeRunner();
  r.StartRoutine("Until", r.Until());
  RunFrames(2);
  EXPECT_TRUE(r.journal.empty());
  r.flag = true;
  RunFrames(1);
  EXPECT_EQ(r.journal, (Journal{"until", "late"}));
}

// A plain type with IsReady() and no engine base class is enough for co_await.
struct Reply {
  bool ready = false;
  bool IsReady() const { return ready; }
};

class Awaiter : public engine::Component {
 public:
  // Not owned. It must be set before Body starts, since the body dereferences it at once. The wait
  // watches this very object, so setting ready on it later ends the wait.
  Reply* reply = nullptr;
  bool resumed = false;
  Routine Body() {
    co_await *reply;
    resumed = true;
  }
};

TEST_F(Routines, AnyObjectWithIsReadyCanBeAwaited) {
  Reply reply;
  auto& a = GameObject::Create("A").AddComponent<Awaiter>();
  a.reply = &reply;
  a.StartRoutine("Body", a.Body());
  RunFrames(2);
  EXPECT_FALSE(a.resumed);
  // Completed from another thread through the main-thread queue, drained before routines.
  GetEngine().Post([&] { reply.ready = true; });
  RunFrames(1);
  EXPECT_TRUE(a.resumed);
}

TEST_F(Routines, EndOfFrameRunsAfterLateUpdateInSameFrame) {
  Runner& r = MakeRunner();
  std::vector<std::string> order;
  // Records how many journal entries exist at draw time. "draw:0" means that drawing came before
  // the routine resumed, and the entry found after the frame means that it resumed in that same
  // frame.
  GetEngine().AddDrawHook([&] { order.push_back("draw:" + std::to_string(r.journal.size())); });
  r.StartRoutine("Eof", r.EndOfFrame());
  RunFrames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"draw:0"}));
  EXPECT_EQ(r.journal, (Journal{"end-of-frame"}));
}

TEST_F(Routines, EndOfFrameWaitsComeOncePerFrameAfterQuietFramesAndFromTheirOwnPhase) {
  Runner& r = MakeRunner();
  RunFrames(3);  // nothing waits for the end of a frame
  r.StartRoutine("Eof", r.EveryEndOfFrame(3));
  // A wait begun while end-of-frame waits are being resumed belongs to the next frame; otherwise
  // all three entries would land in this one.
  RunFrames(1);
  EXPECT_EQ(r.journal, (Journal{"eof0"}));
  RunFrames(1);
  EXPECT_EQ(r.journal, (Journal{"eof0", "eof1"}));
  // One entry is left to come, so the other four frames must add nothing.
  RunFrames(5);
  EXPECT_EQ(r.journal, (Journal{"eof0", "eof1", "eof2"}));
  r.StartRoutine("Eof", r.EndOfFrame());
  RunFrames(1);
  EXPECT_EQ(r.journal.back(), "end-of-frame");
  EXPECT_EQ(GetEngine().Routines().RunningCount(), 0);
}

}  // namespace

namespace {

class Chains : public engine::Component {
 public:
  std::vector<std::string> journal;
  Routine Short() {
    co_await engine::NextFrame();
    journal.push_back("short-done");
  }
  Routine Outer() {
    // Short is started as a routine with a name of its own and awaited through its handle, unlike
    // the direct await in Runner::Parent.
    co_await StartRoutine("Short", Short());
    journal.push_back("outer-after");
  }
  Routine Throws() {
    co_await engine::NextFrame();
    throw std::runtime_error("bad cell");
  }
  Routine DestroysOwnObject() {
    journal.push_back("before");
    // Destroy does not cut the routine off in the middle of a step: it runs on to its next
    // co_await and is not resumed after that.
    engine::Destroy(&GetGameObject());
    journal.push_back("still-running");
    co_await engine::NextFrame();
    journal.push_back("never");
  }
};

class RoutineEdges : public engine::EngineTest {};

TEST_F(RoutineEdges, AwaitingAStartedRoutinesHandle) {
  auto& c = GameObject::Create("C").AddComponent<Chains>();
  c.StartRoutine("Outer", c.Outer());
  RunFrames(2);
  EXPECT_EQ(c.journal, (std::vector<std::string>{"short-done", "outer-after"}));
}

TEST_F(RoutineEdges, ExceptionEndsTheRoutineWithALogLine) {
  auto& c = GameObject::Create("C").AddComponent<Chains>();
  c.StartRoutine("Throws", c.Throws());
  // The exception must not escape through RunFrames. It ends the routine, and the log line joins
  // the routine's name with the text of what().
  RunFrames(2);
  EXPECT_TRUE(Logs().Contains("Routine Throws failed: bad cell"));
  EXPECT_FALSE(c.IsRoutineRunning("Throws"));
}

TEST_F(RoutineEdges, RoutineThatDestroysItsObjectRunsToItsNextWaitOnly) {
  auto& c = GameObject::Create("C").AddComponent<Chains>();
  // The journal lies inside the component, so this pointer is good only while the object's memory
  // lives. The draw hook copies the entries during the frame and is removed before the next one,
  // when it would read freed memory.
  std::vector<std::string>* journal = &c.journal;
  std::vector<std::string> seen;
  engine::Engine::HookId hook = GetEngine().AddDrawHook([&] { seen = *journal; });
  c.StartRoutine("D", c.DestroysOwnObject());
  RunFrames(1);  // memory lives to the end of this frame
  GetEngine().RemoveHook(hook);
  EXPECT_EQ(seen, (std::vector<std::string>{"before", "still-running"}));
  RunFrames(2);
  EXPECT_EQ(GetEngine().Routines().RunningCount(), 0);
}

}  // namespace

namespace {

// Ends another routine of its owner, or starts one, when its frame goes (its locals' destructors
// run then).
class OnEnd {
 public:
  explicit OnEnd(std::function<void()> act) : act_(std::move(act)) {}
  // A copy would run the action a second time from its own destructor.
  OnEnd(const OnEnd&) = delete;
  OnEnd& operator=(const OnEnd&) = delete;
  ~OnEnd() { act_(); }

 private:
  std::function<void()> act_;
};

class Owner : public engine::Component {
 public:
  Journal journal;
  Routine Tick(std::string tag) {
    while (true) {
      journal.push_back(tag);
      co_await engine::NextFrame();
    }
  }
  // The OnEnd local lives in the coroutine frame, so onEnd runs when that frame is destroyed,
  // whether a stop or a deactivation causes it.
  Routine TickThen(std::string tag, std::function<void()> onEnd) {
    OnEnd end(std::move(onEnd));
    while (true) {
      journal.push_back(tag);
      co_await engine::NextFrame();
    }
  }
};

class RoutineOwners : public engine::EngineTest {};

TEST_F(RoutineOwners, StopsReachOnlyTheirOwnersRoutinesWhateverTheStartOrder) {
  Owner& a = GameObject::Create("A").AddComponent<Owner>();
  Owner& b = GameObject::Create("B").AddComponent<Owner>();
  // The starts of both owners are interleaved, and the two "X" of A are the first and last of all,
  // so a stop must find them apart from each other and pass over the "X" of B between them.
  a.StartRoutine("X", a.Tick("a1"));
  b.StartRoutine("X", b.Tick("b1"));
  a.StartRoutine("Y", a.Tick("a2"));
  b.StartRoutine("Y", b.Tick("b2"));
  a.StartRoutine("X", a.Tick("a3"));
  // Each start has already written one entry. Clearing them leaves only what the next frame adds,
  // which shows who still runs.
  a.journal.clear();
  b.journal.clear();
  a.StopRoutine("X");
  EXPECT_FALSE(a.IsRoutineRunning("X"));
  EXPECT_TRUE(a.IsRoutineRunning("Y"));
  EXPECT_TRUE(b.IsRoutineRunning("X"));
  RunFrames(1);
  EXPECT_EQ(a.journal, (Journal{"a2"}));
  EXPECT_EQ(b.journal, (Journal{"b1", "b2"}));
  b.GetGameObject().SetActive(false);
  EXPECT_FALSE(b.IsRoutineRunning("X"));
  EXPECT_FALSE(b.IsRoutineRunning("Y"));
  EXPECT_TRUE(a.IsRoutineRunning("Y"));
  EXPECT_EQ(GetEngine().Routines().RunningCount(), 1);
  // Started again after the sweep: the new routines run, the old ones stay ended.
  b.GetGameObject().SetActive(true);
  RunFrames(1);
  b.StartRoutine("X", b.Tick("b3"));
  a.journal.clear();
  b.journal.clear();
  RunFrames(1);
  EXPECT_EQ(a.journal, (Journal{"a2"}));
  EXPECT_EQ(b.journal, (Journal{"b3"}));
}

TEST_F(RoutineOwners, ARoutineEndingAnotherOrStartingOneAsItEndsIsStoppedLikeTheRest) {
  Owner& o = GameObject::Create("O").AddComponent<Owner>();
  // The first X ends Y and starts a new X as it is stopped: stopping X ends that one too.
  o.StartRoutine("X", o.TickThen("x1", [&o] {
    o.StopRoutine("Y");
    o.StartRoutine("X", o.Tick("x2"));
  }));
  o.StartRoutine("Y", o.Tick("y"));
  o.StartRoutine("Z", o.Tick("z"));
  // Destroying the frame of x1 runs its OnEnd, which stops Y and starts x2 while this stop is
  // still under way. The stop must therefore cope with the set of routines changing beneath it; Z,
  // which neither stop names, survives.
  o.StopRoutine("X");
  EXPECT_FALSE(o.IsRoutineRunning("X"));
  EXPECT_FALSE(o.IsRoutineRunning("Y"));
  EXPECT_TRUE(o.IsRoutineRunning("Z"));
  // On deactivation the starter is refused (logged) and every routine ends.
  o.StartRoutine("W", o.TickThen("w", [&o] { o.StartRoutine("V", o.Tick("v")); }));
  // O already counts as inactive when the frame of W goes, so the attempt to start V leaves
  // nothing behind. Z ends along with W.
  o.GetGameObject().SetActive(false);
  EXPECT_EQ(GetEngine().Routines().RunningCount(), 0);
  EXPECT_TRUE(Logs().Contains("StartRoutine V: O is inactive"));
}

TEST_F(RoutineOwners, AHandleKeepsReadingItsOwnRoutineAfterItsPlaceIsReused) {
  Owner& o = GameObject::Create("O").AddComponent<Owner>();
  {
    engine::RoutineHandle first = o.StartRoutine("X", o.Tick("x1"));
    o.StopRoutine("X");
    RunFrames(1);  // swept: its place is kept for the next start
    engine::RoutineHandle second = o.StartRoutine("X", o.Tick("x2"));
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    // The handle still stands for the ended routine, so stopping through it must leave the second
    // one alone, although both were started as "X".
    o.StopRoutine(first);
    EXPECT_TRUE(second.IsRunning());
    o.StopRoutine(second);
    EXPECT_FALSE(second.IsRunning());
    RunFrames(1);
  }
  // Handles let go: the kept place starts afresh.
  engine::RoutineHandle third = o.StartRoutine("X", o.Tick("x3"));
  EXPECT_TRUE(third.IsRunning());
  o.journal.clear();
  RunFrames(1);
  EXPECT_EQ(o.journal, (Journal{"x3"}));
}

// A routine's frame holds its locals: their addresses tell which frame a routine runs in.
class Framed : public engine::Component {
 public:
  Journal journal;
  std::vector<const void*> frames;
  Routine Count(std::string tag) {
    // Journals the moment at which the locals are destroyed, so the test can tell an ending by the
    // stop from one put off until the frame is reused.
    OnEnd end([this, tag] { journal.push_back(tag + ":end"); });
    int count = 0;
    frames.push_back(&count);
    while (true) {
      journal.push_back(tag + std::to_string(++count));
      co_await engine::NextFrame();
    }
  }
  // Too large a frame to keep: straight from and back to the heap.
  Routine Large(std::string tag) {
    std::array<char, 4096> block{};
    // Read again after the wait, so the array has to be kept in the coroutine frame, which makes
    // that frame larger than 4096 bytes.
    block[4095] = 7;
    co_await engine::NextFrame();
    journal.push_back(tag + std::to_string(block[4095]));
  }
};

// An ended routine's frame serves the next routine of its size, which starts from its own
// first line: nothing of the last one's state shows, and the last one's locals were destroyed
// once, as it ended.
TEST_F(RoutineOwners, AnEndedRoutinesFrameServesTheNextOneAfresh) {
  Framed& f = GameObject::Create("F").AddComponent<Framed>();
  f.StartRoutine("A", f.Count("a"));
  RunFrames(2);
  f.StopRoutine("A");
  f.StartRoutine("B", f.Count("b"));
  f.StartRoutine("C", f.Count("c"));
  ASSERT_EQ(f.frames.size(), 3u);
  // B takes over the frame that A gave up. C starts while B still holds it and so needs another
  // one.
  EXPECT_EQ(f.frames[1], f.frames[0]);
  EXPECT_NE(f.frames[2], f.frames[1]);
  f.StartRoutine("L", f.Large("l"));
  RunFrames(1);
  f.GetGameObject().SetActive(false);
  // B begins at b1, not b4, so the count of 3 left by A does not show through. "a:end" stands
  // before "b1" because the stop itself destroyed the locals of A.
  EXPECT_EQ(f.journal, (Journal{"a1", "a2", "a3", "a:end", "b1", "c1", "b2", "c2", "l7", "b:end", "c:end"}));
  EXPECT_EQ(GetEngine().Routines().RunningCount(), 0);
}

}  // namespace
