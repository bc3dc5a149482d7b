/*
 * Covers what the renderers and the particle system keep for themselves: materials, layers, line
 * points, seeds and playing state. The material tests build on GetMaterial returning a reference
 * to the renderer's own instance, so a write through it is seen by later reads of that renderer
 * and by no other. Copies, whether from a template or from a live object, start with the source's
 * values and then go their own way. The particle test depends on the order of its calls, because
 * activation starts playing and a seed is refused from then on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/random/RandomGenerator.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/EngineTest.h"

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::SpriteRenderer;

namespace {

class Renderers : public engine::EngineTest {};

TEST_F(Renderers, EveryRendererHasItsOwnMaterialInstanceAlsoInCopiesOfTemplates) {
  engine::Resources::Register("Mob/Slime", [] {
    GameObject& root = GameObject::Create("Slime", nullptr);
    GameObject& body = GameObject::Create("Body", &root);
    auto& sprite = body.AddComponent<SpriteRenderer>();
    // Black is the template's value; it shows below whether coloring one instance reached the
    // other.
    sprite.SetMaterial(Material("Char", "Custom/Char Cutout").SetColor("_AddColor", Color::Black()));
    return &root;
  });
  GameObject* a = engine::Instantiate("Mob/Slime");
  GameObject* b = engine::Instantiate("Mob/Slime");
  ASSERT_TRUE(a && b);
  // The sprite sits on the child "Body", not on the root that Instantiate returns.
  auto* spriteA = a->GetComponentInChildren<SpriteRenderer>();
  auto* spriteB = b->GetComponentInChildren<SpriteRenderer>();
  spriteA->GetMaterial().SetColor("_AddColor", Color::Red());
  EXPECT_EQ(spriteA->GetMaterial().GetColor("_AddColor"), Color::Red());
  EXPECT_EQ(spriteB->GetMaterial().GetColor("_AddColor"), Color::Black());
  EXPECT_EQ(spriteB->GetMaterial().Shader(), "Custom/Char Cutout");

  // A copy of a live object gets a copy of the current material, not the same one.
  GameObject* c = engine::Instantiate(*a);
  auto* spriteC = c->GetComponentInChildren<SpriteRenderer>();
  EXPECT_EQ(spriteC->GetMaterial().GetColor("_AddColor"), Color::Red());
  spriteC->GetMaterial().SetFloat("_DarkValue", 0.25f);
  // HasFloat is asked instead of GetFloat, since an unset float reads as 0 and would not tell the
  // two cases apart.
  EXPECT_FALSE(spriteA->GetMaterial().HasFloat("_DarkValue"));

  // A kept instance is the renderer's own and outlives the renderer safely.
  std::shared_ptr<Material> kept = spriteB->GetMaterialInstance();
  // Shared ownership of the same material that GetMaterial refers to, so this write shows up
  // through the renderer as well.
  kept->SetFloat("_DarkValue", 0.5f);
  EXPECT_EQ(spriteB->GetMaterial().GetFloat("_DarkValue"), 0.5f);
  engine::Destroy(b);
  // Lets a frame pass after the destruction, so that the kept pointer is read when the renderer is
  // gone.
  RunFrames(1);
  EXPECT_EQ(kept->GetFloat("_DarkValue"), 0.5f);
}

TEST_F(Renderers, MaterialPropertiesReadDefaultsUntilSet) {
  auto& mesh = GameObject::Create("Mark").AddComponent<engine::MeshRenderer>();
  Material& m = mesh.GetMaterial();
  EXPECT_EQ(m.Shader(), Material::kDefaultShader);
  EXPECT_EQ(m.GetColor("_TintColor"), Color::Clear());
  EXPECT_EQ(m.GetFloat("_OutLine"), 0.0f);
  // The main color has a default of its own: white, while other unset colors read as clear.
  EXPECT_EQ(m.MainColor(), Color::White());
  m.SetColor("_TintColor", {0.2f, 0.4f, 0.6f, 0.0f});
  // Changing the shader must keep the properties already set, such as the tint from the line
  // before.
  m.SetShader("Custom/Transparent Cutout");
  EXPECT_EQ(mesh.GetMaterial().GetColor("_TintColor"), Color(0.2f, 0.4f, 0.6f, 0.0f));
  EXPECT_EQ(mesh.GetMaterial().Shader(), "Custom/Transparent Cutout");
}

TEST_F(Renderers, LayersGoToTheObjectAndAllDescendantsOrOnlyToTheDescendants) {
  GameObject& model = GameObject::Create("Weapon");
  GameObject& blade = GameObject::Create("Blade", &model);
  GameObject& tip = GameObject::Create("Tip", &blade);
  // An inactive object still has to receive the layer.
  tip.SetActive(false);
  engine::RenderLayers::SetLayerOfDescendants(model, 10);
  // The root keeps its layer 0 here; SetLayerRecursively below includes it.
  EXPECT_EQ(model.Layer(), 0);
  EXPECT_EQ(blade.Layer(), 10);
  EXPECT_EQ(tip.Layer(), 10);
  engine::RenderLayers::SetLayerRecursively(model, engine::RenderLayers::kDefault);
  EXPECT_EQ(tip.Layer(), 0);
  model.SetLayer(5);
  engine::RenderLayers::SetLayerRecursively(model, 3);
  EXPECT_EQ(model.Layer(), 3);
  EXPECT_EQ(blade.Layer(), 3);
}

TEST_F(Renderers, LineRendererKeepsItsPointsAndIgnoresOutOfRangeOnes) {
  auto& line = GameObject::Create("LineMgr").AddComponent<engine::LineRenderer>();
  EXPECT_EQ(line.PositionCount(), 2);
  line.SetPosition(0, {1, 2, 3});
  line.SetPosition(1, {4, 5, 6});
  // A new line has two points, so index 2 is the first one outside. The call is logged and leaves
  // the stored points as they were.
  line.SetPosition(2, {7, 8, 9});
  EXPECT_TRUE(Logs().Contains("no point 2"));
  EXPECT_EQ(line.GetPosition(1), engine::Vector3(4, 5, 6));
  line.SetEnabled(false);
  EXPECT_FALSE(line.IsVisible());
}

TEST_F(Renderers, ParticleSystemPlaysOnActivationWithTheSeedGivenAndStopsAfterItsDuration) {
  GameObject& dove = GameObject::Create("Dove");
  // Inactive before the component is added, so that duration and seed can be set before activation
  // starts playback.
  dove.SetActive(false);
  auto& particles = dove.AddComponent<engine::ParticleSystem>();
  particles.SetDuration(0.5f);
  particles.SetRandomSeed(42);
  EXPECT_FALSE(particles.UseAutoRandomSeed());
  dove.SetActive(true);
  EXPECT_TRUE(particles.IsPlaying());
  EXPECT_EQ(particles.RandomSeed(), 42u);
  particles.SetRandomSeed(7);  // refused while playing
  EXPECT_EQ(particles.RandomSeed(), 42u);
  // 0.6 s is past the duration of 0.5 s, and looping is not on yet.
  RunSeconds(0.6);
  EXPECT_FALSE(particles.IsPlaying());

  particles.SetLoop(true);
  particles.Play();
  // Twice the duration: without looping it would have stopped by now.
  RunSeconds(1.0);
  EXPECT_TRUE(particles.IsPlaying());
  particles.Stop();
  EXPECT_FALSE(particles.IsPlaying());

  // Automatic seeds come from the engine's seeded random source: same seed, same draws.
  auto& other = GameObject::Create("Smoke").AddComponent<engine::ParticleSystem>();
  // Matches the first draw of a generator with the default seed, so nothing earlier in the test
  // may draw from the shared source; the dove was given its seed explicitly.
  std::uint32_t first = other.RandomSeed();
  EXPECT_TRUE(other.IsPlaying());
  engine::RandomGenerator expected(engine::TestEngine::kDefaultSeed);
  EXPECT_EQ(first, expected.NextUInt());
}

}  // namespace
