/*
 * Fires bullets from a spawner in a repeating routine. Start launches MakeBullet, which settles
 * the interval through SetMakeTime and then alternates Fire with a random wait until the map is
 * cleared, the director goes or a shot fails. Fire takes a bullet from the director's pool, places
 * and aims it relative to the spawner and launches it. Homing spawners share a counter on the
 * director: MakeBullet takes a place before firing, and the bullet gives it back when it dies.
 */
#include "combat/BulletMaker.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "battle/MainSceneMgr.h"
#include "battle/MapBuilder.h"
#include "combat/Bullet.h"
#include "core/CustomData.h"
#include "engine/log/Log.h"
#include "engine/object/Ref.h"
#include "engine/pool/ObjectPool.h"
#include "engine/random/Random.h"
#include "stages/StageData.h"

namespace qv {

namespace {

// The whole text must be one plain decimal: "1.5" passes, while "1.5x" and "1e3" stop early and
// fail. A failed read may already have written to into, which is why ConvertStringToArr reads into
// a temporary.
bool ReadDecimal(std::string_view text, float& into) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, into, std::chars_format::fixed);
  return error == std::errc() && stop == end;
}

bool InLeague() {
  return MainSceneMgr::_StageData && MainSceneMgr::_StageData->_StageMode == StageMode::League;
}

}  // namespace

// "0.1 ~ 0.5" gives {0.1, 0.5} and "2" gives {2, 2}. Anything after a second tilde is dropped, so
// "1~2~3" reads as {1, 2}. On failure into keeps its old values.
bool BulletMaker::ConvertStringToArr(std::string_view sender, std::array<float, 2>& into) {
  std::string text(sender);
  std::erase(text, ' ');
  const std::string_view all(text);
  const std::size_t tilde = all.find('~');
  std::array<float, 2> read{};
  if (tilde == std::string_view::npos) {
    if (!ReadDecimal(all, read[0])) return false;
    read[1] = read[0];
  } else {
    std::string_view upper = all.substr(tilde + 1);
    upper = upper.substr(0, upper.find('~'));
    if (!ReadDecimal(all.substr(0, tilde), read[0]) || !ReadDecimal(upper, read[1])) return false;
  }
  into = read;
  return true;
}

bool BulletMaker::NoStageTime(std::string_view time) {
  std::string text(time);
  std::erase(text, ' ');
  return text.empty() || text == "-1";
}

void BulletMaker::Start() { StartRoutine("MakeBullet", MakeBullet()); }

bool BulletMaker::SetMakeTime() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (_SetStageDB && director) {
    // The plain bullet time decides for homing spawners as well. Having none is not an error, so
    // this returns true and leaves the interval unread.
    if (NoStageTime(director->_BulletTime)) return true;
    _MakeTime = _IsHomingBullet ? director->_HomingBulletTime : director->_BulletTime;
  }
  if (ConvertStringToArr(_MakeTime, _RangeTimeArr)) return true;
  engine::Log::Error("BulletMaker " + _gameObject().Name() + ": interval \"" + _MakeTime +
                     "\" is not a number or a range a~b; it fires nothing");
  return false;
}

bool BulletMaker::SetBullet(const BulletData& sender) { return Fire(sender) != nullptr; }

Bullet* BulletMaker::Fire(const BulletData& sender) {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  engine::ObjectPool* pool = director ? director->_Pool.Get() : nullptr;
  if (!pool) {
    engine::Log::Error("BulletMaker " + _gameObject().Name() + ": no battle pool to fire from");
    return nullptr;
  }
  std::array<float, 2> speed{};
  if (!ConvertStringToArr(sender._Speed, speed)) {
    engine::Log::Error("BulletMaker " + _gameObject().Name() + ": speed \"" + sender._Speed +
                       "\" is not a number or a range a~b");
    return nullptr;
  }
  MapBuilder::WakeEdges();
  engine::GameObject* made = pool->Spawn(sender._Bullet);
  Bullet* bullet = made ? made->GetComponent<Bullet>() : nullptr;
  if (!bullet) {
    engine::Log::Error("BulletMaker " + _gameObject().Name() + ": " + sender._Bullet + " is not a bullet");
    // Whatever was spawned goes back at once, or it would stay in the scene with nothing to remove
    // it.
    if (made) pool->Despawn(made);
    return nullptr;
  }
  engine::Transform& self = _transform();
  engine::Transform& t = made->GetTransform();
  const float x = engine::Random::Range(-sender._XPosition, sender._XPosition);
  // The offset is in the spawner's own space, so the firing line turns with the spawner.
  t.SetPosition(self.TransformPoint({x, 0.0f, 0.0f}));
  const float yaw = engine::Random::Range(-sender._Angle, sender._Angle);
  // With the spawner at yaw 90 and _Angle 15, the bullet leaves somewhere between 75 and 105.
  t.SetEulerAngles(self.EulerAngles() + engine::Vector3{0.0f, yaw, 0.0f});
  bullet->_go = false;
  bullet->_Damage = director->_BulletDamage;
  bullet->SetBulletSpeed(engine::Random::Range(speed[0], speed[1]));
  // Cleared because the object may be a reused one. MakeBullet sets it afterwards for its homing
  // shots; a bullet fired through SetBullet holds no place.
  bullet->_HoldsHomingPlace = false;
  return bullet;
}

engine::Routine BulletMaker::MakeBullet() {
  if (CustomData::_NoBullet) co_return;
  if (!SetMakeTime()) co_return;
  // Held as a reference and read again on each pass, since the director can go away during a wait.
  engine::Ref<MainSceneMgr> director = MainSceneMgr::Singleton();
  if (!director) co_return;
  // Outside League this also silences spawners that use their own interval instead of the stage's.
  if (!InLeague() && NoStageTime(director->_BulletTime)) co_return;
  for (;;) {
    MainSceneMgr* mgr = director.Get();
    if (!mgr || mgr->_MapClear) co_return;
    bool fire = true;
    if (_IsHomingBullet) {
      // With a limit of 3, a count of 2 becomes 3 and the shot goes out; at 3 the spawner skips
      // the shot, waits its usual interval and tries again.
      fire = mgr->_CurrentHomingBulletCount < mgr->_MaxHomingBulletCount;
      if (fire) ++mgr->_CurrentHomingBulletCount;
    }
    if (fire) {
      Bullet* bullet = Fire(_Bullet);
      if (!bullet) {
        // No bullet exists to give the place back later, so it is returned here before the spawner
        // stops for good.
        if (_IsHomingBullet) mgr->_CurrentHomingBulletCount = std::max(0, mgr->_CurrentHomingBulletCount - 1);
        co_return;
      }
      bullet->_HoldsHomingPlace = _IsHomingBullet;
    }
    co_await engine::WaitSeconds(engine::Random::Range(_RangeTimeArr[0], _RangeTimeArr[1]));
  }
}

}  // namespace qv
