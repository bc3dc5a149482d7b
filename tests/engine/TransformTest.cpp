/*
 * Pins down the rotation conventions and the transform hierarchy: world and local poses,
 * reparenting, change stamps, child lookup and component queries. World values depend on the whole
 * parent chain, so many tests move an ancestor and then read a descendant, varying what was read
 * in between to catch stale cached poses. Others compare a special path for identity parents with
 * the full quaternion and scale arithmetic. Objects are built in the harness's scene, and the
 * steps inside a test build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <set>

#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/testing/EngineTest.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Compares each component on its own, with an absolute tolerance that suits the small coordinates
// used here.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Math, EulerRoundTripsAndRotatesLikeTheContentExpects) {
  const Vector3 angles[] = {{0, 0, 90}, {30, 45, 60}, {10, 200, 300}, {0, 270, 0}};
  for (Vector3 e : angles) {
    SCOPED_TRACE(e.y);
    Quaternion q = Quaternion::Euler(e);
    // Different Euler triples can describe one rotation, so the round trip compares the rotations
    // by the angle between them and not the triples.
    Quaternion back = Quaternion::Euler(q.EulerAngles());
    EXPECT_NEAR(Quaternion::Angle(q, back), 0.0f, 0.05f);
  }
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0}, {0, 1, 0});
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3{0, 0, 1}, {1, 0, 0});
  // Together these three fix the handedness: a positive turn about z takes x to y, about y takes z
  // to x, and about x takes z to minus y.
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3{0, 0, 1}, {0, -1, 0});
  // An angle of -90 reads back as 270, so callers cannot expect the sign they put in.
  ExpectNear(Quaternion::Euler(0, 0, -90).EulerAngles(), {0, 0, 270});
  ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vector3::Forward(), {1, 0, 0});
}

class Transforms : public engine::EngineTest {};

TEST_F(Transforms, WorldFollowsParentsAndSetParentKeepsOrResetsPose) {
  GameObject& parent = GameObject::Create("P");
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetLocalEulerAngles({0, 0, 90});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  GameObject& child = GameObject::Create("C");
  child.GetTransform().SetPosition({10, 2, 0});
  child.GetTransform().SetParent(&parent.GetTransform());
  ExpectNear(child.GetTransform().Position(), {10, 2, 0});
  // The world offset (0, 2, 0) with the parent's 90 degree turn undone is (2, 0, 0), and divided
  // by the parent's scale of 2 it is (1, 0, 0).
  ExpectNear(child.GetTransform().LocalPosition(), {1, 0, 0});
  // Keeping the world pose includes the scale: the parent's 2 is cancelled in the child's local
  // scale.
  ExpectNear(child.GetTransform().LossyScale(), {1, 1, 1});
  parent.GetTransform().SetPosition({0, 0, 0});
  ExpectNear(child.GetTransform().Position(), {0, 2, 0});
  ExpectNear(parent.GetTransform().InverseTransformPoint({0, 2, 0}), {1, 0, 0});

  GameObject& other = GameObject::Create("O");
  // With false the local pose is kept instead of the world pose, so an untouched object lands on
  // the parent's origin.
  other.GetTransform().SetParent(&parent.GetTransform(), false);
  ExpectNear(other.GetTransform().Position(), {0, 0, 0});
  // No cycles.
  parent.GetTransform().SetParent(&child.GetTransform());
  // The refused call leaves the parent where it was, at the top level, and logs the reason.
  EXPECT_EQ(parent.GetTransform().Parent(), nullptr);
  EXPECT_TRUE(Logs().Contains("cannot go under itself"));
}

TEST_F(Transforms, PoseStampChangesWithEveryPoseChangeOfItOrAnAncestorAndNothingElse) {
  // grand > parent > child, with a sibling of the child, a grandchild and a stranger.
  GameObject& grand = GameObject::Create("G");
  GameObject& parent = GameObject::Create("P", &grand);
  GameObject& child = GameObject::Create("C", &parent);
  GameObject& sibling = GameObject::Create("S", &parent);
  GameObject& grandchild = GameObject::Create("GC", &child);
  GameObject& stranger = GameObject::Create("X");
  engine::Transform& t = child.GetTransform();
  struct Case {
    const char* what;
    std::function<void()> change;
    // Whether the change must give the child a new stamp; false means the stamp has to stay
    // exactly as it was.
    bool moves;
  };
  // The cases run in order on the same objects, so each starts from the pose the previous one
  // left. The two reparenting cases belong together: without the second, the child would still
  // hang under the stranger, and moving the stranger would then move it.
  const Case cases[] = {
      {"own position",
       [&] {
         t.SetLocalPosition({1, 2, 3});
       },
       true},
      {"own world position",
       [&] {
         t.SetPosition({4, 0, 0});
       },
       true},
      {"own turn",
       [&] {
         t.Rotate({0, 30, 0});
       },
       true},
      {"own scale",
       [&] {
         t.SetLocalScale({2, 2, 2});
       },
       true},
      {"parent turned",
       [&] {
         parent.GetTransform().SetLocalEulerAngles({0, 0, 45});
       },
       true},
      {"grandparent moved",
       [&] {
         grand.GetTransform().Translate({0, 5, 0});
       },
       true},
      {"grandparent rescaled",
       [&] {
         grand.GetTransform().SetLocalScale({3, 1, 1});
       },
       true},
      {"reparented, pose kept", [&] { t.SetParent(&stranger.GetTransform()); }, true},
      {"reparented back, pose reset", [&] { t.SetParent(&parent.GetTransform(), false); }, true},
      {"sibling moved",
       [&] {
         sibling.GetTransform().SetLocalPosition({9, 9, 9});
       },
       false},
      {"grandchild moved",
       [&] {
         grandchild.GetTransform().SetLocalPosition({7, 0, 0});
       },
       false},
      {"stranger moved",
       [&] {
         stranger.GetTransform().SetLocalPosition({0, 0, 8});
       },
       false},
      {"pose read", [&] { (void)t.Position(), (void)t.Rotation(), (void)t.LossyScale(); }, false},
      {"set to what it holds",
       [&] {
         // Writing back a value already held must not count as a change, whether it is set
         // locally, in world space or on the parent.
         t.SetLocalPosition(t.LocalPosition());
         t.SetLocalRotation(t.LocalRotation());
         t.SetLocalScale(t.LocalScale());
         t.SetPosition(t.Position());
         parent.GetTransform().SetLocalPosition(parent.GetTransform().LocalPosition());
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint64_t before = t.PoseStamp();
    // A second change before anyone looks still counts.
    c.change();
    // No stamp is read between the two calls. Where the call sets an absolute value, the second
    // one repeats what is already held and must not hide the first.
    if (c.moves) c.change();
    EXPECT_EQ(t.PoseStamp() != before, c.moves);
    // Reading the stamp must not advance it, or every reader would see a change.
    EXPECT_EQ(t.PoseStamp(), t.PoseStamp());
  }
  // No two transforms ever read the same stamp, a copy's included.
  GameObject& copy = *engine::Instantiate(child);
  std::set<std::uint64_t> stamps;
  for (GameObject* o : {&grand, &parent, &child, &sibling, &grandchild, &stranger, &copy})
    stamps.insert(o->GetTransform().PoseStamp());
  // A set drops duplicates, so seven entries for seven objects means that all the stamps differ.
  EXPECT_EQ(stamps.size(), 7u);
}

// A move reaches every descendant however the reads fall between moves: none, some children
// read and others not, a clean object just put under a parent whose children were all dirty.
TEST_F(Transforms, DescendantsFollowEveryMoveWhateverWasReadBetweenMoves) {
  GameObject& parent = GameObject::Create("P");
  GameObject& a = GameObject::Create("A", &parent);
  GameObject& b = GameObject::Create("B", &parent);
  GameObject& under = GameObject::Create("GA", &a);
  a.GetTransform().SetLocalPosition({1, 0, 0});
  b.GetTransform().SetLocalPosition({0, 0, 1});
  under.GetTransform().SetLocalPosition({0, 1, 0});
  engine::Transform& p = parent.GetTransform();
  auto at = [](GameObject& o) { return o.GetTransform().Position(); };

  p.SetPosition({10, 0, 0});
  p.SetPosition({20, 0, 0});  // nobody read in between
  // Position 20 plus local offsets (1, 0, 0) and (0, 1, 0) gives (21, 1, 0). This read brings A
  // and its child up to date but leaves B unread, which sets up the mixed state for the next move.
  EXPECT_EQ(at(under), (Vector3{21, 1, 0}));
  p.SetPosition({30, 0, 0});  // A and its child were read, B never
  EXPECT_EQ(at(b), (Vector3{30, 0, 1}));
  EXPECT_EQ(at(under), (Vector3{31, 1, 0}));
  p.SetPosition({40, 0, 0});
  p.SetPosition({50, 0, 0});  // all of them dirty since the last move
  GameObject& late = GameObject::Create("Late");
  late.GetTransform().SetPosition({1, 1, 1});
  // This read matters: it leaves the object with an up-to-date world pose just before it goes
  // under a parent whose other children are out of date.
  EXPECT_EQ(at(late), (Vector3{1, 1, 1}));
  // The local (1, 1, 1) is kept, so the world position must become (51, 1, 1) at once, and the
  // next move must still reach this child.
  late.GetTransform().SetParent(&p, false);
  EXPECT_EQ(at(late), (Vector3{51, 1, 1}));
  p.SetPosition({60, 0, 0});
  EXPECT_EQ(at(late), (Vector3{61, 1, 1}));
  EXPECT_EQ(at(a), (Vector3{61, 0, 0}));
  // A 90 degree turn about y takes z to x and x to minus z. B's offset (0, 0, 1) becomes (1, 0,
  // 0), giving x = 61, and the offset (1, 1, 0) of A's child becomes (0, 1, -1).
  p.SetEulerAngles({0, 90, 0});
  EXPECT_NEAR(at(b).x, 61.0f, 1e-5f);
  EXPECT_NEAR(at(under).z, -1.0f, 1e-5f);
}

// Compares memory and not values: == treats 0 and -0 as equal and a NaN as unequal to itself. T
// must have no padding bytes, since those would be compared as well.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Under a container at the exact identity (a pool, an organiser) the world pose and SetPosition
// take a shortcut: every bit must be what the general products give, zeros' signs, infinities
// and tiny values included.
TEST_F(Transforms, UnderAnIdentityParentValuesAreBitForBitThoseOfTheGeneralProducts) {
  const float inf = std::numeric_limits<float>::infinity();
  // The smallest positive subnormal float, which is lost if any step flushes such values to zero.
  const float tiny = std::numeric_limits<float>::denorm_min();
  const struct {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  } locals[] = {
      {{1.5f, 0.0f, -2.25f}, Quaternion::Euler(0, 37, 0), {1, 1, 1}},
      {{-0.0f, 0.0f, 3.0f}, Quaternion::Euler(0, 180, 0), {2, -0.0f, 1}},
      {{0.0f, -0.0f, -0.0f}, {-0.0f, 0.0f, -0.0f, -1.0f}, {1, 1, 1}},
      {{tiny, -tiny, 1e30f}, {0.0f, 0.7071068f, 0.0f, 0.7071068f}, {tiny, 1e-30f, 3}},
      {{inf, 0.0f, 1.0f}, Quaternion::Identity(), {1, inf, 1}},
  };
  for (const auto& l : locals) {
    SCOPED_TRACE(l.position.x);
    GameObject& container = GameObject::Create("Pool");
    GameObject& child = GameObject::Create("Child", &container);
    engine::Transform& t = child.GetTransform();
    t.SetLocalPosition(l.position);
    t.SetLocalRotation(l.rotation);
    t.SetLocalScale(l.scale);
    const engine::Transform& p = container.GetTransform();
    // The expected values are built from the container's own rotation and scale with the ordinary
    // operators, so they stay the reference even if the shortcut changes.
    const Quaternion pr = p.Rotation();
    const Vector3 ps = p.LossyScale();
    EXPECT_TRUE(SameBits(t.Rotation(), pr * l.rotation));
    EXPECT_TRUE(SameBits(t.LossyScale(), Vector3::Scale(ps, l.scale)));
    EXPECT_TRUE(SameBits(t.Position(), p.Position() + pr * Vector3::Scale(ps, l.position)));

    // SetPosition's local value is the inverse products'.
    const Vector3 to{l.position.z, -0.0f, l.position.x};
    // The target swaps the row's x and z and puts a negative zero in y, so signed zeros, tiny
    // values and infinity also go through the inverse direction.
    t.SetPosition(to);
    const Vector3 local = Quaternion::Inverse(pr) * (to - p.Position());
    // Undoing the parent's scale gives 0 on an axis whose scale is 0, where a plain division would
    // give infinity or NaN.
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    EXPECT_TRUE(SameBits(t.LocalPosition(),
                         Vector3(divide(local.x, ps.x), divide(local.y, ps.y), divide(local.z, ps.z))));
    engine::Destroy(&container);
  }
}

// A parent that leaves the identity takes its children out of the shortcut at once.
TEST_F(Transforms, ChildrenFollowAContainerThatLeavesTheIdentity) {
  GameObject& container = GameObject::Create("Pool");
  GameObject& child = GameObject::Create("Child", &container);
  child.GetTransform().SetLocalPosition({1, 0, 0});
  ExpectNear(child.GetTransform().Position(), {1, 0, 0});
  container.GetTransform().SetPosition({0, 0, 5});
  ExpectNear(child.GetTransform().Position(), {1, 0, 5});
  container.GetTransform().SetEulerAngles({0, 90, 0});
  // The turn takes the local (1, 0, 0) to (0, 0, -1), and the container's z of 5 makes that 4.
  ExpectNear(child.GetTransform().Position(), {0, 0, 4});
  child.GetTransform().SetPosition({2, 0, 5});
  // The target lies (2, 0, 0) from the container; undoing the 90 degree turn makes that (0, 0, 2)
  // locally.
  ExpectNear(child.GetTransform().LocalPosition(), {0, 0, 2});
  container.GetTransform().SetEulerAngles({0, 0, 0});
  container.GetTransform().SetPosition({0, 0, 0});
  // Back at the identity, world and local values agree again, so the local (0, 0, 2) set above is
  // also the world position.
  ExpectNear(child.GetTransform().Position(), {0, 0, 2});
  child.GetTransform().SetPosition({3, 0, 1});
  ExpectNear(child.GetTransform().LocalPosition(), {3, 0, 1});
}

TEST_F(Transforms, FindPathsSiblingsAndInactiveChildren) {
  GameObject& ui = GameObject::Create("UI");
  GameObject& item = GameObject::Create("Item", &ui);
  GameObject& a = GameObject::Create("A", &item);
  GameObject& b = GameObject::Create("B", &item);
  GameObject& c = GameObject::Create("C", &item);
  item.SetActive(false);
  // The path is relative to the transform it is called on, and the search goes through the
  // inactive Item.
  EXPECT_EQ(ui.GetTransform().Find("Item/A"), &a.GetTransform());
  EXPECT_EQ(ui.GetTransform().Find("Item/Z"), nullptr);
  EXPECT_EQ(GameObject::Find("UI/Item/A"), nullptr);  // scene searches see active objects only
  EXPECT_EQ(b.GetTransform().GetSiblingIndex(), 1);
  // The order goes from A, B, C to C, A, B, and after the next line to C, B, A.
  c.GetTransform().SetAsFirstSibling();
  a.GetTransform().SetAsLastSibling();
  EXPECT_EQ(item.GetTransform().GetChild(0), &c.GetTransform());
  EXPECT_EQ(item.GetTransform().GetChild(2), &a.GetTransform());
  // An index past the last child gives nullptr, not an error.
  EXPECT_EQ(item.GetTransform().GetChild(3), nullptr);
  b.GetTransform().SetSiblingIndex(0);
  EXPECT_EQ(b.GetTransform().GetSiblingIndex(), 0);
}

class Tagged : public engine::Component {};

TEST_F(Transforms, ComponentQueriesDepthFirstRootFirstActiveUnlessAsked) {
  GameObject& root = GameObject::Create("Root");
  GameObject& first = GameObject::Create("First", &root);
  GameObject& deep = GameObject::Create("Deep", &first);
  GameObject& second = GameObject::Create("Second", &root);
  auto& deepTag = deep.AddComponent<Tagged>();
  auto& secondTag = second.AddComponent<Tagged>();
  // Deep lies a level further down than Second but comes first, because the whole branch under
  // First is searched before Second.
  EXPECT_EQ(root.GetComponentInChildren<Tagged>(), &deepTag);
  first.SetActive(false);
  // Deep's own flag is untouched; its inactive parent is enough to hide it from the search.
  EXPECT_EQ(root.GetComponentInChildren<Tagged>(), &secondTag);
  EXPECT_EQ(root.GetComponentInChildren<Tagged>(true), &deepTag);
  EXPECT_EQ(root.GetComponentsInChildren<Tagged>(true), (std::vector<Tagged*>{&deepTag, &secondTag}));
  auto& rootTag = root.AddComponent<Tagged>();
  auto& secondOnRoot = root.AddComponent<Tagged>();
  // One object may hold several components of a type, and they come back in the order they were
  // added.
  EXPECT_EQ(rootTag.GetComponents<Tagged>(), (std::vector<Tagged*>{&rootTag, &secondOnRoot}));
  EXPECT_EQ(root.GetComponentInChildren<Tagged>(), &rootTag);
  // The upward search starts at the object itself, so its own component wins over the one on Root.
  EXPECT_EQ(second.GetComponentInParent<Tagged>(), &secondTag);
  EXPECT_EQ(deep.GetComponentInParent<Tagged>(true), &deepTag);
  engine::Destroy(&secondTag);
  // No frame has run since Destroy, yet the query already skips the component and goes on up to
  // Root.
  EXPECT_EQ(second.GetComponentInParent<Tagged>(), &rootTag);
}

}  // namespace
