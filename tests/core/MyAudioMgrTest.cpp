/*
 * Drives the audio manager, the sound script and the plain sound manager, and judges them by what
 * the engine's Audio records: start counts, history and current music. The fixture registers two
 * scenes that each instantiate the manager template, loads the first and runs one frame, so a test
 * begins with a live MyAudioMgr::instance. Time is stepped by hand, which lets a test land just
 * before or just after the guard that limits how soon an effect may repeat. The SFX and BGM
 * preferences are switched between requests to show when a request is refused.
 */
#include <gtest/gtest.h>

#include "core/MyAudioMgr.h"
#include "core/MySoundScript.h"
#include "core/SoundManager.h"
#include "engine/audio/Audio.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/EngineTest.h"
#include "engine/time/Time.h"

using engine::Audio;
using engine::GameObject;
using qv::MyAudioMgr;

namespace {

class AudioMgrTest : public engine::EngineTest {
 protected:
  // The template has to be registered before the load, because the scene builders instantiate the
  // manager by its template path. The closing assert keeps a test body from running, and
  // dereferencing instance, when no manager came up.
  void SetUp() override {
    EngineTest::SetUp();
    MyAudioMgr::RegisterTemplates();
    // Both scenes bring their own manager, as the game's scenes do.
    for (const char* scene : {"TitleScene", "LobbyScene"})
      engine::SceneManager::Register(scene,
                                     [](engine::Scene&) { engine::Instantiate(MyAudioMgr::kTemplatePath); });
    LoadSceneNow("TitleScene");
    RunFrames(1);
    ASSERT_TRUE(MyAudioMgr::instance);
  }
  MyAudioMgr& Mgr() { return *MyAudioMgr::instance; }
};

TEST_F(AudioMgrTest, AnEffectStartsAgainOnlyAfterATenthOfASecondEvenWhenPaused) {
  Mgr().PlaySound("Touch_01");
  Mgr().PlaySound("Touch_01");
  Mgr().PlaySound("Alert_01");
  EXPECT_EQ(Audio::StartCount("Touch_01"), 1);
  EXPECT_EQ(Audio::StartCount("Alert_01"), 1);
  // The refused request at 0.05 s does not restart the guard. Another 0.06 s brings the time since
  // the real start to about 0.11 s, so the next request is let through.
  RunSeconds(0.05);
  Mgr().PlaySound("Touch_01");
  EXPECT_EQ(Audio::StartCount("Touch_01"), 1);
  RunSeconds(0.06);
  Mgr().PlaySound("Touch_01");
  EXPECT_EQ(Audio::StartCount("Touch_01"), 2);

  // A paused game keeps the guard in real time: not stuck, not shortened to one frame.
  engine::Time::timeScale = 0.0f;
  // The request after 0.11 s raises the count from 2 to 3. The one a single frame later falls
  // inside the new guard, so the count stays at 3.
  RunSeconds(0.11);
  Mgr().PlaySound("Touch_01");
  RunFrames(1);
  Mgr().PlaySound("Touch_01");
  EXPECT_EQ(Audio::StartCount("Touch_01"), 3);
}

TEST_F(AudioMgrTest, EffectsFollowTheSfxPreferenceAndUnknownNamesAreLogged) {
  struct Case {
    const char* name;
    int sfx;  // -1: no entry
    int starts;
  };
  // Of the settings tried here only 1 silences effects: a missing entry, 0 and 2 each let the
  // effect start. The three rows that start make up the history size of 3 checked after the loop.
  const Case cases[] = {{"Touch_01", -1, 1}, {"Alert_01", 0, 1}, {"Err_01", 1, 0}, {"Err_01", 2, 1}};
  for (const Case& c : cases) {
    if (c.sfx < 0) engine::Prefs::DeleteKey("SFX");
    else engine::Prefs::SetInt("SFX", c.sfx);
    // Taken as a difference because Err_01 appears in two rows and its count carries over.
    const int before = Audio::StartCount(c.name);
    Mgr().PlaySound(c.name);
    EXPECT_EQ(Audio::StartCount(c.name) - before, c.starts) << c.name << " SFX=" << c.sfx;
    // Longer than the repeat guard, so a row cannot be silenced by the one before it.
    RunSeconds(0.2);
  }
  EXPECT_EQ(Audio::History().size(), 3u);

  engine::Prefs::SetInt("SFX", 0);
  Mgr().PlaySound("");
  // Each request for an unknown name writes its own log line, two for two calls, and neither these
  // nor the empty name add to the history.
  Mgr().PlaySound("Boom_99");
  Mgr().PlaySound("Boom_99");
  EXPECT_EQ(Logs().Count("Do not Have Sound File : Boom_99"), 2);
  EXPECT_EQ(Audio::History().size(), 3u);
}

TEST_F(AudioMgrTest, MusicLoopsOnceUntilStoppedAndKeepsPlayingOnBadOrSwitchedOffRequests) {
  Mgr().PlayMusic("Town_01");
  Mgr().PlayMusic("Town_01");
  EXPECT_EQ(Audio::StartCount("Town_01"), 1);
  EXPECT_EQ(Audio::CurrentMusic(), "Town_01");
  EXPECT_EQ(Mgr()._CurrentMusicClip, "Town_01");
  ASSERT_TRUE(Mgr()._AudioSource);
  EXPECT_TRUE(Mgr()._AudioSource->Loop());
  EXPECT_FLOAT_EQ(Mgr()._AudioSource->Volume(), 1.0f);

  Mgr().PlayMusic("NoSuchSong_01");
  EXPECT_TRUE(Logs().Contains("Do not Have Sound File : NoSuchSong_01"));
  EXPECT_EQ(Audio::CurrentMusic(), "Town_01");

  // The preference is looked at when music is requested. A value of 1 refuses the new track but
  // does not stop the one already playing.
  engine::Prefs::SetInt("BGM", 1);
  Mgr().PlayMusic("Boss_01");
  EXPECT_EQ(Audio::CurrentMusic(), "Town_01");
  EXPECT_EQ(Audio::StartCount("Boss_01"), 0);

  engine::Prefs::SetInt("BGM", 0);
  Mgr().PlayMusic("Boss_01");
  EXPECT_EQ(Audio::CurrentMusic(), "Boss_01");

  // Stopping puts "Stop" in place of the remembered clip name. Boss_01 then no longer counts as
  // the current track, so asking for it again starts it a second time.
  Mgr().SetMusicStop();
  EXPECT_EQ(Mgr()._CurrentMusicClip, "Stop");
  EXPECT_EQ(Audio::CurrentMusic(), "");
  Mgr().PlayMusic("Boss_01");
  EXPECT_EQ(Audio::StartCount("Boss_01"), 2);
}

TEST_F(AudioMgrTest, ASceneWithItsOwnManagerKeepsTheFirstOneAndItsMusic) {
  MyAudioMgr* first = MyAudioMgr::instance.Get();
  Mgr().PlayMusic("Town_01");
  // Counts managers among the root objects of the active scene only. The surviving manager is not
  // one of them, so the count is 1 just after the load, for the lobby's own copy, and 0 once that
  // copy has removed itself.
  auto managersInScene = [] {
    int managers = 0;
    for (GameObject* root : engine::SceneManager::GetActiveScene().RootObjects())
      managers += root->GetComponent<MyAudioMgr>() != nullptr;
    return managers;
  };
  LoadSceneNow("LobbyScene");
  EXPECT_EQ(managersInScene(), 1);
  RunFrames(2);
  EXPECT_EQ(MyAudioMgr::instance.Get(), first);
  EXPECT_EQ(managersInScene(), 0);
  Mgr().PlayMusic("Town_01");
  EXPECT_EQ(Audio::StartCount("Town_01"), 1);
  EXPECT_EQ(Audio::CurrentMusic(), "Town_01");
}

TEST_F(AudioMgrTest, ADuplicateClipNameKeepsTheFirstAndTheClipsAfterIt) {
  GameObject& object = GameObject::Create("Extra");
  // The object stays inactive until both clip arrays are filled, so activation finds them complete
  // when it builds the dictionary.
  object.SetActive(false);
  auto& mgr = object.AddComponent<MyAudioMgr>();
  mgr._SFXClipArray = {{"Touch_01", 0.2f}, {"Touch_01", 5.0f}, {"Err_01", 0.3f}};
  mgr._BGMClipArray = {{"Town_01", 60.0f}};
  object.SetActive(true);
  EXPECT_TRUE(Logs().Contains("two clips are named \"Touch_01\""));
  // Four entries give three names: Touch_01 from its first entry, then Err_01 and Town_01. Effects
  // and music share this one dictionary.
  ASSERT_EQ(mgr._MyAudioDictionary.size(), 3u);
  EXPECT_FLOAT_EQ(mgr._MyAudioDictionary.at("Touch_01").length, 0.2f);
  EXPECT_TRUE(mgr._MyAudioDictionary.contains("Town_01"));
}

TEST_F(AudioMgrTest, SoundScriptPlaysOnEveryShowingAndStaysSilentWithoutManager) {
  GameObject& object = GameObject::Create("Popup");
  object.SetActive(false);
  object.AddComponent<qv::MySoundScript>()._PlaySound = "Alert_01";
  object.SetActive(true);
  EXPECT_EQ(Audio::StartCount("Alert_01"), 1);
  RunSeconds(0.2);
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_EQ(Audio::StartCount("Alert_01"), 2);

  engine::Destroy(&Mgr().GetGameObject());
  // Passes the repeat guard, so the silence that follows can only come from the missing manager.
  RunSeconds(0.2);
  object.SetActive(false);
  object.SetActive(true);
  object.GetComponent<qv::MySoundScript>()->PlaySound("Touch_01");
  EXPECT_EQ(Audio::StartCount("Alert_01"), 2);
  EXPECT_EQ(Audio::StartCount("Touch_01"), 0);
}

TEST_F(AudioMgrTest, PlainSoundManagerKeepsOneInstanceAndMutes) {
  auto make = [] {
    GameObject& object = GameObject::Create("SoundManager");
    object.AddComponent<engine::AudioSource>();
    object.AddComponent<qv::SoundManager>();
    return &object;
  };
  GameObject* first = make();
  GameObject* second = make();
  // The second object is already marked as destroyed when its creation returns, before a frame has
  // run.
  EXPECT_TRUE(second->IsDestroyed());
  RunFrames(1);
  qv::SoundManager& sm = *qv::SoundManager::Instance;
  EXPECT_EQ(&sm.GetGameObject(), first);
  sm.PlayMusic(*engine::AudioClip::Find("Theme_01"), true);
  sm.Pause();
  EXPECT_TRUE(sm._AudioSource->IsPaused());
  sm.Resume();
  sm.ToggleMute();
  EXPECT_TRUE(sm._AudioSource->Mute());
  sm.Stop();
  EXPECT_FALSE(sm._AudioSource->IsPlaying());
}

}  // namespace
