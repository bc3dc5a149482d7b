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

// The found pairs become the tracked ones in place: a kept pair takes its flags and handles from
// the old one, a new firm pair enters, a pair not yet touching is left out.
void ContactTracker::Update(std::vector<ContactPair>& found) {
  std::size_t i = 0;
  std::size_t kept = 0;
  auto handles = [](ContactPair& now, ContactPair* old) {
    // A kept pair hands its handles on when its bodies are the same: no new reference counts.
    if (old && old->foundBodySerialA == now.foundBodySerialA) now.bodyA = std::move(old->bodyA);
    else now.bodyA = now.foundBodyA;
    if (old && old->foundBodySerialB == now.foundBodySerialB) now.bodyB = std::move(old->bodyB);
    else now.bodyB = now.foundBodyB;
  };
  for (std::size_t j = 0; j < found.size(); ++j) {
    ContactPair& now = found[j];
    for (; i < pairs_.size() && KeyLess(pairs_[i], now); ++i)
      if (pairs_[i].alive && (pairs_[i].entered[0] || pairs_[i].entered[1])) QueueExit(pairs_[i]);
    bool same = i < pairs_.size() && KeyEqual(pairs_[i], now);
    ContactPair* old = same ? &pairs_[i] : nullptr;
    if (same) ++i;
    Kind kind = Kind::Stay;
    if (old && old->alive) {
      now.entered[0] = old->entered[0];
      now.entered[1] = old->entered[1];
      handles(now, old);
    } else if (now.firm) {  // new, or ended since the last step (its Exit is queued)
      handles(now, nullptr);
      kind = Kind::Enter;
    } else {
      continue;  // near, not yet touching
    }
    if (kept != j) found[kept] = std::move(now);
    queue_.push_back(Event{kind, kept});
    ++kept;
  }
  for (; i < pairs_.size(); ++i)
    if (pairs_[i].alive && (pairs_[i].entered[0] || pairs_[i].entered[1])) QueueExit(pairs_[i]);
  found.resize(kept);
  std::swap(pairs_, found);
  found.clear();
  sides_.clear();
  sides_.reserve(pairs_.size());
  for (const ContactPair& p : pairs_) sides_.emplace_back(p.a, p.b);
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
  exitSides_.emplace_back(p.a, p.b);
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
  exitSides_.clear();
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
  std::uint8_t quiet = 0;
  if (pair.trigger) {
    quiet = kind == Kind::Enter
                ? Component::kQuietTriggerEnter
                : (kind == Kind::Stay ? Component::kQuietTriggerStay : Component::kQuietTriggerExit);
  } else {
    quiet = kind == Kind::Enter
                ? Component::kQuietCollisionEnter
                : (kind == Kind::Stay ? Component::kQuietCollisionStay : Component::kQuietCollisionExit);
  }
  for (GameObject* object : receivers) {
    if (!object || object->IsDestroyed() || !object->ActiveInHierarchy()) continue;
    // Most objects have no component that listens (a unit's many parts, say): spare the visit.
    if (!object->quietCallsKnown_) {
      std::uint8_t none = 0xFF;
      for (const auto& c : object->components_)
        if (!c->IsDestroyed()) none &= c->quietCalls_;
      object->quietCalls_ = none;
      object->quietCallsKnown_ = true;
    }
    if (object->quietCalls_ & quiet) continue;
    object->AllComponents(components_);  // a copy: a callback may add or remove components
    for (Component* c : components_) {
      if (alive && !*alive) return;
      if ((c->quietCalls_ & quiet) || !c->IsActiveAndEnabled()) continue;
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
  for (std::size_t i = 0; i < sides_.size(); ++i) {
    if (sides_[i].first != &c && sides_[i].second != &c) continue;
    ContactPair& p = pairs_[i];
    if (!p.alive) continue;
    p.alive = false;
    if (p.entered[0] || p.entered[1]) QueueExit(p);
  }
}

void ContactTracker::Forget(const Collider& c) {
  // Its pairs ended when it went off; only the Exits still queued may name it.
  for (std::size_t i = 0; i < exitSides_.size(); ++i)
    if (exitSides_[i].first == &c || exitSides_[i].second == &c) exits_[i].alive = false;
}

}  // namespace engine
