/*
 * Turns skill entries from a data file into object templates and runs the skills made from them.
 * Build lays out the tree of areas, hit boxes and pictures and copies the timings to the root. In
 * play, SetMark gathers the areas into _SkillObjList and passes the timings on; OnEnable then
 * switches the areas off and OnSkillMark switches them back on, which starts each area's own
 * routine through SkillObj::OnEnable. Switching the root off, by Hide or at the end of
 * OnSkillMark, leads to its removal in OnDisable.
 */
#include "combat/SkillParent.h"

#include <cmath>

#include "battle/MainSceneMgr.h"
#include "combat/Hit.h"
#include "combat/SkillAreaData.h"
#include "combat/SkillObj.h"
#include "combat/Skill_ObjectOn.h"
#include "combat/SpriteAni.h"
#include "core/SimpleScript.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/random/Random.h"
#include "engine/render/MapSymbol.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Settings.h"

namespace qv {

void SkillParent::Awake() {
  MainSceneMgr::MyDestroyObject.Add(this, &SkillParent::Hide);
  subscribed_ = true;
  SetMark();
}

// The event is given this object's pointer, so the handler has to go before the object does; the
// flag limits the removal to what Awake added.
void SkillParent::OnDestroy() {
  if (subscribed_) MainSceneMgr::MyDestroyObject.Remove(this, &SkillParent::Hide);
  subscribed_ = false;
}

void SkillParent::SetMark() {
  _SkillObjList.clear();
  for (SkillObj* area : GetComponentsInChildren<SkillObj>(true)) _SkillObjList.emplace_back(area);
  if (_SkillObjList.empty())
    engine::Log::Warning("SkillParent: " + _gameObject().Name() + " has no skill areas");
  for (const auto& area : _SkillObjList)
    area->SetSkillTime(_MarkSpriteHideTime, _HitStartDelay, _HitDuraion, _ShakeCam, _HitATKSpeed);
  // Scatter applies only to skills that jump onto their target. With _RandomPosition 3, x and z
  // each shift by -3 to 3 from the built position, so areas land in a square, at unchanged height.
  if (!_MoveToTarget || _RandomPosition <= 0.0f) return;
  for (const auto& area : _SkillObjList) {
    engine::Transform& t = area->GetTransform();
    // An area named "Hold" keeps its built place but is still switched off below with the others.
    if (area->GetGameObject().Name() != "Hold") {
      const float x = engine::Random::Range(-_RandomPosition, _RandomPosition);
      const float z = engine::Random::Range(-_RandomPosition, _RandomPosition);
      t.SetLocalPosition(t.LocalPosition() + engine::Vector3{x, 0.0f, z});
    }
    area->GetGameObject().SetActive(false);
  }
}

// Runs from Start, so once per skill. The turn is a whole number of degrees from 1 to 359 about
// the vertical axis and replaces the root's former rotation.
void SkillParent::SetRandomRotate() {
  if (_RandomRotate)
    _transform().SetEulerAngles({0.0f, static_cast<float>(engine::Random::RangeInclusive(1, 359)), 0.0f});
}

// Works on the list SetMark fills: before that it reaches no area. Areas whose _Hit is not set are
// passed over.
void SkillParent::SetUnitWithSkillATK(Unit& MyUnit, float SkillATK) {
  for (const auto& area : _SkillObjList) {
    Hit* hit = area ? area->_Hit.Get() : nullptr;
    if (!hit) continue;
    hit->SetMyUnit(MyUnit);
    hit->SetMultyDamage(SkillATK);
  }
}

void SkillParent::SetTargetPosition(engine::Vector3 TargetPos) {
  if (_MoveToTarget) _transform().SetPosition(TargetPos);
}

void SkillParent::Hide() { _gameObject().SetActive(false); }

void SkillParent::AllSkilObjHide() {
  for (const auto& area : _SkillObjList)
    if (area) area->GetGameObject().SetActive(false);
}

void SkillParent::OnEnable() {
  // An area's routine starts on its switch from off to on, so areas left on here would not start
  // in step with OnSkillMark.
  AllSkilObjHide();
  StartRoutine("OnSkillMark", OnSkillMark());
}

void SkillParent::OnDisable() {
  // A finished or hidden skill is never shown again: long fights would pile up dead roots.
  engine::Destroy(&_gameObject(), 0.0f);
}

engine::Routine SkillParent::OnSkillMark() {
  if (!_SkillObjList.empty()) {
    // Taken before the shuffle, so the area listed first comes on at once whatever the new order
    // is; the loop merely reaches it again later.
    engine::Ref<SkillObj> first = _SkillObjList.front();
    SimpleScript::ShuffleArray(_SkillObjList);
    if (first) first->GetGameObject().SetActive(true);
    // The loop keeps its place in _SkillObjList across the waits, so the list must not be refilled
    // or resized while it runs. With _RandomSkillOn at 0 there is no wait and the areas come on
    // together.
    for (const auto& area : _SkillObjList) {
      if (area) area->GetGameObject().SetActive(true);
      if (_RandomSkillOn > 0.0f) co_await engine::WaitSeconds(engine::Random::Range(0.0f, _RandomSkillOn));
    }
  }
  // Counted from the end of the loop, not from the first area: a _HideTime of 3 keeps the root for
  // 5 s after the last area's random wait.
  co_await engine::WaitSeconds(_HideTime + 2.0f);
  _gameObject().SetActive(false);
}

// The name is also the sprite prefix: "Foo" uses Foo_1 to Foo_3 for the frames and Foo_Piece for
// the pieces.
engine::GameObject* SkillParent::Build(const std::string& name, const SkillAreaData& data) {
  engine::GameObject& root = engine::GameObject::Create(name);
  for (const SkillAreaData::Area& look : data._Areas) {
    engine::GameObject& area = engine::GameObject::Create(look._Name, &root);
    area.GetTransform().SetLocalPosition(look._At);
    if (look._Mark) {
      engine::GameObject& mark = engine::GameObject::Create("Mark", &area);
      engine::GameObject& ring = engine::GameObject::Create("Ring", &mark);
      ring.AddComponent<engine::SpriteRenderer>().SetSprite("SkillMark_01");
      ring.AddComponent<engine::MapSymbol>('+', engine::MapSymbol::Kind::Other, 3).SetEnabled(false);
    }
    Hit::MakeBox("Hit", area, look._Radius, {0.0f, 0.0f, 0.0f}, '*');
    engine::GameObject& picture = engine::GameObject::Create("SkillObj", &area);
    // The attack picture plays as three frames.
    SpriteAni& frames = picture.AddComponent<SpriteAni>();
    frames._DelayTime = 0.08f;
    for (int i = 1; i <= 3; ++i) {
      engine::GameObject& frame = engine::GameObject::Create("Frame_" + std::to_string(i), &picture);
      frame.AddComponent<engine::SpriteRenderer>().SetSprite(name + "_" + std::to_string(i));
      frames._SpriteList.emplace_back(&frame);
    }
    if (look._Pieces > 0) {
      engine::GameObject& pieces = engine::GameObject::Create("Pieces", &picture);
      // Skill_ObjectOn finds its mark by this name among its children and takes the renderers one
      // level below, hence the separate "Shade" object.
      engine::GameObject& mark = engine::GameObject::Create("Mark", &pieces);
      engine::GameObject& shade = engine::GameObject::Create("Shade", &mark);
      shade.AddComponent<engine::SpriteRenderer>().SetSprite("SkillMark_02");
      Skill_ObjectOn& sequence = pieces.AddComponent<Skill_ObjectOn>();
      for (int i = 0; i < look._Pieces; ++i) {
        engine::GameObject& piece = engine::GameObject::Create("Piece_" + std::to_string(i), &pieces);
        // Steps of 2.4 radians, about 137.5 degrees, spread any number of pieces around a circle
        // without lining up early. With radius 5 they sit 3 from the centre: piece 0 at (3, 0, 0),
        // piece 1 at about (-2.2, 0, 2.0).
        const float angle = static_cast<float>(i) * 2.4f;
        piece.GetTransform().SetLocalPosition(
            {look._Radius * 0.6f * std::cos(angle), 0.0f, look._Radius * 0.6f * std::sin(angle)});
        piece.AddComponent<engine::SpriteRenderer>().SetSprite(name + "_Piece");
        sequence._ObjList.emplace_back(&piece);
      }
      sequence._ObjectOnTime = 0.06f;
      sequence._RandomAngle = true;
      sequence._RandomObjectOn = true;
      sequence._DestroyTime = 1.5f;
    }
    area.AddComponent<SkillObj>();
  }
  SkillParent& skill = root.AddComponent<SkillParent>();
  skill._MarkSpriteHideTime = data._MarkSpriteHideTime;
  skill._HitStartDelay = data._HitStartDelay;
  skill._HitDuraion = data._HitDuraion;
  skill._HitATKSpeed = data._HitATKSpeed;
  skill._ShakeCam = data._ShakeCam;
  skill._RandomPosition = data._RandomPosition;
  skill._RandomRotate = data._RandomRotate;
  skill._MoveToTarget = data._MoveToTarget;
  skill._RandomSkillOn = data._RandomSkillOn;
  skill._HideTime = data._HideTime;
  return &root;
}

void SkillParent::RegisterTemplates() {
  std::string error;
  const auto entries = SkillAreaData::ReadFile(engine::Settings::DataDir(), error);
  if (!error.empty())
    engine::Log::Error(std::string("data/") + SkillAreaData::kFile + " does not read: " + error);
  for (const auto& [path, json] : entries) {
    std::string why;
    std::optional<SkillAreaData> data = SkillAreaData::FromJson(json, why);
    // A bad entry costs only itself: it is logged and the remaining ones are still registered.
    if (!data) {
      engine::Log::Error(std::string("data/") + SkillAreaData::kFile + " " + path + ": " + why);
      continue;
    }
    // "MobSkill/Foo" gives "Foo". Without a slash rfind returns npos, and npos + 1 wraps to 0, so
    // the whole path is the name.
    const std::string name = path.substr(path.rfind('/') + 1);
    // The lambda holds its own copy of the data, because it is called after this loop's variables
    // are gone.
    engine::Resources::Register("Skill/" + path, [name, look = *data] { return Build(name, look); });
  }
}

}  // namespace qv
