/*
 * Drives AudioSource inside a small world and reads the results back from the null backend, which
 * plays nothing but keeps a record of each started sound and a list of live voices. A typical case
 * sets fields on a source, calls Play or PlayOneShot, steps the world by fixed frame times and
 * then compares position, state and records. Stepping is what makes playback advance, so expected
 * positions are plain sums of frame times. The last case swaps in a real Mixer, after which the
 * recording backend is gone.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tov {
namespace {

// Members are initialised in declaration order, so world has to stay above audio, which is fetched
// from it. backend() dereferences the null backend pointer and may be called only while that
// backend is installed.
struct AudioWorld {
  World world;
  AudioSystem* audio = world.GetSystem<AudioSystem>();
  NullAudioBackend& backend() { return *audio->nullBackend(); }
  AudioSource* NewSource(const char* name = "speaker") {
    auto* s = world.CreateGameObject(name)->AddComponent<AudioSource>();
    // With automatic play off, the records hold only what the test itself starts.
    s->playOnAwake = false;
    return s;
  }
};

TEST(AudioSourceTest, NullBackendRecordsOneShotsWithTheirGainAndTime) {
  AudioWorld w;
  AudioSource* sfx = w.NewSource("sfx");
  sfx->volume = 0.8f;
  AudioClipPtr shoot = AudioClip::CreateSilent("shoot", 0.3f);
  // Moves the clock to 0.3 s first, so the recorded start time is compared with something other
  // than zero.
  w.world.StepFrames(3, 0.1f);
  sfx->PlayOneShot(shoot, 0.5f);
  sfx->PlayOneShot(shoot, 1.0f);  // overlaps the first
  ASSERT_EQ(w.backend().records().size(), 2u);
  const PlayRecord& r = w.backend().records()[0];
  EXPECT_EQ(r.clip, "shoot");
  // Source volume times one-shot scale: 0.8 * 0.5 = 0.4. The second shot has scale 1.0 and keeps
  // 0.8.
  EXPECT_FLOAT_EQ(r.volume, 0.4f);
  EXPECT_TRUE(r.oneShot);
  EXPECT_FALSE(r.loop);
  EXPECT_EQ(r.source, "sfx");
  EXPECT_NEAR(r.time, w.world.unscaledTime(), 1e-9);
  EXPECT_FLOAT_EQ(w.backend().records()[1].volume, 0.8f);
  EXPECT_TRUE(sfx->isPlaying());
  EXPECT_EQ(sfx->oneShotCount(), 2u);
  // 0.4 s is longer than the 0.3 s clip, so both overlapping shots run out and their voices are
  // released.
  w.world.StepFrames(4, 0.1f);
  EXPECT_FALSE(sfx->isPlaying());
  EXPECT_EQ(sfx->oneShotCount(), 0u);
  EXPECT_EQ(w.backend().activeVoiceCount(), 0u);
}

TEST(AudioSourceTest, ClipStopsAtItsEndUnlessLooping) {
  struct Case {
    bool loop;
    float after;
    bool playing;
  };
  // The clip lasts 0.5 s: 0.4 s is still inside it, 0.6 s is past the end. A looping source at 0.6
  // s has wrapped to 0.1 s.
  const Case cases[] = {
      {false, 0.4f, true}, {false, 0.6f, false}, {true, 0.6f, true}, {true, 3.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.loop ? "loop" : "once") + " after " + std::to_string(c.after));
    AudioWorld w;
    AudioSource* music = w.NewSource();
    music->clip = AudioClip::CreateSilent("theme", 0.5f);
    music->loop = c.loop;
    music->Play();
    // Rounds instead of truncating, because a float quotient a hair below a whole number would
    // otherwise lose a frame; 0.6 / 0.05 must give 12.
    const int frames = static_cast<int>(std::lround(c.after / 0.05f));
    w.world.StepFrames(frames, 0.05f);
    EXPECT_EQ(music->isPlaying(), c.playing);
    if (c.playing) {
      EXPECT_NEAR(music->time(), std::fmod(c.after, 0.5f), 1e-4);
      EXPECT_FALSE(w.backend().records().back().oneShot);
      EXPECT_EQ(w.backend().records().back().loop, c.loop);
    } else {
      EXPECT_FLOAT_EQ(music->time(), 0.0f);
    }
  }
}

TEST(AudioSourceTest, PauseKeepsThePositionAndResumeCarriesOn) {
  AudioWorld w;
  AudioSource* music = w.NewSource();
  music->clip = AudioClip::CreateSilent("theme", 2.0f);
  music->Play();
  w.world.StepFrames(6, 0.05f);
  EXPECT_NEAR(music->time(), 0.3f, 1e-5);
  music->Pause();
  EXPECT_FALSE(music->isPlaying());
  EXPECT_TRUE(music->isPaused());
  // Half a second passes while paused and the position stays at 0.3 s; the four frames after
  // UnPause add 0.2 s.
  w.world.StepFrames(10, 0.05f);
  EXPECT_NEAR(music->time(), 0.3f, 1e-5);
  music->UnPause();
  EXPECT_TRUE(music->isPlaying());
  w.world.StepFrames(4, 0.05f);
  EXPECT_NEAR(music->time(), 0.5f, 1e-5);
  EXPECT_EQ(w.backend().records().size(), 1u);  // resuming is not a new play
}

TEST(AudioSourceTest, SoundRunsOnRealTimeWhileGameTimeIsStopped) {
  AudioWorld w;
  AudioSource* s = w.NewSource();
  s->clip = AudioClip::CreateSilent("click", 1.0f);
  // At scale zero game time stands still, yet five frames of 0.1 s must still move the clip to 0.5
  // s.
  w.world.SetTimeScale(0.0f);
  s->Play();
  w.world.StepFrames(5, 0.1f);
  EXPECT_NEAR(s->time(), 0.5f, 1e-5);
}

TEST(AudioSourceTest, StopEndsOneShotsTooAndPlayRestarts) {
  AudioWorld w;
  AudioSource* s = w.NewSource();
  s->clip = AudioClip::CreateSilent("theme", 5.0f);
  s->Play();
  s->PlayOneShot(AudioClip::CreateSilent("coin", 5.0f));
  w.world.StepFrames(4, 0.1f);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(w.backend().activeVoiceCount(), 0u);
  s->SetTime(1.5f);  // next Play starts there
  s->Play();
  EXPECT_NEAR(s->time(), 1.5f, 1e-6);
  // The start position set by SetTime serves one Play only. Playing again goes back to zero and
  // replaces the main voice, so one voice is active, not two.
  s->Play();  // restart
  EXPECT_NEAR(s->time(), 0.0f, 1e-6);
  EXPECT_EQ(w.backend().activeVoiceCount(), 1u);
}

TEST(AudioSourceTest, FieldChangesReachThePlayingVoices) {
  AudioWorld w;
  AudioSource* s = w.NewSource();
  s->clip = AudioClip::CreateSilent("theme", 5.0f);
  s->volume = 1.0f;
  s->Play();
  const VoiceId v = s->mainVoice();
  s->SetVolume(0.25f);
  EXPECT_FLOAT_EQ(w.backend().VolumeOf(v), 0.25f);
  s->volume = 0.6f;  // a direct write is picked up by the next frame
  w.world.Step(0.02f);
  EXPECT_FLOAT_EQ(w.backend().VolumeOf(v), 0.6f);
  // The listener volume multiplies the source volume and takes effect without a step: 0.6 * 0.5 =
  // 0.3.
  AudioListener::SetVolume(0.5f);
  EXPECT_FLOAT_EQ(w.backend().VolumeOf(v), 0.3f);
  // SetVolume clamps, so 7.0 is stored as 1.0.
  s->SetVolume(7.0f);
  EXPECT_FLOAT_EQ(s->volume, 1.0f);
}

TEST(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
  AudioWorld w;
  GameObject* go = w.world.CreateGameObject("music");
  // Deactivated before the component is added, so the source cannot start before its clip is set.
  // NewSource is not used here because it turns playOnAwake off.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->clip = AudioClip::CreateSilent("menutheme", 10.0f);
  EXPECT_EQ(w.backend().records().size(), 0u);
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  go->SetActive(false);
  EXPECT_EQ(w.backend().activeVoiceCount(), 0u);
  Log::ClearMemory();
  s->Play();
  EXPECT_TRUE(Log::Contains("disabled source"));
  // The single record comes from the activation above; Play on the inactive object only logs.
  EXPECT_EQ(w.backend().records().size(), 1u);
}

TEST(AudioSourceTest, NullClipsPlayNothing) {
  AudioWorld w;
  AudioSource* s = w.NewSource();
  s->Play();
  s->PlayOneShot(nullptr, 1.0f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(w.backend().records().empty());
}

TEST(AudioSourceTest, ListenerPauseHoldsEveryVoiceAndResumesOnlyWhatItPaused) {
  AudioWorld w;
  AudioSource* a = w.NewSource("a");
  AudioSource* b = w.NewSource("b");
  a->clip = AudioClip::CreateSilent("x", 5.0f);
  b->clip = AudioClip::CreateSilent("y", 5.0f);
  a->Play();
  b->Play();
  // Paused by its own call before the listener pause, so lifting the listener pause must leave b
  // at position zero while a goes on from 0.2 s to 0.3 s.
  b->Pause();
  w.world.StepFrames(2, 0.1f);
  AudioListener::SetPause(true);
  w.world.StepFrames(5, 0.1f);
  EXPECT_NEAR(a->time(), 0.2f, 1e-5);
  AudioListener::SetPause(false);
  w.world.StepFrames(1, 0.1f);
  EXPECT_NEAR(a->time(), 0.3f, 1e-5);
  EXPECT_NEAR(b->time(), 0.0f, 1e-5);
  EXPECT_TRUE(b->isPaused());
}

TEST(AudioSourceTest, ChangingTheBackendSilencesTheOldOne) {
  AudioWorld w;
  AudioSource* s = w.NewSource();
  s->clip = AudioClip::CreateSilent("theme", 5.0f);
  s->Play();
  auto mixer = std::make_shared<Mixer>();
  w.audio->SetBackend(mixer);
  // From here on w.backend() would dereference null, so the checks use the mixer directly. The
  // swap stops the source, and it needs a new Play to sound on the new backend.
  EXPECT_EQ(w.audio->nullBackend(), nullptr);
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_EQ(mixer->activeVoiceCount(), 1u);
}

}  // namespace
}  // namespace tov
