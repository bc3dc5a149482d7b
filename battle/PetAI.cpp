/*
 * Steers a pet by turning it and setting its move speed; the movement itself is not done here.
 * Start takes the pace from the owner and starts Loop, while OnTriggerEnter adds drops to the
 * pet's _CheckList. On every tick Loop clears out the drops that are gone, then heads for the
 * oldest one left or, with none, for the owner. Loop must run on a found pet, since LookAt uses
 * _Pet unchecked.
 */
#include "battle/PetAI.h"

#include <algorithm>

#include "battle/JumpMoveItem.h"
#include "battle/MainSceneMgr.h"
#include "battle/Pet.h"
#include "battle/Player.h"
#include "engine/physics/Collider.h"
#include "shops/CharData.h"

namespace qv {

void PetAI::Start() {
  _Pet = GetComponentInParent<Pet>(true);
  MainSceneMgr* director = MainSceneMgr::Singleton();
  Pet* pet = _Pet.Get();
  // In the lobby the pet is a picture: no director, no steering.
  if (!pet || !director) return;
  Player* owner = director->GetMyCharPlayer();
  pet->_Target = owner;
  // The pet is a little slower than its owner: an owner speed of 5 gives 4.75, and 9.5 while
  // fetching a drop.
  if (pet->_CharData && owner && owner->_CharData)
    pet->_CharData->_PassiveData._MoveSpeed = owner->_CharData->_PassiveData._MoveSpeed * kSpeedShare;
  _SaveSpeed = pet->_CharData ? pet->_CharData->_PassiveData._MoveSpeed : 0.0f;
  StartRoutine("Loop", Loop());
}

void PetAI::OnTriggerEnter(engine::Collider& other) {
  Pet* pet = _Pet.Get();
  if (!pet || pet->_PetType != MyPetType::ItemPet ||
      !other.GetGameObject().CompareTag(JumpMoveItem::kItemTag))
    return;
  if (other.GetGameObject().GetComponent<JumpMoveItem>())
    pet->_CheckList.emplace_back(&other.GetGameObject().GetTransform());
}

bool PetAI::LookAt(engine::Vector3 point) {
  const engine::Vector3 direction = point - _transform().Position();
  if (direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f) return false;
  _Pet->SetRotate(engine::Quaternion::LookRotation(direction, engine::Vector3::Up()));
  return true;
}

engine::Routine PetAI::Loop() {
  for (;;) {
    Pet* pet = _Pet.Get();
    if (!pet) co_return;
    // This must come before front() is used below, which relies on a live first entry.
    std::erase_if(pet->_CheckList, [](const engine::Ref<engine::Transform>& drop) {
      return !drop || !drop->GetGameObject().ActiveInHierarchy();
    });
    // The speed is always set from _SaveSpeed, never from its current value, so doubling does not
    // pile up and a stop can be undone.
    float* speed = pet->_CharData ? &pet->_CharData->_PassiveData._MoveSpeed : nullptr;
    if (!pet->_CheckList.empty()) {
      if (speed) *speed = 2.0f * _SaveSpeed;
      LookAt(pet->_CheckList.front()->Position());
    } else if (Unit* owner = pet->_Target.Get()) {
      // The target is read afresh each tick: the tower swaps the own character.
      if (speed) *speed = _SaveSpeed;
      const engine::Vector3 at = owner->GetTransform().Position();
      if (LookAt(at) && speed && engine::Vector3::Distance(at, _transform().Position()) <= kWaitDistance)
        *speed = 0.0f;
    }
    // Every path waits: a pet standing on its target would otherwise spin in one frame.
    co_await engine::WaitSeconds(kTick);
  }
}

}  // namespace qv
