// Enter/stay/exit tracking: a sorted merge of last step's touching pairs with this step's, by
// pair key, queueing Enter for new firm pairs, Stay for kept ones and Exit for gone ones; the
// queue then runs in order, each pair's side a before side b.
#include "engine/physics/ContactTracker.h"

#include <utility>

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

bool KeyLess(const ContactPair& x, const ContactPair& y) {
  if (x.sa != y.sa) return x.sa < y.sa;
  if (x.sb != y.sb) return x.sb < y.sb;
  return x.trigger < y.trigger;
}

bool KeyEqual(const ContactPair& x, const ContactPair& y) {
  return x.sa == y.sa && x.sb == y.sb && x.trigger == y.trigger;
}

}  // namespace

void ContactTracker::Update(std::vector<ContactPair> found) {
  std::vector<ContactPair> next;
  next.reserve(found.size());
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < pairs_.size() || j < found.size()) {
    bool takeOld = j >= found.size() || (i < pairs_.size() && KeyLess(pairs_[i], found[j]));
    bool same = !takeOld && i < pairs_.size() && KeyEqual(pairs_[i], found[j]);
    if (takeOld) {
      ContactPair& old = pairs_[i++];
      if (old.alive && (old.entered[0] || old.entered[1])) QueueExit(old);
    } else if (same) {
      ContactPair& now = found[j++];
      ContactPair& old = pairs_[i++];
      now.entered[0] = old.entered[0];
      now.entered[1] = old.entered[1];
      next.push_back(std::move(now));
      queue_.push_back(Event{Kind::Stay, next.size() - 1});
    } else if (found[j].firm) {
      next.push_back(std::move(found[j++]));
      queue_.push_back(Event{Kind::Enter, next.size() - 1});
    } else {
      ++j;  // near, not yet touching
    }
  }
  pairs_ = std::move(next);
}

void ContactTracker::QueueExit(const ContactPair& p) {
  ContactPair exit;
  exit.sa = p.sa;
  exit.sb = p.sb;
  exit.trigger = p.trigger;
  exit.a = p.a;
  exit.b = p.b;
  exit.bodyA = p.bodyA;
  exit.bodyB = p.bodyB;
  exit.entered[0] = p.entered[0];
  exit.entered[1] = p.entered[1];
  exits_.push_back(std::move(exit));
  queue_.push_back(Event{Kind::Exit, exits_.size() - 1});
}

void ContactTracker::RunQueue() {
  if (dispatching_) return;
  dispatching_ = true;
  for (std::size_t k = 0; k < queue_.size(); ++k) {
    Event event = queue_[k];
    if (event.kind == Kind::Exit) {
      ContactPair exit = exits_[event.index];  // a copy: callbacks may queue more
      if (!exit.alive) continue;
      for (int side = 0; side < 2; ++side)
        if (exit.entered[side]) Send(Kind::Exit, exit, side, nullptr);
      continue;
    }
    ContactPair& pair = pairs_[event.index];  // pairs are not added or moved while this runs
    for (int side = 0; side < 2; ++side) {
      if (!pair.alive) break;
      if (event.kind == Kind::Enter) pair.entered[side] = true;
      Send(event.kind, pair, side, &pair.alive);
    }
  }
  queue_.clear();
  exits_.clear();
  DropDead();
  dispatching_ = false;
}

// One side of a pair: the components of the collider's object, then of its body's object.
void ContactTracker::Send(Kind kind, const ContactPair& pair, int side, const bool* alive) {
  Collider& self = side == 0 ? *pair.a : *pair.b;
  Collider& other = side == 0 ? *pair.b : *pair.a;
  Rigidbody* selfBody = side == 0 ? pair.bodyA.Get() : pair.bodyB.Get();
  GameObject* receivers[2] = {&self.GetGameObject(), nullptr};
  if (selfBody && &selfBody->GetGameObject() != receivers[0]) receivers[1] = &selfBody->GetGameObject();

  Collision collision;
  if (!pair.trigger) {
    collision.collider = &other;
    collision.rigidbody = side == 0 ? pair.bodyB.Get() : pair.bodyA.Get();
    collision.relativeVelocity = side == 0 ? pair.relativeVelocity : -pair.relativeVelocity;
    if (kind != Kind::Exit) {
      collision.contacts = pair.contacts;
      if (side == 1)
        for (ContactPoint& c : collision.contacts) c.normal = -c.normal;
    }
  }
  for (GameObject* object : receivers) {
    if (!object || object->IsDestroyed() || !object->ActiveInHierarchy()) continue;
    object->AllComponents(components_);
    for (Component* c : components_) {
      if (alive && !*alive) return;
      if (!c->IsActiveAndEnabled()) continue;
      if (pair.trigger) {
        if (kind == Kind::Enter) c->OnTriggerEnter(other);
        else if (kind == Kind::Stay) c->OnTriggerStay(other);
        else c->OnTriggerExit(other);
      } else {
        if (kind == Kind::Enter) c->OnCollisionEnter(collision);
        else if (kind == Kind::Stay) c->OnCollisionStay(collision);
        else c->OnCollisionExit(collision);
      }
    }
  }
}

void ContactTracker::EndPairsOf(const Collider& c) {
  for (ContactPair& p : pairs_) {
    if (!p.alive || (p.a != &c && p.b != &c)) continue;
    p.alive = false;
    anyDead_ = true;
    if (p.entered[0] || p.entered[1]) QueueExit(p);
  }
  if (!dispatching_) DropDead();
}

void ContactTracker::Forget(const Collider& c) {
  for (ContactPair& p : exits_)
    if (p.a == &c || p.b == &c) p.alive = false;
  for (ContactPair& p : pairs_) {
    if (p.a != &c && p.b != &c) continue;
    p.alive = false;
    anyDead_ = true;
  }
  if (!dispatching_) DropDead();
}

void ContactTracker::DropDead() {
  if (!anyDead_) return;  // most steps end no pair: spare the scan
  anyDead_ = false;
  std::erase_if(pairs_, [](const ContactPair& p) { return !p.alive; });
}

}  // namespace engine
