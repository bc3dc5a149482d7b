/*
 * Gives buttons two ready-made actions, one that creates a template under a given parent and one
 * that swaps screens under the main UI.
 */
#include "core/MyButtonScript.h"

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/object/GameObject.h"

namespace qv {

void MyButtonScript::MakePrefabs(const std::string& templatePath, engine::GameObject* parent) {
  SimpleScript::MakeObjectWithParent(templatePath, parent);
}

void MyButtonScript::MakePrefabsToMainUIWithDestroyUI(const std::string& templatePath,
                                                      engine::GameObject* toDestroy) {
  SimpleScript::MakeObjectWithParent(templatePath, MyUtil::GetMainUI());
  // The new screen is created before the old one goes; passing null just opens the new one.
  if (toDestroy != nullptr) engine::Destroy(toDestroy);
}

}  // namespace qv
