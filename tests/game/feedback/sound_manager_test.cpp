/*
 * Tests the sound manager on three levels. Most tests use the null backend, which records each
 * start with clip, time and volume, so limits, delays and fades can be checked frame by frame. The
 * switch test runs the real mixer and measures the samples, with the preferences in a file that is
 * closed and opened again. The last test loads a catalogue from disk with damaged and missing
 * files. A manager reads its catalogue as it wakes, so the catalogue, or the content root it is
 * loaded from, must be ready before that.
 */
#include "game/feedback/sound_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "engine/store/open_store.h"
#include "engine/store/player_prefs.h"
#include "game/feedback/vibration.h"

namespace tov {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Clips with samples, so a real mixer can tell sound from silence.
AudioClipPtr Tone(const char* name, float seconds = 0.3f) {
  return AudioClip::CreateTone(name, 440.0f, seconds, 0.5f);
}

// One tone per sound under a name of its own, so a record tells which row was played. The music
// lasts 30 seconds, longer than any test here lets it run, so it neither ends nor loops midway.
SoundPrefab TestCatalogue() {
  SoundPrefab p;
  p.clips = {{Tone("click"), SFX::clickSFX},
             {Tone("shot"), SFX::shoot},
             {Tone("coin"), SFX::claimCoin},
             {Tone("music_run", 30.0f), SFX::theme},
             {Tone("music_menu", 30.0f), SFX::menutheme},
             {Tone("clap"), SFX::clap}};
  p.dieClips = {Tone("hit")};
  p.winClips = {Tone("win")};
  p.loseClips = {Tone("lose")};
  return p;
}

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::UseFreshMemoryStore();
    manager = Wake(TestCatalogue());
  }
  void TearDown() override { PlayerPrefs::UseFreshMemoryStore(); }

  // A manager on an object of its own, woken with the given catalogue.
  SoundManager* Wake(SoundPrefab catalogue) {
    GameObject* go = world.CreateGameObject("SoundManager");
    go->SetActive(false);
    auto* m = go->AddComponent<SoundManager>();
    m->soundPrefab = std::move(catalogue);
    go->SetActive(true);
    return m;
  }
  NullAudioBackend& backend() { return *world.GetSystem<AudioSystem>()->nullBackend(); }
  void Step(float seconds) {
    // Rounded and not cut off: 0.1 / kFrame may come out just below 6 in float, and a plain cast
    // would then lose a frame.
    world.StepFrames(static_cast<int>(std::lround(seconds / kFrame)), kFrame);
  }
  AudioSource& music() { return *manager->musicPlayer.get(); }

  World world;
  SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, WakingMakesBothPlayersAndTheFirstManagerStays) {
  ASSERT_EQ(SoundManager::Instance.get(), manager);
  ASSERT_TRUE(manager->sfxPlayer);
  ASSERT_TRUE(manager->musicPlayer);
  Transform* t = manager->transform();
  ASSERT_EQ(t->childCount(), 2);
  EXPECT_EQ(t->children()[0]->gameObject()->GetComponent<AudioSource>(), manager->sfxPlayer.get());
  EXPECT_EQ(t->children()[1]->gameObject()->GetComponent<AudioSource>(), &music());
  EXPECT_TRUE(music().loop);
  EXPECT_FALSE(manager->sfxPlayer->loop);

  SoundManager* second = Wake(TestCatalogue());
  EXPECT_EQ(SoundManager::Instance.get(), manager);
  // A second manager leaves the standing one in place and makes no players, so sounds are not
  // doubled.
  EXPECT_FALSE(second->sfxPlayer);
}

// The shot and coin limiters share their rule; each keeps its own window.
struct LimiterCase {
  const char* clip;
  void (*request)(SoundManager&);
};
class SoundLimiterTest : public SoundManagerTest,
                         public ::testing::WithParamInterface<LimiterCase> {};

TEST_P(SoundLimiterTest, TenRequestsInOneFramePlayOneAtOnceAndThreeLate) {
  // Moves the clock off zero; at zero a play time that was never filled in would pass the check
  // below.
  Step(0.5f);
  const double start = backend().clock();
  for (int i = 0; i < 10; ++i) GetParam().request(*manager);
  Step(0.2f);
  const auto plays = backend().RecordsOf(GetParam().clip);
  // Of ten requests one plays at once at 0.8, three follow after the wait at 0.95, and the other
  // six are dropped.
  ASSERT_EQ(plays.size(), 4u);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);
  EXPECT_NEAR(plays[0].time, start, 1e-9);
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_FLOAT_EQ(plays[i].volume, 0.95f);
    // The 0.03 s wait ends on the first frame at or after it.
    EXPECT_GE(plays[i].time, start + 0.03 - 1e-6);
    // Frames fall every 0.0167 s, so a wait of 0.03 s ends on the second one, at 0.0333 s, within
    // a frame of the due time. The 1e-6 allows for rounding in the summed clock.
    EXPECT_LT(plays[i].time, start + 0.03 + kFrame + 1e-6);
  }
}

TEST_P(SoundLimiterTest, FiveRequestsInsideAWindowPlayFourAndTheNextWindowOpensAfterIt) {
  Step(0.5f);
  // One request a frame: five fall inside the 0.1 s window.
  for (int i = 0; i < 5; ++i) {
    // The requests come at 0, 1, 2, 3 and 4 frames; the last, at 0.067 s, is still inside the
    // window and is the one dropped.
    GetParam().request(*manager);
    Step(kFrame);
  }
  // The loop ended 5 frames in; 6 more make 0.183 s, enough for the late plays to sound and for
  // the window to close.
  Step(0.1f);
  EXPECT_EQ(backend().CountOf(GetParam().clip), 4u);
  // 0.1 s after the window opened: a new one, and the request plays at once.
  backend().ClearRecords();
  const double now = backend().clock();
  GetParam().request(*manager);
  ASSERT_EQ(backend().CountOf(GetParam().clip), 1u);
  EXPECT_NEAR(backend().records()[0].time, now, 1e-9);
  EXPECT_FLOAT_EQ(backend().records()[0].volume, 0.8f);
}

INSTANTIATE_TEST_SUITE_P(ShotAndCoin, SoundLimiterTest,
                         ::testing::Values(LimiterCase{"shot", [](SoundManager& m) { m.ShootSfx(); }},
                                           LimiterCase{"coin", [](SoundManager& m) { m.ClaimCoin(); }}),
                         // Named by clip, so a failure says which limiter broke.
                         [](const ::testing::TestParamInfo<LimiterCase>& info) {
                           return std::string(info.param.clip);
                         });

TEST_F(SoundManagerTest, TheLastCatalogueRowWinsAndAMissingEntryPlaysNothing) {
  SoundPrefab p = TestCatalogue();
  // Clips are looked up by identifier, and a later row for the same identifier replaces an earlier
  // one.
  p.clips.push_back({Tone("click_new"), SFX::clickSFX});
  manager->soundPrefab = p;
  manager->PlaySFX(SFX::clickSFX, 1.0f, 0.0f);
  manager->PlaySFX(SFX::beforeEnd, 1.0f, 0.0f);  // no row
  ASSERT_EQ(backend().records().size(), 1u);
  EXPECT_EQ(backend().records()[0].clip, "click_new");
  EXPECT_EQ(manager->soundPrefab.GetClip(SFX::show), nullptr);
}

TEST_F(SoundManagerTest, DelayedEffectsPlayLouderAndKeepTheSwitchOfTheirRequest) {
  manager->PlaySFX(SFX::clap, 1.0f, 0.5f);
  // Switched off after the clap was asked for but before it sounds. The switch is read at the
  // request, so the clap still comes while the requests below are ignored.
  PlayerPrefs::SetInt("SoundOn", 0);
  manager->PlaySFX(SFX::clickSFX, 1.0f, 0.0f);  // ignored: the switch is off now
  manager->DieSfx();
  manager->ShootSfx();
  Step(0.4f);
  EXPECT_TRUE(backend().records().empty());
  Step(0.2f);
  ASSERT_EQ(backend().records().size(), 1u);
  EXPECT_EQ(backend().records()[0].clip, "clap");
  // A delayed effect gets 0.15 on top of the volume asked for, 1.0 here; the limiters' 0.8 and
  // 0.95 are the same step apart.
  EXPECT_FLOAT_EQ(backend().records()[0].volume, 1.15f);
}

TEST_F(SoundManagerTest, MusicSwitchedOffLoadsTheTrackPausedUntilMusicComesBack) {
  PlayerPrefs::SetInt("MusicOn", 0);
  // The track is loaded although music is off, because ContinueMusic resumes what is loaded and
  // takes no track of its own.
  manager->PlayMusic(SFX::theme, 0.5f);
  ASSERT_TRUE(music().clip);
  EXPECT_EQ(music().clip->name(), "music_run");
  EXPECT_TRUE(music().isPaused());
  EXPECT_FALSE(manager->IsMusicPlaying());
  manager->ChangeMusic(SFX::menutheme, 1.0f, true, false);  // does nothing while off
  EXPECT_EQ(music().clip->name(), "music_run");

  PlayerPrefs::SetInt("MusicOn", 1);
  manager->ContinueMusic();
  EXPECT_TRUE(manager->IsMusicPlaying());
  EXPECT_FLOAT_EQ(music().volume, 0.5f);
  manager->ContinueMusic();  // while playing it sets the volume to 0.5
  manager->StopMusic();
  EXPECT_FLOAT_EQ(music().volume, 0.1f);
  EXPECT_TRUE(manager->IsMusicPlaying()) << "turned down, not stopped";
  // The answer is the volume before the change, the 0.1 left by StopMusic, so a caller can put it
  // back later.
  EXPECT_FLOAT_EQ(manager->ChangeVolumn(0.7f), 0.1f);
  manager->PauseMusic();
  EXPECT_FALSE(manager->IsMusicPlaying());
}

TEST_F(SoundManagerTest, ChangingToThePlayingTrackOnlySetsItsVolume) {
  manager->PlayMusic(SFX::theme, 0.5f);
  // Each start adds a record, so an unchanged count shows that the track was not started again
  // from the top.
  const size_t starts = backend().records().size();
  manager->PlayMusic(SFX::theme, 0.8f);
  Step(0.1f);
  EXPECT_EQ(backend().records().size(), starts);
  EXPECT_FLOAT_EQ(music().volume, 0.8f);
  EXPECT_FALSE(manager->isChanging);
}

TEST_F(SoundManagerTest, CrossFadeTakesHalfASecondOutAndHalfASecondIn) {
  manager->PlayMusic(SFX::theme, 0.5f);
  manager->PlayMusic(SFX::menutheme, 1.0f);
  EXPECT_TRUE(manager->isChanging);
  Step(0.25f);
  EXPECT_EQ(music().clip->name(), "music_run");
  // Halfway through the fade out, 0.5 has fallen to 0.25. One frame changes the volume by about
  // 0.017, which the tolerance of 0.02 covers.
  EXPECT_NEAR(music().volume, 0.25f, 0.02f);
  // 0.55 s in all: just past the half second at which the tracks are exchanged.
  Step(0.3f);
  EXPECT_EQ(music().clip->name(), "music_menu");
  EXPECT_TRUE(manager->IsMusicPlaying());
  Step(0.5f);
  EXPECT_FALSE(manager->isChanging);
  EXPECT_FLOAT_EQ(music().volume, 1.0f);
}

TEST_F(SoundManagerTest, ASecondCrossFadeWaitsForTheFirstAndStartsFromItsVolume) {
  manager->PlayMusic(SFX::theme, 0.5f);
  manager->PlayMusic(SFX::menutheme, 0.6f);
  // Asked for while the first fades the new track in.
  Step(0.6f);
  ASSERT_EQ(music().clip->name(), "music_menu");
  // Makes sure the first fade is still rising, or the request below would have nothing to wait
  // for.
  ASSERT_LT(music().volume, 0.6f);
  manager->ChangeMusic(SFX::theme, 0.3f, false, false);
  struct Frame {
    std::string clip;
    float volume;
  };
  std::vector<Frame> frames;
  // Two seconds: about 0.4 for the rest of the first fade, then 0.5 out and 0.5 in for the second,
  // with room to spare.
  for (int i = 0; i < 120; ++i) {
    Step(kFrame);
    frames.push_back({music().clip->name(), music().volume});
  }
  // The first fade reaches its own end, 0.6 on the menu track ...
  const auto top =
      std::find_if(frames.begin(), frames.end(), [](const Frame& f) { return f.volume == 0.6f; });
  // The search compares with == on purpose: a fade has to end on its exact target and not merely
  // near it.
  ASSERT_NE(top, frames.end()) << "the first cross-fade was cut short";
  EXPECT_EQ(top->clip, "music_menu");
  for (auto f = frames.begin(); f != top; ++f) EXPECT_EQ(f->clip, "music_menu");
  // ... then the second fades out from there over half a second and in to 0.3.
  const auto switched =
      std::find_if(top, frames.end(), [](const Frame& f) { return f.clip == "music_run"; });
  ASSERT_NE(switched, frames.end());
  // About 30 frames lie between the peak and the exchange, give or take 2.5 frames for the steps
  // at which each fade begins and ends.
  EXPECT_NEAR(static_cast<double>(switched - top) * kFrame, 0.5, 2.5 * kFrame);
  EXPECT_FALSE(manager->isChanging);
  EXPECT_EQ(music().clip->name(), "music_run");
  EXPECT_FLOAT_EQ(music().volume, 0.3f);
}

TEST_F(SoundManagerTest, CrossFadeToAVolumeAboveFullEndsAtFull) {
  manager->PlayMusic(SFX::theme, 0.5f);
  manager->ChangeMusic(SFX::menutheme, 1.5f, false, false);
  // The source holds at 1, so a fade that waited to reach 1.5 would run for ever, and since a
  // change waits for the one before it, no later track would come.
  Step(2.0f);
  EXPECT_FALSE(manager->isChanging) << "the fade-in must end";
  EXPECT_FLOAT_EQ(music().volume, 1.0f);
  // And the next change is not left waiting.
  manager->ChangeMusic(SFX::theme, 0.5f, false, false);
  Step(1.5f);
  EXPECT_EQ(music().clip->name(), "music_run");
}

TEST_F(SoundManagerTest, ChangeWithoutFadeCanKeepThePlaybackPosition) {
  for (bool useTime : {false, true}) {
    SCOPED_TRACE(useTime ? "keeps the time" : "from the top");
    // The third argument true changes at once without a fade; the fourth chooses whether the new
    // track takes over the old one's position.
    manager->ChangeMusic(SFX::theme, 0.5f, true, false);
    Step(2.0f);
    manager->ChangeMusic(SFX::menutheme, 0.7f, true, useTime);
    EXPECT_EQ(music().clip->name(), "music_menu");
    EXPECT_FLOAT_EQ(music().volume, 0.7f);
    EXPECT_NEAR(music().time(), useTime ? 2.0f : 0.0f, 0.05f);
    // Back to the first track from its start, so the second round also begins near 0 and reaches 2
    // s after its step.
    manager->ChangeMusic(SFX::theme, 0.5f, true, false);
  }
}

// ------------------------------------------------------------ the switches, heard

// Mixes what the world plays for a while into a buffer, through the real mixer.
float LoudestMixedSample(World& world, Mixer& mixer, float seconds) {
  // 735 stereo sample frames are a sixtieth of a second at 44100 Hz, so each block goes with one
  // world step.
  std::vector<float> block(2 * 735);
  float loudest = 0;
  for (int f = 0; f < static_cast<int>(std::lround(seconds * 60)); ++f) {
    world.Step(kFrame);
    mixer.Mix(block.data(), 735, 2);
    // The absolute value counts both halves of the wave; only true silence leaves the result at
    // exactly 0.
    for (float s : block) loudest = std::max(loudest, std::fabs(s));
  }
  return loudest;
}

// Plays one of everything the game plays, with the stored switches as they are.
float PlayEverything(const std::string& storePath) {
  // The store is installed before the world is made, and stays the current one after the return:
  // the caller's SetInt calls then write to this same file.
  PlayerPrefs::SetStore(OpenStore(storePath));
  World world;
  auto mixer = std::make_shared<Mixer>();
  // Replaces the null backend before the manager exists, so its players sound through the mixer
  // from the start.
  world.GetSystem<AudioSystem>()->SetBackend(mixer);
  GameObject* go = world.CreateGameObject("SoundManager");
  go->SetActive(false);
  auto* m = go->AddComponent<SoundManager>();
  m->soundPrefab = TestCatalogue();
  go->SetActive(true);
  // The recorder is shared by the process; without this the pulses of the run before would be
  // counted again.
  Vibration::Recorder().Clear();
  m->PlayMusic(SFX::menutheme, 1.0f);
  m->PlaySFX(SFX::clickSFX, 1.0f, 0.0f);
  m->ShootSfx();
  m->ClaimCoin();
  m->DieSfx();
  m->PlayWinClip(1.0f, 0.1f);
  m->PlayLoseClip(1.0f);
  m->ChangeMusic(SFX::theme, 0.5f, false, false);
  Vibration::Vibrate(1);
  Vibration::Vibrate(10);
  Vibration::MediumImpact();
  // 1.5 seconds hold the whole cross-fade to the second track, which takes one, so both tracks
  // would be heard if music were on.
  return LoudestMixedSample(world, *mixer, 1.5f);
}

TEST(SoundSwitchesTest, EverySwitchOffIsSilentAndStaysOffAfterARestart) {
  // The process id keeps test runs at the same time from sharing a store file.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("tovarin_sound_switches_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::string store = (dir / "prefs.sqlite3").string();

  // All on (the defaults): sound comes out and the taps go through.
  EXPECT_GT(PlayEverything(store), 0.1f);
  EXPECT_EQ(Vibration::Recorder().pulses().size(), 3u);

  // The settings turn each off; the store is closed as the game is quit.
  PlayerPrefs::SetInt("SoundOn", 0);
  PlayerPrefs::SetInt("MusicOn", 0);
  PlayerPrefs::SetInt("Vibration", 0);
  // Replacing the store lets go of the file, and nothing of the settings is left in memory: the
  // next run can only know them from disk.
  PlayerPrefs::UseFreshMemoryStore();

  // The next start reads them back: nothing sounds and nothing taps.
  EXPECT_EQ(PlayEverything(store), 0.0f);
  EXPECT_TRUE(Vibration::Recorder().pulses().empty());

  // Effects alone back on: only the music stays silent.
  PlayerPrefs::SetInt("SoundOn", 1);
  PlayerPrefs::UseFreshMemoryStore();
  EXPECT_GT(PlayEverything(store), 0.1f);
  PlayerPrefs::UseFreshMemoryStore();
  std::filesystem::remove_all(dir);
}

// ------------------------------------------------------------ files that fail

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

// A valid 16-bit mono WAV of a short square wave.
std::string SquareWav() {
  std::string samples;
  for (int i = 0; i < 4410; ++i) {
    const int16_t v = (i / 50) % 2 ? 8000 : -8000;
    // WAV stores samples low byte first, written here byte by byte so the result does not depend
    // on the machine's byte order.
    samples.push_back(static_cast<char>(v & 0xFF));
    samples.push_back(static_cast<char>((v >> 8) & 0xFF));
  }
  auto u32 = [](uint32_t v) {
    // Built from a list of characters, so that zero bytes are kept; made from a C string it would
    // end at the first one.
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  auto u16 = [](uint16_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
  };
  // The RIFF size counts everything after itself: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36, plus 8820 bytes of samples. 88200 is the byte rate, 44100 samples of
  // 2 bytes.
  return "RIFF" + u32(36 + static_cast<uint32_t>(samples.size())) + "WAVEfmt " + u32(16) + u16(1) +
         u16(1) + u32(44100) + u32(88200) + u16(2) + u16(16) + "data" +
         u32(static_cast<uint32_t>(samples.size())) + samples;
}

TEST(SoundCatalogueFilesTest, AMissingOrDamagedFileIsNamedAndOnlyThatClipIsSilent) {
  const auto root = std::filesystem::temp_directory_path() /
                    ("tovarin_sound_files_" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "sounds");
  WriteFile(root / "sounds" / "good.wav", SquareWav());
  WriteFile(root / "sounds" / "damaged.wav", "RIFF\x10\0\0\0WAVEjunk");
  // One sound row and one of each fault: a file that does not decode, a file that is not there,
  // and a name that is no identifier. The pool mixes a missing clip with a good one.
  WriteFile(root / "sounds" / "catalogue.json", R"({
    "clips": [{"name": "clickSFX", "clip": "good"},
              {"name": "shoot", "clip": "damaged"},
              {"name": "claimCoin", "clip": "missing"},
              {"name": "noSuchSound", "clip": "good"}],
    "dieClips": ["missing", "good"]
  })");
  Resources::SetContentRoot(root);
  // Clips are kept by the library across worlds, so it is emptied before it gets the new root, and
  // once more at the end so no later test finds these.
  AudioClipLibrary::Get().Clear();
  AudioClipLibrary::Get().SetContentRoot(root.string());
  Log::ClearMemory();
  PlayerPrefs::UseFreshMemoryStore();
  {
    World world;
    // No catalogue is handed over here, so waking reads the one on disk; the object is active and
    // that happens within AddComponent.
    auto* m = world.CreateGameObject("SoundManager")->AddComponent<SoundManager>();
    EXPECT_TRUE(Log::Contains("damaged.wav")) << "the damaged file is named";
    // The catalogue names clips without an extension: good is found as a .wav, while a clip that
    // is not found is reported as .ogg.
    EXPECT_TRUE(Log::Contains("missing.ogg")) << "the missing file is named";
    EXPECT_TRUE(Log::Contains("noSuchSound")) << "the unknown identifier is named";
    m->PlaySFX(SFX::shoot, 1.0f, 0.0f);
    m->ShootSfx();
    m->ClaimCoin();
    m->PlaySFX(SFX::clickSFX, 1.0f, 0.0f);
    for (int i = 0; i < 5; ++i) m->DieSfx();  // the pool keeps only the clip that loaded
    world.StepFrames(10, kFrame);
    const NullAudioBackend& b = *world.GetSystem<AudioSystem>()->nullBackend();
    // One click and five hits from the pool. The total below is also 6, so the damaged and the
    // missing clip left no record at all.
    EXPECT_EQ(b.CountOf("good"), 6u);
    EXPECT_EQ(b.records().size(), 6u);
  }
  {
    // No catalogue at all: a message, and a manager that plays nothing.
    std::filesystem::remove(root / "sounds" / "catalogue.json");
    // Emptied so that the message found below comes from the missing catalogue and not from the
    // first world.
    Log::ClearMemory();
    World world;
    auto* m = world.CreateGameObject("SoundManager")->AddComponent<SoundManager>();
    EXPECT_TRUE(Log::Contains("catalogue.json"));
    m->PlaySFX(SFX::clickSFX, 1.0f, 0.0f);
    m->PlayMusic(SFX::theme, 0.5f);
    EXPECT_TRUE(world.GetSystem<AudioSystem>()->nullBackend()->records().empty());
  }
  // Root and library belong to the process, so both are put back before the folder they pointed to
  // is deleted.
  Resources::SetContentRoot("");
  AudioClipLibrary::Get().SetContentRoot("");
  AudioClipLibrary::Get().Clear();
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace tov
