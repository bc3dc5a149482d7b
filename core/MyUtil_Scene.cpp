/*
 * Keeps one callback slot per screen owner and uses the slots to find the UI root under which the
 * loading screen is placed when a scene switch starts. RegisterMainUI fills the slots and the two
 * GetMainUI forms read them, so an owner that has not registered simply gives no answer. The
 * remaining functions draw from a gacha pool and choose country and currency text from the user
 * data or the device language.
 */
#include <array>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/platform/Device.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/StaticReset.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"

namespace qv {
namespace {

// Sized from the last owner, so SecretShopMgr must keep the highest value: an owner numbered above
// it would index past the array.
constexpr std::size_t kOwnerCount = static_cast<std::size_t>(MyUtil::MainUIOwner::SecretShopMgr) + 1;

// Made by the start-up (and by tests standing in for it); cleared with the other statics so a
// screen root registered by one run never answers for the next.
std::array<MyUtil::MainUIReader, kOwnerCount>& Readers() {
  // Being local to the function, the table is built on first use, so a registration made during
  // static initialisation cannot reach it too early.
  static std::array<MyUtil::MainUIReader, kOwnerCount> readers;
  return readers;
}

// The variable exists so that its initialiser runs Register once at program start.
const bool kReadersResetRegistered = engine::StaticReset::Register([] { Readers().fill(nullptr); });

constexpr int kLoadingDepth = 1000;
constexpr float kCoverSize = 4096.0f;  // virtual pixels: more than any screen

// The built-in look of the loading screen, unless a screen registered its own template.
void EnsureLoadingTemplate() {
  if (engine::Resources::Exists(MyUtil::kLoadingUIPath)) return;
  engine::Resources::Register(std::string(MyUtil::kLoadingUIPath), [] {
    // A black cover over everything, in front of every other panel; no progress is shown.
    engine::GameObject& root = engine::GameObject::Create("LoadingUI");
    root.AddComponent<engine::Panel>().SetDepth(kLoadingDepth);
    engine::Sprite& cover = engine::GameObject::Create("Bg", &root).AddComponent<engine::Sprite>();
    cover.SetColor(engine::Color::Black());
    cover.SetSize({kCoverSize, kCoverSize});
    return &root;
  });
}

}  // namespace

std::vector<std::string> MyUtil::RunMyGacha(std::string_view poolName, int count) {
  const std::vector<std::string> codes = GetGachaItemCodeList(poolName);
  const std::vector<float> weights = GetGachaItemProbabilityList(poolName);
  // A count of zero or less on an empty pool is not reported here and goes on to MyGachaSystem.
  if (codes.empty() && count > 0) {
    engine::Log::Error("RunMyGacha: the pool \"" + std::string(poolName) +
                       "\" has no entries; nothing drawn");
    return {};
  }
  return SimpleScript::MyGachaSystem(codes, weights, count);
}

void MyUtil::RegisterMainUI(MainUIOwner owner, MainUIReader reader) {
  Readers()[static_cast<std::size_t>(owner)] = std::move(reader);
}

std::optional<engine::GameObject*> MyUtil::GetMainUI(MainUIOwner owner) {
  const MainUIReader& reader = Readers()[static_cast<std::size_t>(owner)];
  // An empty slot gives nullopt, which differs from a reader that answers with a null root.
  return reader ? reader() : std::nullopt;
}

engine::GameObject* MyUtil::GetMainUI() {
  const auto read = [](MainUIOwner owner) { return GetMainUI(owner); };
  // The shop is asked first and ends the search as soon as it answers, even if the root it gives
  // is null.
  if (std::optional<engine::GameObject*> shop = read(MainUIOwner::SecretShopMgr)) return *shop;
  engine::GameObject* result = nullptr;
  // The bound leaves out the shop's slot, already asked above. There is no early exit, so the
  // highest-numbered owner that answers wins: if slots 0 and 2 both answer, slot 2's root is
  // returned.
  for (std::size_t i = 0; i + 1 < kOwnerCount; ++i)
    if (std::optional<engine::GameObject*> root = read(static_cast<MainUIOwner>(i))) result = *root;
  return result;
}

void MyUtil::LoadSceneWithLoading(std::string_view sceneName) {
  const std::string name(sceneName);
  // Both refusals come before anything is created, so a rejected call leaves no loading screen
  // behind.
  if (engine::SceneManager::IsSwitchPending()) {
    engine::Log::Warning("LoadSceneWithLoading " + name + " ignored: a scene load is already running");
    return;
  }
  if (!engine::SceneManager::Exists(name)) {
    engine::Log::Error("LoadSceneWithLoading: no scene named " + name);
    return;
  }
  // The template has to be registered before the next line asks for an object by its path.
  EnsureLoadingTemplate();
  SimpleScript::MakeObjectWithParent(kLoadingUIPath, GetMainUI());
  engine::SceneManager::LoadSceneAsync(name);
}

void MyUtil::RegisterLoadingTemplate() { EnsureLoadingTemplate(); }

std::string MyUtil::GetCountryCode() {
  // The country stored with the user takes precedence; the device language decides only while
  // there is no UserMgr.
  if (UserMgr::Singleton) return std::string(CountryCodeName(UserMgr::Singleton->_QVUserData._CountryCode));
  return std::string(CountryCodeName(GetFirstCountCode()));
}

CountryCode MyUtil::GetFirstCountCode() {
  switch (engine::Device::Language()) {
    case engine::SystemLanguage::Korean: return CountryCode::krw;
    case engine::SystemLanguage::Japanese: return CountryCode::jpy;
    default: return CountryCode::usd;
  }
}

std::string MyUtil::GetPriceCurrencyCode() {
  switch (engine::Device::Language()) {
    case engine::SystemLanguage::Korean: return "KRW";
    case engine::SystemLanguage::Japanese: return "JPY";
    default: return "$";
  }
}

}  // namespace qv
