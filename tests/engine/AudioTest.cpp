/*
 * Checks when sounds start, overlap and end, and how mixer snapshots change. A clip is registered
 * as a name and a length, and tests let real seconds pass to see it end. The three clips last 0.2,
 * 0.5 and 30 seconds: two can finish within a test, while the third outlasts it as music. Sources
 * start and stop sounds, and the Audio class is then asked what is playing, what was started and
 * which music is current.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/testing/EngineTest.h"
#include "engine/time/Time.h"

using engine::Audio;
using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;

namespace {

class Sound : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AudioClip::Register("Touch_01", 0.2f);
    AudioClip::Register("GetCoin", 0.5f);
    AudioClip::Register("Town_01", 30.0f);
  }
};

TEST_F(Sound, CatalogueFindsClipsByName) {
  ASSERT_TRUE(AudioClip::Find("GetCoin").has_value());
  EXPECT_FLOAT_EQ(AudioClip::Find("GetCoin")->length, 0.5f);
  EXPECT_FALSE(AudioClip::Find("Nope").has_value());
  EXPECT_TRUE(engine::Resources::HasName(engine::AssetKind::Sound, "Town_01"));
  EXPECT_EQ(AudioClip::All().size(), 3u);
}

TEST_F(Sound, OneShotsOverlapTheMusicAndEachOtherUntilTheirEndsInRealTime) {
  auto& source = GameObject::Create("AudioMgr").AddComponent<AudioSource>();
  source.SetClip(AudioClip::Find("Town_01"));
  source.SetLoop(true);
  source.Play();
  source.PlayOneShot(*AudioClip::Find("GetCoin"));
  source.PlayOneShot(*AudioClip::Find("Touch_01"), 0.5f);
  source.PlayOneShot(*AudioClip::Find("GetCoin"));
  auto playing = Audio::Playing();
  // The music and three one-shots, in the order they were started; index 2 is therefore the second
  // one-shot, at half volume.
  ASSERT_EQ(playing.size(), 4u);
  EXPECT_EQ(playing[0].clip, "Town_01");
  EXPECT_TRUE(playing[0].loop);
  EXPECT_EQ(playing[2].clip, "Touch_01");
  EXPECT_FLOAT_EQ(playing[2].volume, 0.5f);
  EXPECT_EQ(Audio::CurrentMusic(), "Town_01");

  // Sound is real time: a slow game does not stretch it.
  engine::Time::timeScale = 0.1f;
  RunSeconds(0.25);
  // After 0.25 s the 0.2 s clip is over and both 0.5 s clips still sound; at 0.55 s those have
  // ended too. Scaled by 0.1, just 0.025 s would have passed and all three would remain.
  EXPECT_EQ(source.OneShots().size(), 2u);
  RunSeconds(0.3);
  EXPECT_TRUE(source.OneShots().empty());
  EXPECT_TRUE(source.IsPlaying());
  // Counts starts and not what still sounds, so the two finished shots are included.
  EXPECT_EQ(Audio::StartCount("GetCoin"), 2);

  // A copy of the playing object gets the settings but plays nothing of its own.
  GameObject* copy = engine::Instantiate(source.GetGameObject());
  auto* copied = copy->GetComponent<AudioSource>();
  EXPECT_EQ(copied->Clip()->name, "Town_01");
  EXPECT_TRUE(copied->Loop());
  EXPECT_FALSE(copied->IsPlaying());

  source.Stop();
  EXPECT_TRUE(Audio::Playing().empty());
  EXPECT_EQ(Audio::CurrentMusic(), "");
}

TEST_F(Sound, OneTimeClipEndsReplacingTheClipRestartsAndSwitchingOffStops) {
  GameObject& object = GameObject::Create("Player");
  auto& source = object.AddComponent<AudioSource>();
  source.SetClip(AudioClip::Find("GetCoin"));
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  // Past the 0.5 s length, and without looping the source stops by itself.
  RunSeconds(0.6);
  EXPECT_FALSE(source.IsPlaying());

  source.SetClip(AudioClip::Find("Town_01"));
  source.SetLoop(true);
  source.SetVolume(1.5f);
  // A volume above 1 is held at 1.
  EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
  source.Play();
  source.Pause();
  EXPECT_TRUE(Audio::Playing().empty());
  source.UnPause();
  EXPECT_EQ(Audio::CurrentMusic(), "Town_01");
  object.SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(Audio::Playing().empty());
  source.PlayOneShot(*AudioClip::Find("GetCoin"));
  EXPECT_TRUE(Logs().Contains("AudioSource Player: cannot play while switched off"));
  object.SetActive(true);
  // Hiding stops the music for good: unlike UnPause, showing the object again does not resume it.
  EXPECT_TRUE(Audio::Playing().empty());

  // A source without a clip plays nothing.
  auto& empty = GameObject::Create("Empty").AddComponent<AudioSource>();
  empty.Play();
  EXPECT_FALSE(empty.IsPlaying());
  auto history = Audio::History();
  // The two entries are the two successful calls to Play. Resuming from the pause, the refused
  // one-shot and the source without a clip add none.
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[1].clip, "Town_01");
  EXPECT_EQ(history[1].source, "Player");
}

TEST_F(Sound, MixerSnapshotsTransitionOverRealSeconds) {
  EXPECT_EQ(engine::AudioMixer::CurrentSnapshot(), "");
  engine::AudioMixer::RegisterSnapshot("Normal");
  engine::AudioMixer::RegisterSnapshot("Pause");
  // The first snapshot registered becomes the current one; registering another does not switch to
  // it.
  EXPECT_EQ(engine::AudioMixer::CurrentSnapshot(), "Normal");
  engine::AudioMixer::TransitionTo("Pause", 0.5f);
  EXPECT_EQ(engine::AudioMixer::CurrentSnapshot(), "Pause");
  RunSeconds(0.25);
  // The name changes at once and just the blend takes time: 0.25 s of 0.5 s is about half. The
  // tolerance allows for time passing in whole frames.
  EXPECT_NEAR(engine::AudioMixer::TransitionProgress(), 0.5f, 0.05f);
  RunSeconds(0.3);
  EXPECT_FLOAT_EQ(engine::AudioMixer::TransitionProgress(), 1.0f);
  engine::AudioMixer::TransitionTo("Loud", 0.1f);
  EXPECT_TRUE(Logs().Contains("no snapshot Loud"));
  // An unknown name is logged and leaves the current snapshot in place.
  EXPECT_EQ(engine::AudioMixer::CurrentSnapshot(), "Pause");
}

}  // namespace
