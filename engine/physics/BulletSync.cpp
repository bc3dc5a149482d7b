// Bullet synchronisation. Each collider and body has an entry: a solid collider alone is a static
// Bullet object of its own; the solid colliders of a body (on its object or below) make its
// shape, the collider's own when there is one, a compound otherwise. Triggers stay out of Bullet:
// they need no solver, only overlaps, which a sweep over the colliders' world boxes and exact
// sphere and box tests find far more cheaply than Bullet's contact manifolds. Before each step
// the entries are compared with the components and only what changed is rebuilt or moved; the
// transforms go in (kinematic bodies by pose, moving ones by velocity from our forces, drag and
// gravity), the trigger overlaps are found at those poses, Bullet advances, the moving bodies'
// poses come back, and the contact manifolds are read into pairs; all pairs are sorted by the
// colliders' serials.
#include "engine/physics/BulletSync.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Overlap.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Solid colliders this close count as touching (Bullet keeps contacts a little beyond zero).
constexpr float kContactOffset = 0.01f;
constexpr int kLayerCount = 32;
// The broadphase's fixed capacity and bounds (objects beyond still work, only less quickly).
constexpr unsigned kMaxObjects = 32768;
constexpr float kWorldExtent = 5000.0f;

btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
btQuaternion ToBt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }

bool SameShape(const Collider::WorldShape& a, const Collider::WorldShape& b) {
  return a.sphere == b.sphere && a.radius == b.radius && a.halfExtents == b.halfExtents;
}

bool SameTransform(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}

struct BodyEntry;

// What a Bullet object's user pointer names: one collider on its own, or a body.
struct Owner {
  bool isBody = false;
  bool inContact = false;  // marked while the solver's batch is sorted
};

// What every step reads comes first.
struct ColliderEntry : Owner {
  Collider* collider = nullptr;    // null once the collider went off
  Transform* transform = nullptr;  // the collider's, kept at hand
  std::uint64_t serial = 0;
  // As of the last flush.
  GameObject* gameObject = nullptr;
  BodyEntry* body = nullptr;       // the rigid body it moves with
  Rigidbody* rigidbody = nullptr;  // body's component and serial
  std::uint64_t bodySerial = 0;
  int layer = 0;
  std::uint32_t sweepRank = ~std::uint32_t{0};  // its place in the last step's sweep order
  bool trigger = false;
  bool child = false;  // a solid part of its body's shape; otherwise an object of its own
  bool placed = false;
  bool paired = false;          // in a pair the last step found
  bool stale = true;            // its settings changed since the last flush
  bool onBody = false;          // a solid part on its body's own object
  std::uint64_t poseStamp = 0;  // its transform's, as of the last flush
  Vector3 scale;                // its transform's world scale then (a part on its body's object)
  // A trigger's is read afresh where the overlaps are found; kept here as of its placing.
  Collider::WorldShape shape;
  // Its size at scale one, as of the last flush (every size change flushes it again).
  Collider::WorldShape unitSize;
  std::unique_ptr<btCollisionShape> btShape;
  std::unique_ptr<btCollisionObject> object;      // when not a child
  btTransform pose = btTransform::getIdentity();  // world pose, or local to the body for a child
};

struct BodyEntry : Owner {
  BodyEntry() { isBody = true; }
  Rigidbody* body = nullptr;       // null once the body went off
  Transform* transform = nullptr;  // the body's, kept at hand
  std::uint64_t serial = 0;
  GameObject* gameObject = nullptr;
  std::vector<ColliderEntry*> children;  // solid colliders, by serial
  btEmptyShape empty;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rigid;
  bool inWorld = false;
  // No solid collider: nothing for Bullet to collide or solve, so we move it ourselves.
  bool ghost = false;
  bool rebuild = true;
  bool posesChanged = false;
  // With a single solid collider, its shape is the body's and Bullet's body sits at the
  // collider's centre (offset from the object's origin); several make a compound shape.
  bool direct = false;
  btTransform offset = btTransform::getIdentity();
  bool kinematic = false;
  bool moves = false;  // the component's Moves() as of the last rebuild (both settings rebuild)
  bool teleport = true;
  Vector3 lastPosition;
  Quaternion lastRotation;
  Vector3 velocityBefore;
};

// Our bodies never turn (their angular factor is 0 and nothing gives them an angular speed) and
// never use Bullet's damping or swept contacts, so a step moves a body along its velocity and
// leaves its rotation as it is: Bullet's general integration (a rotation rebuilt from the basis
// and back, twice a step) is skipped for them.
struct World : btDiscreteDynamicsWorld {
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  static bool Straight(const btRigidBody& body) {
    return body.getAngularVelocity().isZero() && body.getLinearDamping() == 0.0f &&
           body.getAngularDamping() == 0.0f;
  }

  void predictUnconstraintMotion(btScalar dt) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody& body = *m_nonStaticRigidBodies[i];
      if (body.isStaticOrKinematicObject()) continue;
      if (!Straight(body)) {
        body.applyDamping(dt);
        body.predictIntegratedTransform(dt, body.getInterpolationWorldTransform());
        continue;
      }
      const btTransform& now = body.getWorldTransform();
      body.getInterpolationWorldTransform() =
          btTransform(now.getBasis(), now.getOrigin() + body.getLinearVelocity() * dt);
    }
  }

  // Gravity is ours, added to the velocity before a step, and nothing pushes a Bullet body by a
  // force: its force sums stay zero, so the passes that add gravity and clear them are skipped.
  void applyGravity() override {}
  void clearForces() override {}

  // Swept contacts are off (see the dispatch info), so there is nothing to predict.
  void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }

  void integrateTransforms(btScalar dt) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody& body = *m_nonStaticRigidBodies[i];
      body.setHitFraction(1.0f);
      if (!body.isActive() || body.isStaticOrKinematicObject()) continue;
      if (!Straight(body)) {
        btTransform next;
        body.predictIntegratedTransform(dt, next);
        body.proceedToTransform(next);
        continue;
      }
      // What proceedToTransform does, less the world inertia tensor: with the angular factor 0
      // no contact turns a body, so the tensor never enters a result.
      const btTransform& now = body.getWorldTransform();
      const btTransform next(now.getBasis(), now.getOrigin() + body.getLinearVelocity() * dt);
      body.setInterpolationWorldTransform(next);
      body.setInterpolationLinearVelocity(body.getLinearVelocity());
      body.setInterpolationAngularVelocity(body.getAngularVelocity());
      body.setWorldTransform(next);
    }
  }
};

// Bullet hands its solver batches of whole islands, bodies without any contact among them, and
// the solver converts and writes back every one. Those have nothing to solve (no forces stay on
// a body and no joints exist): only the bodies of the batch's contacts go in, in its order.
struct Solver : btSequentialImpulseConstraintSolver {
  btAlignedObjectArray<btCollisionObject*> inContact;

  static void Mark(const btCollisionObject* object, bool on) {
    if (auto* owner = static_cast<Owner*>(object->getUserPointer())) owner->inContact = on;
  }

  btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                      int numManifolds, btTypedConstraint** constraints, int numConstraints,
                      const btContactSolverInfo& info, btIDebugDraw* draw,
                      btDispatcher* dispatcher) override {
    if (numConstraints > 0)
      return btSequentialImpulseConstraintSolver::solveGroup(
          bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, draw, dispatcher);
    if (numManifolds == 0) return 0.0f;
    for (int i = 0; i < numManifolds; ++i) {
      Mark(manifolds[i]->getBody0(), true);
      Mark(manifolds[i]->getBody1(), true);
    }
    inContact.resize(0);
    for (int i = 0; i < numBodies; ++i) {
      const auto* owner = static_cast<const Owner*>(bodies[i]->getUserPointer());
      if (owner && owner->inContact) inContact.push_back(bodies[i]);
    }
    for (int i = 0; i < numManifolds; ++i) {
      Mark(manifolds[i]->getBody0(), false);
      Mark(manifolds[i]->getBody1(), false);
    }
    return btSequentialImpulseConstraintSolver::solveGroup(inContact.size() > 0 ? &inContact[0] : nullptr,
                                                           inContact.size(), manifolds, numManifolds,
                                                           constraints, 0, info, draw, dispatcher);
  }
};

template <class Entry>
void InsertBySerial(std::vector<std::unique_ptr<Entry>>& list, std::unique_ptr<Entry> entry) {
  auto at = std::upper_bound(list.begin(), list.end(), entry->serial,
                             [](std::uint64_t s, const std::unique_ptr<Entry>& e) { return s < e->serial; });
  list.insert(at, std::move(entry));
}
}  // namespace

struct BulletSync::Impl {
  // The broadphase filter has decided already; resting static objects still meet each other.
  struct Dispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject*, const btCollisionObject*) override { return true; }
  };

  struct Filter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      auto* o0 =
          static_cast<const Owner*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
      auto* o1 =
          static_cast<const Owner*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
      return o0 && o1 && impl->OwnersMayMeet(*o0, *o1);
    }
  };

  Impl() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    filter.impl = this;
    // Spheres against boxes in closed form rather than Bullet's general convex search.
    boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Our steps are variable-length calls, where Bullet's swept boxes only cost time.
    world.getDispatchInfo().m_useContinuous = false;
    world.setGravity(btVector3(0, 0, 0));  // gravity is ours, per body
    world.setForceUpdateAllAabbs(false);
    ignore.fill(0);
  }

  ~Impl() {
    for (auto& e : colliders)
      if (e->object && e->placed) world.removeCollisionObject(e->object.get());
    for (auto& b : bodies)
      if (b->inWorld) world.removeRigidBody(b->rigid.get());
  }

  // ---- rules ----

  bool Ignored(int l1, int l2) const {
    if (l1 < 0 || l1 >= kLayerCount || l2 < 0 || l2 >= kLayerCount) return false;
    return (ignore[static_cast<std::size_t>(l1)] >> l2) & 1u;
  }

  // Whether two colliders can touch or report each other at all.
  bool PairAllowed(const ColliderEntry& x, const ColliderEntry& y) const {
    if (x.gameObject == y.gameObject) return false;
    if (x.body && x.body == y.body) return false;
    if (Ignored(x.layer, y.layer)) return false;
    if (x.trigger || y.trigger) return true;
    // Solid pairs matter only when something there can move on its own.
    bool xMoves = x.body && !x.body->kinematic;
    bool yMoves = y.body && !y.body->kinematic;
    return xMoves || yMoves;
  }

  bool OwnersMayMeet(const Owner& o0, const Owner& o1) const {
    auto each = [](const Owner& o, auto&& fn) {
      if (o.isBody) {
        for (ColliderEntry* c : static_cast<const BodyEntry&>(o).children)
          if (fn(*c)) return true;
        return false;
      }
      return fn(static_cast<const ColliderEntry&>(o));
    };
    return each(o0, [&](const ColliderEntry& x) {
      return each(o1, [&](const ColliderEntry& y) { return PairAllowed(x, y); });
    });
  }

  ColliderEntry* Resolve(const btCollisionObject* object, int index) const {
    auto* owner = static_cast<Owner*>(object->getUserPointer());
    if (!owner) return nullptr;
    if (!owner->isBody) return static_cast<ColliderEntry*>(owner);
    auto* body = static_cast<BodyEntry*>(owner);
    if (body->children.empty()) return nullptr;
    if (body->direct) return body->children.front();
    if (index < 0 || static_cast<std::size_t>(index) >= body->children.size()) return nullptr;
    return body->children[static_cast<std::size_t>(index)];
  }

  BodyEntry* FindBody(GameObject& object) const {
    for (Transform* t = &object.GetTransform(); t; t = t->Parent()) {
      auto it = bodyByObject.find(&t->GetGameObject());
      if (it != bodyByObject.end()) return it->second;
    }
    return nullptr;
  }

  // ---- the world's contents ----

  static std::unique_ptr<btCollisionShape> MakeShape(const Collider::WorldShape& s) {
    if (s.sphere) return std::make_unique<btSphereShape>(std::max(s.radius, 1e-4f));
    Vector3 h = s.halfExtents;
    return std::make_unique<btBoxShape>(
        btVector3(std::max(h.x, 1e-4f), std::max(h.y, 1e-4f), std::max(h.z, 1e-4f)));
  }

  void Unplace(ColliderEntry& e) {
    if (e.child) {
      if (e.body) {
        auto& list = e.body->children;
        list.erase(std::remove(list.begin(), list.end(), &e), list.end());
        e.body->rebuild = true;
        bodiesChanged = true;
      }
    } else if (e.object && e.placed) {
      world.removeCollisionObject(e.object.get());
    }
    e.placed = false;
    e.child = false;
  }

  bool Full() const {
    if (world.getNumCollisionObjects() < static_cast<int>(kMaxObjects) - 1) return false;
    if (!reportedFull)
      Log::Error("Physics: more than " + std::to_string(kMaxObjects - 1) +
                 " colliders and bodies; the rest stay out of the world");
    reportedFull = true;
    return true;
  }

  void PlaceAlone(ColliderEntry& e) {
    e.placed = true;
    if (e.trigger) return;  // found by the overlap pass, not by Bullet
    if (Full()) return;
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.btShape.get());
    e.object->setUserPointer(static_cast<Owner*>(&e));
    e.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    e.object->setWorldTransform(e.pose);
    world.addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // At rest: Bullet updates its box only when we move it.
    e.object->forceActivationState(ISLAND_SLEEPING);
  }

  btTransform LocalTo(const BodyEntry& body, const Collider::WorldShape& s) const {
    Transform& bt = *body.transform;
    Quaternion inv = Quaternion::Inverse(bt.Rotation());
    Vector3 local = inv * (s.center - bt.Position());
    return btTransform(ToBt(inv * s.rotation), ToBt(local));
  }

  void RebuildBody(BodyEntry& b) {
    btRigidBody& rb = *b.rigid;
    if (b.inWorld) world.removeRigidBody(&rb);
    b.inWorld = false;
    std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound);
    btCollisionShape* shape = &b.empty;
    b.direct = false;
    b.offset = btTransform::getIdentity();
    b.teleport = true;  // Bullet's pose follows the new offset
    if (b.children.size() == 1) {
      shape = b.children.front()->btShape.get();
      b.direct = true;
      b.offset = b.children.front()->pose;
    } else if (!b.children.empty()) {
      b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
      for (ColliderEntry* c : b.children) b.compound->addChildShape(c->pose, c->btShape.get());
      shape = b.compound.get();
    }
    rb.setCollisionShape(shape);
    Rigidbody& body = *b.body;
    b.kinematic = body.IsKinematic();
    b.moves = body.Moves();
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (body.Moves()) {
      btVector3 inertia(0, 0, 0);
      if (!b.children.empty()) shape->calculateLocalInertia(body.Mass(), inertia);
      rb.setMassProps(body.Mass(), inertia);
    } else {
      rb.setMassProps(0, btVector3(0, 0, 0));
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    if (b.children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(flags & ~btCollisionObject::CF_STATIC_OBJECT);
    rb.updateInertiaTensor();
    rb.setFlags(BT_DISABLE_WORLD_GRAVITY);  // and no gyroscopic term: our bodies spin little
    b.rebuild = false;
    b.posesChanged = false;
    b.ghost = b.children.empty();
    if (b.ghost || Full()) return;
    world.addRigidBody(&rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    rb.setGravity(btVector3(0, 0, 0));
    rb.forceActivationState(DISABLE_DEACTIVATION);
    b.inWorld = true;
    // Re-adding forgets the kinematic motion of this step.
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
  }

  // Brings Bullet's objects in line with the components, before a step.
  void Flush() {
    if (matrixChanged) {
      for (auto& e : colliders)
        if (e->collider && !e->child) Unplace(*e);
      for (auto& b : bodies) b->rebuild = true;
      bodiesChanged = true;
      matrixChanged = false;
    }
    // Colliders that went off leave Bullet now; their entries go once the bodies are rebuilt.
    for (auto& e : colliders)
      if (!e->collider) Unplace(*e);
    sameTree = parentChanges == flushedParentChanges && bodyChanges == flushedBodyChanges;
    // While no tree, body or layer changed anywhere, a placed collider whose own settings stayed
    // is looked at only when what it depends on may have moved (see Settled).
    const std::uint64_t layers = GameObject::LayerChanges();
    const bool quiet = sameTree && layers == flushedLayerChanges;
    for (auto& e : colliders)
      if (e->collider && !(quiet && Settled(*e))) FlushCollider(*e);
    flushedParentChanges = parentChanges;
    flushedBodyChanges = bodyChanges;
    flushedLayerChanges = layers;
    if (bodiesChanged) {
      FlushBodies();
      std::erase_if(bodies, [](const std::unique_ptr<BodyEntry>& b) { return !b->body; });
      stepping.clear();
      for (auto& b : bodies)
        if (!b->ghost || b->moves) stepping.push_back(b.get());
      bodiesChanged = false;
    }
    std::erase_if(colliders, [](const std::unique_ptr<ColliderEntry>& e) { return !e->collider; });
    retired.clear();
  }

  // A child's pose relative to its body. The usual case, a solid collider on the body's own
  // object, needs only its size and centre; the others their full pose.
  btTransform ChildPose(const ColliderEntry& e, const BodyEntry& body, const Collider::WorldShape& shape,
                        bool onBody) const {
    if (onBody)
      return btTransform(btQuaternion::getIdentity(),
                         ToBt(Vector3::Scale(e.collider->Center(), e.transform->LossyScale())));
    return LocalTo(body, shape);
  }

  // Nothing a flush reads changed: a trigger's place depends on its body, layer and switch (its
  // shape is read where the overlaps are found); a solid part on its body's object on its size,
  // centre and world scale; a collider on its own on its world pose as well.
  static bool Settled(ColliderEntry& e) {
    if (!e.placed || e.stale) return false;
    if (e.trigger) return true;
    if (e.child) {
      if (!e.onBody) return false;
      const Vector3 scale = e.transform->LossyScale();
      return std::memcmp(&e.scale, &scale, sizeof(Vector3)) == 0;
    }
    return e.poseStamp == e.transform->PoseStamp();
  }

  void FlushCollider(ColliderEntry& e) {
    Collider& c = *e.collider;
    e.stale = false;
    c.FillWorldShape(e.unitSize, Vector3::One());
    e.onBody = false;
    e.poseStamp = e.transform->PoseStamp();
    GameObject& object = c.GetGameObject();
    // The body above it changes only with the tree or the bodies.
    BodyEntry* body = sameTree && e.placed && &object == e.gameObject ? e.body : FindBody(object);
    bool trigger = c.IsTrigger();
    // Not in Bullet: the overlap pass reads its shape as it stands then.
    if (trigger && e.trigger && e.placed && body == e.body && &object == e.gameObject &&
        object.Layer() == e.layer)
      return;
    bool child = body && !trigger;
    bool onBody = child && body->gameObject == &object;
    e.onBody = onBody;
    if (onBody) e.scale = e.transform->LossyScale();
    Collider::WorldShape shape;
    if (onBody) {
      c.FillWorldShape(shape, e.transform->LossyScale());
    } else {
      shape = c.WorldShapeOn(*e.transform);
    }
    bool newShape = !e.btShape || !SameShape(shape, e.shape);
    if (!e.placed || newShape || body != e.body || child != e.child || trigger != e.trigger ||
        object.Layer() != e.layer || &object != e.gameObject) {
      Replace(e, body, shape, newShape);
      if (child) e.pose = ChildPose(e, *body, shape, onBody);
      Place(e);
      return;
    }
    if (e.child) {
      btTransform local = ChildPose(e, *body, shape, onBody);
      if (!SameTransform(local, e.pose)) {
        e.pose = local;
        body->posesChanged = true;
        bodiesChanged = true;
      }
      return;
    }
    btTransform pose(ToBt(shape.rotation), ToBt(shape.center));
    if (SameTransform(pose, e.pose)) return;
    e.pose = pose;
    if (e.object) {
      e.object->setWorldTransform(pose);
      world.updateSingleAabb(e.object.get());
    }
  }

  // Takes the entry out and records what it is now.
  void Replace(ColliderEntry& e, BodyEntry* body, const Collider::WorldShape& shape, bool newShape) {
    Unplace(e);
    GameObject& object = e.collider->GetGameObject();
    e.gameObject = &object;
    e.body = body;
    e.rigidbody = body ? body->body : nullptr;
    e.bodySerial = body ? body->serial : 0;
    e.trigger = e.collider->IsTrigger();
    e.layer = object.Layer();
    e.shape = shape;
    if (newShape) {
      // Bullet may still hold the old shape until the bodies are rebuilt below.
      if (e.btShape) retired.push_back(std::move(e.btShape));
      e.btShape = MakeShape(shape);
      e.object.reset();
    }
    e.child = body && !e.trigger;
  }

  // Into its body's shape (pose already set) or the world on its own.
  void Place(ColliderEntry& e) {
    if (e.child) {
      auto& list = e.body->children;
      list.insert(std::upper_bound(
                      list.begin(), list.end(), &e,
                      [](const ColliderEntry* x, const ColliderEntry* y) { return x->serial < y->serial; }),
                  &e);
      e.body->rebuild = true;
      bodiesChanged = true;
      e.placed = true;
    } else {
      e.pose = btTransform(ToBt(e.shape.rotation), ToBt(e.shape.center));
      PlaceAlone(e);
    }
  }

  void FlushBodies() {
    // Bodies that went off: their colliders found their new place above.
    for (auto& b : bodies)
      if (!b->body && b->inWorld) {
        world.removeRigidBody(b->rigid.get());
        b->inWorld = false;
      }
    for (auto& bp : bodies) {
      BodyEntry& b = *bp;
      if (!b.body) continue;
      if (!b.rebuild && b.posesChanged) {
        if (b.direct) {
          b.offset = b.children.front()->pose;
          b.teleport = true;
          b.posesChanged = false;
        } else if (b.compound) {
          for (std::size_t i = 0; i < b.children.size(); ++i)
            b.compound->updateChildTransform(static_cast<int>(i), b.children[i]->pose, false);
          b.compound->recalculateLocalAabb();
          b.posesChanged = false;
        }
      }
      if (b.rebuild) RebuildBody(b);
    }
  }

  // A body without solid colliders (a ghost) never meets Bullet nor a solid pair: no pose goes
  // in, and its speed before the step matters only when it moves itself (one that does not is
  // not stepped at all: it has neither speed nor forces, as both settings clear them). Becoming
  // solid rebuilds it, which starts it afresh (teleport).
  static void GhostIn(BodyEntry& b, Vector3 gravity, float dt) {
    b.teleport = false;
    Rigidbody& r = *b.body;
    b.velocityBefore = Pushed(r, gravity, dt);
    r.force_ = Vector3::Zero();
  }

  // The velocity a moving body steps with: forces, gravity, then drag.
  static Vector3 Pushed(const Rigidbody& r, Vector3 gravity, float dt) {
    Vector3 v = r.velocity_ + r.force_ * (dt / r.mass_);
    if (r.useGravity_) v += gravity * dt;
    float keep = 1.0f - r.drag_ * dt;
    v *= keep > 0.0f ? keep : 0.0f;
    return v;
  }

  void SyncIn(float dt) {
    btVector3 zero(0, 0, 0);
    for (BodyEntry* bp : stepping) {
      BodyEntry& b = *bp;
      if (b.ghost) {
        GhostIn(b, gravity, dt);
        continue;
      }
      Rigidbody& r = *b.body;
      btRigidBody& rb = *b.rigid;
      Transform& t = *b.transform;
      Vector3 position = t.Position();
      Quaternion rotation = t.Rotation();
      auto pose = [&] { return btTransform(ToBt(rotation), ToBt(position)) * b.offset; };
      if (!b.moves) {
        // Moved by its transform: its speed for a contact is how far it went since the last step.
        b.velocityBefore = b.teleport ? Vector3::Zero() : (position - b.lastPosition) / dt;
        rb.setWorldTransform(pose());
        if (b.teleport) rb.setInterpolationWorldTransform(rb.getWorldTransform());
        rb.setLinearVelocity(zero);
        rb.setAngularVelocity(zero);
        b.teleport = false;
        r.velocity_ = Vector3::Zero();
        r.force_ = Vector3::Zero();
        b.lastPosition = position;
        b.lastRotation = rotation;
        continue;
      }
      // A body the game left where the last step put it is already there in Bullet.
      if (b.teleport || !(position == b.lastPosition) || !(rotation == b.lastRotation)) {
        rb.setWorldTransform(pose());
        rb.setInterpolationWorldTransform(rb.getWorldTransform());
        b.teleport = false;
      }
      Vector3 v = Pushed(r, gravity, dt);
      rb.setLinearVelocity(ToBt(v));
      b.velocityBefore = v;
      r.force_ = Vector3::Zero();
    }
  }

  void SyncOut(float dt) {
    for (BodyEntry* bp : stepping) {
      BodyEntry& b = *bp;
      if (!b.moves) continue;
      Rigidbody& r = *b.body;
      if (b.ghost) {
        if (!(b.velocityBefore == Vector3::Zero())) {
          Transform& t = *b.transform;
          t.SetPosition(t.Position() + b.velocityBefore * dt);
        }
        r.velocity_ = b.velocityBefore;
        continue;
      }
      // Only the origin comes back (bodies do not turn): the same point the whole product gives.
      const btVector3 origin = b.rigid->getWorldTransform()(b.offset.inverse().getOrigin());
      Transform& t = *b.transform;
      t.SetPosition(FromBt(origin));
      b.lastPosition = t.Position();
      b.lastRotation = t.Rotation();
      r.velocity_ = FromBt(b.rigid->getLinearVelocity());
    }
  }

  // One contact point of a solid pair as Bullet reports it, ordered by pair key.
  struct Touch {
    ColliderEntry* x;  // the lower serial
    ColliderEntry* y;
    bool firm;
    std::uint32_t order;   // Bullet's order, kept among a pair's points
    ContactPoint contact;  // normal from y towards x
  };

  // Every contact point of an allowed solid pair after this step.
  std::vector<Touch> Touches() const {
    std::vector<Touch> found;
    int count = dispatcher.getNumManifolds();
    found.reserve(static_cast<std::size_t>(count) * 2);
    for (int i = 0; i < count; ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      for (int j = 0; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& p = m->getContactPoint(j);
        ColliderEntry* x = Resolve(m->getBody0(), p.m_index0);
        ColliderEntry* y = Resolve(m->getBody1(), p.m_index1);
        if (!x || !y || !x->collider || !y->collider || x == y || x->trigger || y->trigger ||
            !PairAllowed(*x, *y))
          continue;
        float distance = p.getDistance();
        // A solid contact begins once it is this close, or once the solver pushed on it (Bullet
        // stops a fast body short of the surface); it lasts while Bullet keeps the point, so a
        // body settling on a surface does not flicker in and out.
        bool firm = distance <= kContactOffset || p.getAppliedImpulse() > 0.0f;
        // Bullet's normal points from body 1 towards body 0.
        Vector3 normal = FromBt(p.m_normalWorldOnB);
        if (x->serial > y->serial) {
          std::swap(x, y);
          normal = -normal;
        }
        Vector3 point = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
        found.push_back(Touch{x, y, firm, static_cast<std::uint32_t>(found.size()),
                              ContactPoint{point, normal, distance}});
      }
    }
    return found;
  }

  static void Name(ContactPair& pair, const ColliderEntry& x, const ColliderEntry& y, bool trigger) {
    pair.sa = x.serial;
    pair.sb = y.serial;
    pair.trigger = trigger;
    pair.a = x.collider;
    pair.b = y.collider;
    if (x.body) {
      pair.foundBodyA = x.body->body;
      pair.foundBodySerialA = x.body->serial;
    }
    if (y.body) {
      pair.foundBodyB = y.body->body;
      pair.foundBodySerialB = y.body->serial;
    }
  }

  // The solid pairs that touch after this step, by key, with their contacts.
  std::vector<ContactPair> Collect() const {
    std::vector<Touch> found = Touches();
    auto less = [](const Touch& l, const Touch& r) {
      if (l.x->serial != r.x->serial) return l.x->serial < r.x->serial;
      return l.y->serial < r.y->serial;
    };
    // A plain sort with Bullet's order as the last key: stable without stable_sort's buffer.
    std::sort(found.begin(), found.end(), [&less](const Touch& l, const Touch& r) {
      if (less(l, r)) return true;
      if (less(r, l)) return false;
      return l.order < r.order;
    });
    std::vector<ContactPair> merged;
    merged.reserve(found.size());
    for (std::size_t k = 0; k < found.size(); ++k) {
      const Touch& t = found[k];
      if (k > 0 && !less(found[k - 1], t)) {
        ContactPair& last = merged.back();
        last.firm = last.firm || t.firm;
        last.contacts.push_back(t.contact);
        continue;
      }
      ContactPair pair;
      t.x->paired = t.y->paired = true;
      Name(pair, *t.x, *t.y, false);
      pair.firm = t.firm;
      pair.contacts.push_back(t.contact);
      Vector3 va = t.x->body ? t.x->body->velocityBefore : Vector3::Zero();
      Vector3 vb = t.y->body ? t.y->body->velocityBefore : Vector3::Zero();
      pair.relativeVelocity = va - vb;
      merged.push_back(std::move(pair));
    }
    return merged;
  }

  // ---- triggers ----

  // What the sweep and the pairs read of a collider, copied once a step so the per-pair work
  // stays in this list instead of reaching into every entry.
  struct SweepItem {
    ColliderEntry* entry;
    OverlapVolume volume;
    std::uint64_t serial;
    Collider* collider;
    const GameObject* object;
    const BodyEntry* body;
    Rigidbody* rigidbody;
    std::uint64_t bodySerial;
    bool paired;
  };
  // A collider's world box in the sweep order, with what the inner loops read kept together:
  // along the sweep's axis, up, and along the other flat axis.
  struct SweepBox {
    float lo, hi, minY, maxY, minW, maxW;
    std::uint32_t item;  // into sweep
    int group;
  };
  struct Group {
    int group;
    std::size_t begin;
    std::size_t end;
  };
  std::vector<SweepItem> sweep;    // the colliders in the simulation, by serial
  std::vector<SweepBox> boxes;     // by group, then along the sweep axis
  std::vector<SweepBox> bySerial;  // the same boxes as made, by serial
  std::size_t swept = 0;           // how many of sweep and bySerial this step filled
  std::vector<std::uint32_t> slots;
  bool sweepAlongZ = false;
  std::vector<Group> groups;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> overlaps;
  std::vector<std::uint32_t> bucketStart;
  std::vector<std::uint32_t> bucketFill;
  std::vector<std::uint32_t> partners;

  // A collider's world shape as the overlap pass sees it; false for one not in the simulation.
  bool VolumeOf(const ColliderEntry& e, OverlapVolume& v) const {
    if (!e.collider || !e.placed) return false;
    if (e.trigger) {
      // A sensor sitting on its bullet reads the bullet's pose; its own cache stays as it is.
      // The shape as WorldShapeOn gives it, in line; a centre at the origin needs no turn (the
      // sign of a zero aside, the same point, and the overlap tests compare only distances).
      const Transform& source = e.transform->PoseSource();
      const Vector3 scale = source.LossyScale();
      const Vector3 offset = e.collider->Center();
      // A sphere's radius scales by the largest of the three, as the collider's own rule has it.
      Collider::WorldShape s = e.unitSize;
      if (s.sphere) {
        s.radius *= std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
      } else {
        e.collider->FillWorldShape(s, scale);
      }
      v.sphere = s.sphere;
      v.center = offset == Vector3::Zero()
                     ? source.Position()
                     : source.Position() + source.Rotation() * Vector3::Scale(scale, offset);
      v.radius = std::max(s.radius, 1e-4f);
      if (!v.sphere) {
        const Quaternion q = source.Rotation();
        v.axis[0] = q * Vector3(1, 0, 0);
        v.axis[1] = q * Vector3(0, 1, 0);
        v.axis[2] = q * Vector3(0, 0, 1);
        Vector3 h = s.halfExtents;
        v.half = Vector3(std::max(h.x, 1e-4f), std::max(h.y, 1e-4f), std::max(h.z, 1e-4f));
      }
      return true;
    }
    btTransform pose;
    if (e.child) {
      const BodyEntry* b = e.body;
      if (!b || !b->inWorld) return false;
      // Bullet's body sits at a single collider's own pose, or at the object's for a compound.
      pose = b->direct ? b->rigid->getWorldTransform() : b->rigid->getWorldTransform() * e.pose;
    } else {
      if (!e.trigger && !e.object) return false;  // left out of a full world
      pose = e.pose;
    }
    v.sphere = e.shape.sphere;
    v.center = FromBt(pose.getOrigin());
    const btMatrix3x3& basis = pose.getBasis();
    for (int i = 0; i < 3; ++i) v.axis[i] = FromBt(basis.getColumn(i));
    v.radius = std::max(e.shape.radius, 1e-4f);
    Vector3 h = e.shape.halfExtents;
    v.half = Vector3(std::max(h.x, 1e-4f), std::max(h.y, 1e-4f), std::max(h.z, 1e-4f));
    return true;
  }

  // Layers outside 0..31 meet everything: they share one group past the rest.
  static int GroupOf(const ColliderEntry& e) {
    int layer = e.layer >= 0 && e.layer < kLayerCount ? e.layer : kLayerCount;
    return layer * 2 + (e.trigger ? 1 : 0);
  }

  // The pairs with a trigger among them that overlap at the poses about to be stepped, by key,
  // into `pairs`. The colliders are kept by serial, so a pair's lower index is its lower serial:
  // the pairs are bucketed by it, and each bucket sorted by the other side.
  void TriggerPairs(std::vector<ContactPair>& pairs) {
    pairs.clear();
    // Written in place, slot by slot: the lists only grow, `swept` says how much of them counts.
    if (sweep.size() < colliders.size()) {
      sweep.resize(colliders.size());
      bySerial.resize(colliders.size());
    }
    std::size_t n = 0;
    bool anyTrigger = false;
    float x0 = Physics::Infinity, x1 = -Physics::Infinity, z0 = Physics::Infinity, z1 = -Physics::Infinity;
    for (auto& ep : colliders) {
      ColliderEntry& e = *ep;
      e.paired = false;
      SweepItem& item = sweep[n];
      if (!VolumeOf(e, item.volume)) continue;
      item.entry = &e;
      item.serial = e.serial;
      item.collider = e.collider;
      item.object = e.gameObject;
      item.body = e.body;
      item.rigidbody = e.rigidbody;
      item.bodySerial = e.bodySerial;
      item.paired = false;
      const OverlapVolume& v = item.volume;
      const OverlapBounds box = BoundsOf(v);
      bySerial[n] = SweepBox{
          box.min.x, box.max.x, box.min.y, box.max.y, box.min.z, box.max.z, static_cast<std::uint32_t>(n),
          GroupOf(e)};
      ++n;
      anyTrigger = anyTrigger || e.trigger;
      x0 = std::min(x0, v.center.x);
      x1 = std::max(x1, v.center.x);
      z0 = std::min(z0, v.center.z);
      z1 = std::max(z1, v.center.z);
    }
    swept = n;
    if (!anyTrigger) return;
    // Swept along the flat axis the colliders spread over most (a corridor along z would put
    // them all side by side along x); the choice changes only for a clearly wider spread.
    float spreadX = x1 - x0;
    float spreadZ = z1 - z0;
    if (sweepAlongZ ? spreadX > 1.5f * spreadZ : spreadZ > 1.5f * spreadX) sweepAlongZ = !sweepAlongZ;
    if (sweepAlongZ)
      for (std::size_t k = 0; k < n; ++k) {
        SweepBox& b = bySerial[k];
        std::swap(b.lo, b.minW);
        std::swap(b.hi, b.maxW);
      }
    SortBoxes();
    groups.clear();
    for (std::size_t k = 0; k < n; ++k) {
      if (groups.empty() || groups.back().group != boxes[k].group)
        groups.push_back(Group{boxes[k].group, k, k});
      groups.back().end = k + 1;
    }
    overlaps.clear();
    for (std::size_t g1 = 0; g1 < groups.size(); ++g1)
      for (std::size_t g2 = g1; g2 < groups.size(); ++g2) {
        const Group& x = groups[g1];
        const Group& y = groups[g2];
        bool triggers = (x.group & 1) || (y.group & 1);
        if (!triggers || Ignored(x.group >> 1, y.group >> 1)) continue;
        if (g1 == g2) {
          SweepWithin(x);
        } else {
          SweepBetween(x, y);
        }
      }
    // Counting sort by the lower side, then each bucket (a handful) by the higher.
    bucketStart.assign(n + 1, 0);
    for (const auto& [i, j] : overlaps) ++bucketStart[i + 1];
    for (std::size_t i = 0; i < n; ++i) bucketStart[i + 1] += bucketStart[i];
    partners.resize(overlaps.size());
    bucketFill.assign(bucketStart.begin(), bucketStart.end() - 1);
    for (const auto& [i, j] : overlaps) partners[bucketFill[i]++] = j;
    pairs.reserve(overlaps.size());
    for (std::size_t i = 0; i < n; ++i) {
      auto first = partners.begin() + bucketStart[i];
      auto last = partners.begin() + bucketStart[i + 1];
      std::sort(first, last);
      SweepItem& x = sweep[i];
      for (auto it = first; it != last; ++it) {
        SweepItem& y = sweep[*it];
        x.paired = y.paired = true;
        ContactPair& pair = pairs.emplace_back();
        pair.sa = x.serial;
        pair.sb = y.serial;
        pair.trigger = true;
        pair.a = x.collider;
        pair.b = y.collider;
        pair.foundBodyA = x.rigidbody;
        pair.foundBodyB = y.rigidbody;
        pair.foundBodySerialA = x.bodySerial;
        pair.foundBodySerialB = y.bodySerial;
      }
    }
    for (std::size_t k = 0; k < n; ++k)
      if (sweep[k].paired) sweep[k].entry->paired = true;
  }

  static bool SweepLess(const SweepBox& l, const SweepBox& r) {
    if (l.group != r.group) return l.group < r.group;
    if (l.lo != r.lo) return l.lo < r.lo;
    return l.item < r.item;
  }

  // Grouped by layer and by trigger or solid, each group along x: only groups that may meet are
  // swept against each other, so the layer matrix and the two solids rule cost nothing per pair.
  // Things move little between steps: starting from the last step's order, an insertion sort
  // has little to do (a plain sort takes over when it would have much).
  void SortBoxes() {
    std::size_t n = swept;
    std::size_t last = boxes.size();
    constexpr std::uint32_t kFree = ~std::uint32_t{0};
    slots.assign(last, kFree);
    boxes.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      std::uint32_t rank = sweep[i].entry->sweepRank;
      if (rank < last && slots[rank] == kFree) slots[rank] = static_cast<std::uint32_t>(i);
    }
    std::size_t fill = 0;
    for (std::uint32_t i : slots)
      if (i != kFree) boxes[fill++] = bySerial[i];
    for (std::size_t i = 0; i < n; ++i) {
      std::uint32_t rank = sweep[i].entry->sweepRank;
      if (rank >= last || slots[rank] != i) boxes[fill++] = bySerial[i];
    }
    std::size_t shifts = 0;
    bool sorted = true;
    for (std::size_t k = 1; k < n && sorted; ++k) {
      SweepBox moving = boxes[k];
      std::size_t m = k;
      for (; m > 0 && SweepLess(moving, boxes[m - 1]); --m) boxes[m] = boxes[m - 1];
      boxes[m] = moving;
      shifts += k - m;
      sorted = shifts <= 8 * n + 64;
    }
    if (!sorted) std::sort(boxes.begin(), boxes.end(), &SweepLess);
    for (std::size_t k = 0; k < n; ++k) sweep[boxes[k].item].entry->sweepRank = static_cast<std::uint32_t>(k);
  }

  void Test(const SweepBox& p, const SweepBox& q) {
    if (q.minW > p.maxW || p.minW > q.maxW || q.minY > p.maxY || p.minY > q.maxY) return;
    const SweepItem& x = sweep[p.item];
    const SweepItem& y = sweep[q.item];
    // The groups settled the layers and that a trigger is among them; the rest of the pair rule:
    if (x.object == y.object || (x.body && x.body == y.body) || !Overlaps(x.volume, y.volume)) return;
    overlaps.push_back(p.item < q.item ? std::pair{p.item, q.item} : std::pair{q.item, p.item});
  }

  void SweepWithin(const Group& g) {
    for (std::size_t k = g.begin; k < g.end; ++k) {
      const SweepBox& p = boxes[k];
      for (std::size_t m = k + 1; m < g.end && boxes[m].lo <= p.hi; ++m) Test(p, boxes[m]);
    }
  }

  // Each pair overlapping along x once: the one of the two that starts first scans the other
  // group from there.
  void SweepBetween(const Group& a, const Group& b) {
    std::size_t i = a.begin;
    std::size_t j = b.begin;
    while (i < a.end && j < b.end) {
      const SweepBox& p = boxes[i];
      const SweepBox& q = boxes[j];
      if (p.lo <= q.lo) {
        for (std::size_t m = j; m < b.end && boxes[m].lo <= p.hi; ++m) Test(p, boxes[m]);
        ++i;
      } else {
        for (std::size_t m = i; m < a.end && boxes[m].lo <= q.hi; ++m) Test(boxes[m], q);
        ++j;
      }
    }
  }

  static bool KeyLess(const ContactPair& x, const ContactPair& y) {
    if (x.sa != y.sa) return x.sa < y.sa;
    if (x.sb != y.sb) return x.sb < y.sb;
    return x.trigger < y.trigger;
  }

  btDefaultCollisionConfiguration config;
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
  btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
  Dispatcher dispatcher;
  // Sweep and prune: cheaper than Bullet's tree for a field of many moving units.
  bt32BitAxisSweep3 broadphase{btVector3(-kWorldExtent, -kWorldExtent, -kWorldExtent),
                               btVector3(kWorldExtent, kWorldExtent, kWorldExtent), kMaxObjects, nullptr,
                               true};  // no ray accelerator: our queries do not use Bullet
  Solver solver;
  World world;
  Filter filter;

  Vector3 gravity{0.0f, -9.81f, 0.0f};
  std::array<std::uint32_t, kLayerCount> ignore{};
  bool matrixChanged = false;
  mutable bool reportedFull = false;
  std::uint64_t nextSerial = 0;

  // Both by serial.
  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  // The bodies a step moves or places in Bullet (not the ghosts that stay where their transforms
  // are), by serial; remade whenever a body changed.
  std::vector<BodyEntry*> stepping;
  bool bodiesChanged = true;
  std::unordered_map<const GameObject*, BodyEntry*> bodyByObject;
  std::uint64_t parentChanges = 0;  // the tree's count, as of this step
  std::uint64_t bodyChanges = 0;    // bodies on and off
  std::uint64_t flushedParentChanges = ~std::uint64_t{0};
  std::uint64_t flushedBodyChanges = 0;
  std::uint64_t flushedLayerChanges = ~std::uint64_t{0};
  bool sameTree = false;
  std::vector<std::unique_ptr<btCollisionShape>> retired;
  std::vector<ContactPair> triggerPairs;  // kept between steps for its memory
};

BulletSync::BulletSync() : impl_(std::make_unique<Impl>()) {}

BulletSync::~BulletSync() = default;

Vector3 BulletSync::Gravity() const { return impl_->gravity; }
void BulletSync::SetGravity(Vector3 gravity) { impl_->gravity = gravity; }

bool BulletSync::SetIgnoreLayers(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 >= kLayerCount || layer2 < 0 || layer2 >= kLayerCount) return false;
  auto& m = impl_->ignore;
  auto set = [&](int a, int b) {
    std::uint32_t bit = 1u << b;
    auto& row = m[static_cast<std::size_t>(a)];
    row = ignore ? (row | bit) : (row & ~bit);
  };
  set(layer1, layer2);
  set(layer2, layer1);
  impl_->matrixChanged = true;
  return true;
}

bool BulletSync::IgnoresLayers(int layer1, int layer2) const { return impl_->Ignored(layer1, layer2); }

void BulletSync::ColliderOn(Collider& collider) {
  if (collider.entry_) return;
  if (collider.serial_ == 0) collider.serial_ = ++impl_->nextSerial;
  auto entry = std::make_unique<ColliderEntry>();
  entry->collider = &collider;
  entry->transform = &collider.GetTransform();
  entry->serial = collider.serial_;
  collider.entry_ = entry.get();
  InsertBySerial(impl_->colliders, std::move(entry));
}

bool BulletSync::ColliderOff(Collider& collider) {
  auto* entry = static_cast<ColliderEntry*>(collider.entry_);
  if (!entry) return false;
  entry->collider = nullptr;  // Bullet lets go at the next step
  collider.entry_ = nullptr;
  return entry->paired;
}

void BulletSync::BodyOn(Rigidbody& body) {
  if (body.entry_) return;
  if (body.serial_ == 0) body.serial_ = ++impl_->nextSerial;
  auto entry = std::make_unique<BodyEntry>();
  entry->body = &body;
  entry->serial = body.serial_;
  entry->gameObject = &body.GetGameObject();
  entry->transform = &body.GetTransform();
  btRigidBody::btRigidBodyConstructionInfo info(body.Mass(), nullptr, &entry->empty);
  entry->rigid = std::make_unique<btRigidBody>(info);
  entry->rigid->setUserPointer(static_cast<Owner*>(entry.get()));
  // Bodies move but never turn: the game turns its units itself, through their transforms.
  entry->rigid->setAngularFactor(0.0f);
  body.entry_ = entry.get();
  ++impl_->bodyChanges;
  impl_->bodiesChanged = true;
  impl_->bodyByObject.emplace(entry->gameObject, entry.get());  // the first body of an object counts
  InsertBySerial(impl_->bodies, std::move(entry));
}

void BulletSync::BodyOff(Rigidbody& body) {
  auto* entry = static_cast<BodyEntry*>(body.entry_);
  if (!entry) return;
  ++impl_->bodyChanges;
  impl_->bodiesChanged = true;
  auto it = impl_->bodyByObject.find(entry->gameObject);
  if (it != impl_->bodyByObject.end() && it->second == entry) {
    impl_->bodyByObject.erase(it);
    // Another enabled body on the same object takes over.
    for (auto& other : impl_->bodies)
      if (other.get() != entry && other->body && other->gameObject == entry->gameObject) {
        impl_->bodyByObject.emplace(other->gameObject, other.get());
        break;
      }
  }
  entry->body = nullptr;
  body.entry_ = nullptr;
}

void BulletSync::ColliderChanged(void* entry) { static_cast<ColliderEntry*>(entry)->stale = true; }

void BulletSync::BodyChanged(Rigidbody& body) {
  if (auto* entry = static_cast<BodyEntry*>(body.entry_)) {
    entry->rebuild = true;
    impl_->bodiesChanged = true;
  }
}

void BulletSync::DetachAll() {
  for (auto& e : impl_->colliders)
    if (e->collider) e->collider->entry_ = nullptr;
  for (auto& b : impl_->bodies)
    if (b->body) b->body->entry_ = nullptr;
}

bool BulletSync::Empty() const { return impl_->colliders.empty() && impl_->bodies.empty(); }

void BulletSync::Step(float stepSeconds, std::uint64_t parentChanges, std::vector<ContactPair>& touching) {
  Impl& w = *impl_;
  w.parentChanges = parentChanges;
  w.Flush();
  w.SyncIn(stepSeconds);
  w.TriggerPairs(w.triggerPairs);
  w.world.stepSimulation(stepSeconds, 0, stepSeconds);
  w.SyncOut(stepSeconds);
  std::vector<ContactPair> solids = w.Collect();
  touching.clear();
  if (solids.empty()) {
    std::swap(touching, w.triggerPairs);
    return;
  }
  touching.reserve(solids.size() + w.triggerPairs.size());
  std::merge(std::make_move_iterator(solids.begin()), std::make_move_iterator(solids.end()),
             std::make_move_iterator(w.triggerPairs.begin()), std::make_move_iterator(w.triggerPairs.end()),
             std::back_inserter(touching), &Impl::KeyLess);
}

std::size_t BulletSync::ColliderCount() const { return impl_->colliders.size(); }

Collider* BulletSync::ColliderAt(std::size_t index) const { return impl_->colliders[index]->collider; }

}  // namespace engine
