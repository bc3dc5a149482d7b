/*
 * Sends the record to the game server and fetches it back with form posts run as routines.
 * StartSave and StartLoad note their arguments in the fields and hand copies to a routine, which
 * waits for the reply and then runs one of the two callbacks. A load fills the static LoadData
 * before its success callback runs, so the caller reads the text from there.
 */
#include "core/MyServerSaveMgr.h"

#include <utility>

#include "engine/codec/Url.h"
#include "engine/net/Http.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/StaticReset.h"

namespace qv {

namespace {

const bool kResetRegistered = engine::StaticReset::Register([] {
  MyServerSaveMgr::Instance.Reset();
  MyServerSaveMgr::LoadData.clear();
});

// Strips white space at both ends; blank text gives "". For " 0\r\n" first and last are both 1, so
// the result is "0" and still matches kNoCopy.
std::string Trimmed(const std::string& text) {
  const char* space = " \t\r\n\v\f";
  auto first = text.find_first_not_of(space);
  if (first == std::string::npos) return "";
  auto last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

// Lets callers leave a callback empty; invoking an empty std::function would throw.
void Run(const std::function<void()>& act) {
  if (act) act();
}

}  // namespace

void MyServerSaveMgr::Awake() {
  (void)kResetRegistered;
  // Like the record owner: the first one lives for the whole run (the settings menu of any
  // scene saves through it); a copy that a later scene brings removes its own object.
  if (Instance && Instance.Get() != this) {
    engine::Destroy(&GetGameObject());
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(&GetGameObject());
}

void MyServerSaveMgr::OnDestroy() {
  // A duplicate destroyed in Awake must not clear the reference to the surviving manager.
  if (Instance.Get() == this) Instance.Reset();
}

void MyServerSaveMgr::StartSave(const std::string& UniqueId, const std::string& SaveData,
                                std::function<void()> OKAct, std::function<void()> NoAct) {
  id = UniqueId;
  saveData = SaveData;
  okAct = std::move(OKAct);
  noAct = std::move(NoAct);
  StartRoutine(SaveRoutine(id, saveData, okAct, noAct));
}

void MyServerSaveMgr::StartLoad(const std::string& UniqueId, std::function<void()> OKAct,
                                std::function<void()> NoAct) {
  id = UniqueId;
  okAct = std::move(OKAct);
  noAct = std::move(NoAct);
  StartRoutine(LoadRoutine(id, okAct, noAct));
}

engine::Routine MyServerSaveMgr::SaveRoutine(std::string userId, std::string data, std::function<void()> ok,
                                             std::function<void()> no) {
  engine::HttpRequest reply = engine::Http::PostForm(
      kSavePath, {{"ID", std::move(userId)}, {"Table", projectName}, {"SaveData", std::move(data)}});
  co_await reply;
  Run(reply.isError() ? no : ok);
}

engine::Routine MyServerSaveMgr::LoadRoutine(std::string userId, std::function<void()> ok,
                                             std::function<void()> no) {
  engine::HttpRequest reply =
      engine::Http::PostForm(kLoadPath, {{"ID", std::move(userId)}, {"Table", projectName}});
  co_await reply;
  if (reply.isError()) {
    Run(no);
    co_return;
  }
  // Overwritten even when the reply is "0" or blank, so NoAct can follow with the earlier copy
  // gone; a transport error leaves it untouched.
  LoadData = Trimmed(reply.text());
  // An empty reply (a 204, say) holds no copy either.
  Run(!LoadData.empty() && LoadData != kNoCopy ? ok : no);
}

}  // namespace qv
