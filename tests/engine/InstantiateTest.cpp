/*
 * Checks how templates registered under a path become live objects: how a copy is named, when its
 * components wake, where it is placed and what happens to references between objects. The fixture
 * registers one exact path and one family of names before each test, and the tests then
 * instantiate by path or from a live object. They read the outcome back through the component on
 * the root, whose fields hold plain values as well as references into and out of the copied tree.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/testing/EngineTest.h"

using engine::GameObject;
using engine::Ref;
using engine::Resources;
using engine::Vector3;

namespace {

class Slot : public engine::Component {
 public:
  int count = 0;
  std::string label;
  Ref<GameObject> icon;     // inside the tree
  Ref<GameObject> outside;  // outside the tree
  Ref<Slot> self;
  bool awake = false;
  void Awake() override { awake = true; }
};

class Templates : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Resources::Register("UI/InfoUI/StoneGrid", [] {
      GameObject& root = GameObject::Create("StoneGrid");
      auto& slot = root.AddComponent<Slot>();
      slot.count = 3;
      GameObject& icon = GameObject::Create("Icon", &root);
      slot.icon = &icon;
      return &root;
    });
    // The predicate and the builder both get the name without the prefix: for Mob/Orc_0101 they
    // see Orc_0101, which becomes the object name and the label.
    Resources::RegisterFamily(
        "Mob/", [](std::string_view name) { return name == "Orc_0101" || name == "Bat_0201"; },
        [](std::string_view name) {
          GameObject& root = GameObject::Create(std::string(name));
          root.AddComponent<Slot>().label = std::string(name);
          return &root;
        });
  }
};

TEST_F(Templates, ExistsAndCloneNames) {
  EXPECT_TRUE(Resources::Exists("UI/InfoUI/StoneGrid"));
  EXPECT_TRUE(Resources::Exists("Mob/Orc_0101"));
  EXPECT_FALSE(Resources::Exists("Mob/Dragon_9999"));
  // The leading part of a registered path is not a template by itself.
  EXPECT_FALSE(Resources::Exists("UI/InfoUI"));
  EXPECT_EQ(GetEngine().ObjectCount(), 0u);  // Exists creates nothing

  GameObject* grid = engine::Instantiate("UI/InfoUI/StoneGrid");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->Name(), "StoneGrid(Clone)");
  EXPECT_EQ(grid->GetComponent<Slot>()->count, 3);
  EXPECT_TRUE(grid->GetComponent<Slot>()->awake);
  GameObject* orc = engine::Instantiate("Mob/Orc_0101", Vector3{1, 2, 3});
  ASSERT_NE(orc, nullptr);
  EXPECT_EQ(orc->Name(), "Orc_0101(Clone)");
  EXPECT_EQ(orc->GetComponent<Slot>()->label, "Orc_0101");
  EXPECT_EQ(orc->GetTransform().Position(), (Vector3{1, 2, 3}));
}

TEST_F(Templates, NestedTemplatesAndStrayObjectsWakeOnceTheOuterTreeIsComplete) {
  Resources::Register("UI/Outer", [] {
    GameObject& root = GameObject::Create("Outer");
    GameObject* inner = engine::Instantiate("UI/InfoUI/StoneGrid", &root);
    EXPECT_FALSE(inner->GetComponent<Slot>()->awake);  // not while the outer tree is built
    // Has no parent and is not returned, so the check after the call shows that waking covers
    // objects outside the returned tree too.
    GameObject::Create("Stray").AddComponent<Slot>();
    return &root;
  });
  GameObject* outer = engine::Instantiate("UI/Outer");
  ASSERT_NE(outer, nullptr);
  EXPECT_TRUE(outer->GetComponentInChildren<Slot>()->awake);
  EXPECT_TRUE(GameObject::Find("Stray")->GetComponent<Slot>()->awake);
}

TEST_F(Templates, MissingPathLogsAndReturnsNull) {
  EXPECT_EQ(engine::Instantiate("Mob/Dragon_9999"), nullptr);
  EXPECT_EQ(engine::Instantiate("UI/Nothing", nullptr), nullptr);
  // The text follows the path without a space. Comparing the whole list also shows that each
  // failure logs one line, with or without the parent argument.
  EXPECT_EQ(Logs().Texts(), (std::vector<std::string>{"Mob/Dragon_9999오브젝트를 생성할수 없습니다.",
                                                      "UI/Nothing오브젝트를 생성할수 없습니다."}));
}

TEST_F(Templates, ParentedAtLocalZeroScaleOneNoRotation) {
  GameObject& root = GameObject::Create("UIRoot");
  // Position and scale differ from the defaults, so a copy that kept its world placement would
  // fail: its local scale would be 0.5, not 1.
  root.GetTransform().SetPosition({10, 0, 0});
  root.GetTransform().SetLocalScale({2, 2, 2});
  GameObject* grid = engine::Instantiate("UI/InfoUI/StoneGrid", &root);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetTransform().Parent(), &root.GetTransform());
  EXPECT_EQ(grid->GetTransform().LocalPosition(), Vector3::Zero());
  EXPECT_EQ(grid->GetTransform().LocalScale(), Vector3::One());
  EXPECT_EQ(grid->GetTransform().Position(), (Vector3{10, 0, 0}));
}

TEST_F(Templates, CopyOfLiveObjectKeepsFieldsAndRemapsInsideRefs) {
  GameObject* original = engine::Instantiate("UI/InfoUI/StoneGrid");
  GameObject& elsewhere = GameObject::Create("Elsewhere");
  Slot& slot = *original->GetComponent<Slot>();
  slot.count = 7;
  slot.outside = &elsewhere;
  slot.self = &slot;
  // Hidden on the original only, to show that the copy takes over the active flag of a child.
  original->GetTransform().Find("Icon")->GetGameObject().SetActive(false);

  GameObject* copy = engine::Instantiate(*original, &elsewhere);
  ASSERT_NE(copy, nullptr);
  // The suffix goes onto the name of the source, which already ends in one.
  EXPECT_EQ(copy->Name(), "StoneGrid(Clone)(Clone)");
  Slot& copied = *copy->GetComponent<Slot>();
  EXPECT_NE(&copied, &slot);
  EXPECT_EQ(copied.count, 7);
  EXPECT_TRUE(copied.awake);
  // References to objects inside the copied tree lead to their counterparts in the copy. The
  // outside one keeps its target, even though that object is also the parent of the copy.
  EXPECT_EQ(copied.icon.Get(), &copy->GetTransform().Find("Icon")->GetGameObject());
  EXPECT_FALSE(copied.icon->ActiveSelf());
  EXPECT_EQ(copied.outside.Get(), &elsewhere);
  EXPECT_EQ(copied.self.Get(), &copied);
  // Remapping must not touch the object that was copied.
  EXPECT_EQ(slot.icon.Get(), &original->GetTransform().Find("Icon")->GetGameObject());
}

}  // namespace
