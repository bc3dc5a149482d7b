#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/object/Math.h"
#include "engine/object/Ref.h"
#include "engine/physics/Collision.h"

namespace engine {

class Collider;
class Component;
class Rigidbody;

// Two colliders touching after a step, keyed by their registration serials (lower first).
struct ContactPair {
  std::uint64_t sa = 0;
  std::uint64_t sb = 0;
  bool trigger = false;
  bool firm = true;  // touching enough to begin a contact
  Collider* a = nullptr;
  Collider* b = nullptr;
  // The bodies the sides move with, as found; the tracker turns them into handles, reusing a
  // kept pair's.
  Rigidbody* foundBodyA = nullptr;
  Rigidbody* foundBodyB = nullptr;
  std::uint64_t foundBodySerialA = 0;  // serials are never reused: equal serials, same body
  std::uint64_t foundBodySerialB = 0;
  Ref<Rigidbody> bodyA;
  Ref<Rigidbody> bodyB;
  bool entered[2] = {false, false};
  bool alive = true;
  Vector3 relativeVelocity;            // a's minus b's
  std::vector<ContactPoint> contacts;  // normals from b towards a
};

// The enter/stay/exit bookkeeping behind the trigger and collision callbacks. Each step's
// touching pairs, sorted by key, are merged with the last step's: a pair in both stays, a new
// firm pair enters, a pair no longer there exits. The callbacks are queued in key order and run
// for side a, then side b; a collider going off ends its pairs at once, dropping what is still
// queued for them and queueing their Exits, which run with the current queue (or at the end of
// the frame when no step is running). Ended pairs stay in the list, marked, until the next
// step's merge leaves them out.
class ContactTracker {
 public:
  // The touching pairs of this step, by key; taken out of `found`, which is left empty.
  void Update(std::vector<ContactPair>& found);
  // Runs the queued callbacks; those queued meanwhile run too.
  void RunQueue();
  bool HasQueued() const { return !queue_.empty(); }
  bool Idle() const { return pairs_.empty() && queue_.empty(); }

  // Ends every overlap of a collider that went off (its Exits queued).
  void EndPairsOf(const Collider& collider);
  // The collider's memory is going: nothing may point at it.
  void Forget(const Collider& collider);

 private:
  enum class Kind { Enter, Stay, Exit };
  struct Event {
    Kind kind;
    std::size_t index;  // into the pairs for Enter and Stay, into the ended pairs for Exit
  };
  void QueueExit(const ContactPair& pair);
  void Send(Kind kind, const ContactPair& pair, int side, const bool* alive);

  std::vector<ContactPair> pairs_;  // touching as of the last step, by key
  // Each pair's two colliders, in the order of pairs_: a collider going off finds its pairs in
  // this instead of reading every pair.
  std::vector<std::pair<const Collider*, const Collider*>> sides_;
  std::vector<ContactPair> exits_;  // overlaps that ended, waiting for their Exit
  // Their colliders, in the same order: a collider's memory going looks through this.
  std::vector<std::pair<const Collider*, const Collider*>> exitSides_;
  std::vector<Event> queue_;
  std::vector<Component*> components_;  // one side's components, kept to spare an allocation a call
  bool dispatching_ = false;
};

}  // namespace engine
