/*
 * Runs an item drop from its appearance to its pickup or disappearance. Start draws an item code
 * from the stage request's weighted list, builds the item and its icon, and starts the timer in
 * HideItem, which blinks the drop and then destroys it. Meanwhile OnTriggerStay waits for the
 * player's character or a pet to touch the landed drop and passes it to Collect, which fills the
 * inventory and the run's item list. RegisterTemplates has to run beforehand, because it wires the
 * references that these steps use.
 */
#include "stages/StageItem.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "battle/BodyCollider.h"
#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "battle/MyCharType.h"
#include "battle/MyLogType.h"
#include "battle/Unit.h"
#include "combat/AutoTargetPosition.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/codec/Json.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/render/MapSymbol.h"
#include "engine/storage/Settings.h"
#include "engine/ui/TweenPosition.h"
#include "items/FindItemUI.h"
#include "items/ItemData.h"
#include "items/ItemIcon.h"
#include "items/MyItemIconType.h"
#include "stages/StageData.h"

namespace qv {

namespace {

constexpr const char* kCharacterTag = "Character";
constexpr char kGlyph = '*';

// The template's tunable numbers (data/units/pickups.json "StageItem").
struct PickupNumbers {
  int hideCount = 10;
  float radius = 0.4f;
  float mass = 1.0f;
  float drag = 0.0f;
};

PickupNumbers ReadNumbers() {
  PickupNumbers numbers;
  std::string error;
  std::optional<engine::OrderedJson> json =
      engine::Json::ParseFile(engine::Settings::DataDir() / "units" / "pickups.json", error);
  const engine::OrderedJson* entry = nullptr;
  // The pointer refers into json, so it is valid just as long as json lives. Testing contains
  // first keeps the lookup from adding an empty entry.
  if (json && json->is_object() && json->contains("StageItem")) entry = &(*json)["StageItem"];
  if (!entry || !entry->is_object()) {
    // An empty error text means that the file was parsed but held no usable entry, which the
    // message then says.
    engine::Log::Error("data/units/pickups.json StageItem: " +
                       (error.empty() ? std::string("no entry") : error));
    return numbers;
  }
  numbers.hideCount = entry->value("hideCount", numbers.hideCount);
  numbers.radius = entry->value("radius", numbers.radius);
  numbers.mass = entry->value("mass", numbers.mass);
  numbers.drag = entry->value("drag", numbers.drag);
  return numbers;
}

// Sets the layer on the whole tree below the transform as it is now; children added later need
// another call.
void SetLayerDeep(engine::Transform& transform, int layer) {
  transform.GetGameObject().SetLayer(layer);
  for (engine::Transform* child : transform.Children()) SetLayerDeep(*child, layer);
}

}  // namespace

// Puts each code into the pool as many times as its weight and picks one entry. Weights 3 and 1
// for A and B give A, A, A, B, so A comes up 75% of the time. Codes without a matching weight are
// left out, and the other way round. The pool grows with the sum of the weights, so small numbers
// are the cheaper choice.
std::string StageItem::DrawItemCode(const std::vector<std::string>& codes,
                                    const std::vector<std::int32_t>& weights) {
  std::vector<std::string> pool;
  for (std::size_t i = 0; i < codes.size() && i < weights.size(); ++i)
    for (std::int32_t n = 0; n < weights[i]; ++n) pool.push_back(codes[i]);
  if (pool.empty()) return {};
  SimpleScript::ShuffleList(pool);
  return pool[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
}

void StageItem::Start() {
  SetLayerDeep(_transform(), 0);
  const auto& request = MainSceneMgr::_StageData;
  const std::string code =
      request ? DrawItemCode(request->_DropItemList, request->_DropItemListProbability) : std::string();
  // Covers a missing request, empty lists and weights of 0 or less, since all of them lead to an
  // empty code. The drop is removed before the timer starts.
  if (code.empty()) {
    engine::Log::Error("StageItem: the stage's drop list has no positive weight; no item");
    engine::Destroy(&_gameObject());
    return;
  }
  _ItemData = MyUtil::MakeNewItemData(code);
  if (!_ItemData) {
    engine::Log::Error("StageItem: the drawn code " + code + " has no item row; no item");
    engine::Destroy(&_gameObject());
    return;
  }
  if (ItemIcon* icon = ItemIcon::MakeIn(_ItemPos.Get())) {
    // The icon was created after the first layer pass, so it needs its own.
    SetLayerDeep(icon->GetTransform(), 0);
    icon->SetItemIconWithItemData(MyItemIconType::Sprite, _ItemData);
    icon->HideItemBackGround();
    icon->HideAdditivePassiveIcon();
  }
  StartRoutine("HideItem", HideItem());
}

// With the default of 10 the drop waits 8 to 10 seconds, then blinks 10 times at 2 x 0.05 seconds,
// one second in all, and is gone after 9 to 11 seconds. The random share keeps drops that appeared
// together from vanishing at the same moment.
engine::Routine StageItem::HideItem() {
  const float life = static_cast<float>(_HideCount);
  co_await engine::WaitSeconds(engine::Random::Range(0.8f * life, life));
  for (int blink = 0; blink < kBlinks; ++blink) {
    // Blinking switches the inner object and leaves the root active, so the drop can still be
    // picked up while it flickers.
    if (engine::GameObject* obj = _Obj.Get()) obj->SetActive(false);
    co_await engine::WaitSeconds(kBlinkSeconds);
    if (engine::GameObject* obj = _Obj.Get()) obj->SetActive(true);
    co_await engine::WaitSeconds(kBlinkSeconds);
  }
  engine::Destroy(&_gameObject());
}

// Being a stay event, it also catches a character who was already standing there when the jump
// ended. _GetItem blocks a second pickup from later calls.
void StageItem::OnTriggerStay(engine::Collider& other) {
  if (_GetItem || !_JumpDone || other.GetGameObject().Tag() != kCharacterTag) return;
  auto* body = other.GetGameObject().GetComponent<BodyCollider>();
  Unit* unit = body ? body->GetUnitComponent() : nullptr;
  if (!unit) return;
  MainSceneMgr* director = MainSceneMgr::Singleton();
  // Other characters share the tag, so the player's own is recognised by comparing its transform
  // with the one the director holds. Pets are accepted by type alone.
  const bool mine = director && director->_MyChar.Get() == &unit->GetTransform();
  if (unit->_Type != MyCharType::Pet && !mine) return;
  Collect(*unit);
}

void StageItem::Collect(Unit& unit) {
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound("GetItem");
  // Set before the inventory is touched, so that a further trigger call cannot add the item twice.
  _GetItem = true;
  _EatterUnit = &unit;
  MainUIMgr* hud = MainUIMgr::Singleton.Get();
  UserMgr* owner = UserMgr::Singleton.Get();
  // The run's list, the popup and the log follow just on a successful add. Otherwise the error
  // text is logged, and the drop is switched off in both cases.
  if (owner && owner->AddItemToInventory(_ItemData, 1)) {
    MainSceneMgr::_GetItemList.push_back(_ItemData);
    if (engine::GameObject* popup =
            SimpleScript::MakeObjectWithParent(FindItemUI::kPath, hud ? hud->_EffectUI.Get() : nullptr)) {
      if (auto* find = popup->GetComponent<FindItemUI>()) find->SetItemData(_ItemData);
      popup->AddComponent<AutoTargetPosition>().SetTarget(unit.GetTransform());
    }
    if (hud)
      hud->ShowLog(MyLogType::GetItem,
                   MyUtil::GetLocalizeTextWithKey("GetItem_01", MyUtil::GetItemName(*_ItemData)));
  } else if (hud) {
    hud->ShowLog(MyLogType::System, MyUtil::GetLocalizeTextWithKey("Err_07_01"));
  }
  // These two lines stand outside the inventory branch, so they count the pickup itself.
  if (_ItemData->_ItemCode == "Item_000030") MyUtil::AddAchievementValue("Achievement_02");
  if (_ItemData->_ItemCode == "Item_000031") MyUtil::AddAchievementValue("Achievement_01");
  _gameObject().SetActive(false);
}

// Reads the numbers once and copies them into the builder; later edits to the file have no effect
// until the template is registered again.
void StageItem::RegisterTemplates() {
  const PickupNumbers numbers = ReadNumbers();
  engine::Resources::Register(std::string(kPath), [numbers] {
    engine::GameObject& root = engine::GameObject::Create("StageItem");
    // Tagged as a drop: the pet's sight fetches what carries the tag.
    root.SetTag(JumpMoveItem::kItemTag);
    engine::Rigidbody& body = root.AddComponent<engine::Rigidbody>();
    // Without this, physics would pull the drop downwards.
    body.SetUseGravity(false);
    body.SetMass(numbers.mass);
    body.SetDrag(numbers.drag);
    engine::SphereCollider& sphere = root.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(numbers.radius);
    root.AddComponent<engine::MapSymbol>(kGlyph, engine::MapSymbol::Kind::Pickup, 3);
    // The nesting is Obj, Jump, ItemPos: blinking switches Obj, the jump gets the middle
    // transform, and the icon hangs from the innermost one, so it follows both.
    engine::GameObject& obj = engine::GameObject::Create("Obj", &root);
    engine::GameObject& jump = engine::GameObject::Create("Jump", &obj);
    engine::GameObject& itemPos = engine::GameObject::Create("ItemPos", &jump);
    StageItem& item = root.AddComponent<StageItem>();
    item._HideCount = numbers.hideCount;
    item._Rigidbody = &body;
    item._SC = &sphere;
    item._Obj = &obj;
    item._JumpObj = &jump.GetTransform();
    item._ItemPos = &itemPos;
    return &root;
  });
}

}  // namespace qv
