/*
 * Plays effects and music through two audio sources that Awake sets up, so requests made before
 * Awake stay silent. Effect requests end in the PlaySFX overload that takes a clip, which checks
 * the switch and plays at once or starts PlayLater. PlayMusic by name starts the clip when nothing
 * plays and otherwise goes through ChangeMusic, which swaps at once or starts CrossFade. Fades
 * share isChanging, so they run one after another.
 */
#include "game/feedback/sound_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/player_prefs.h"
#include "game/foundation/my_debug.h"

namespace tov {

bool SoundManager::SoundOn() {
  return PlayerPrefs::GetInt("SoundOn", 1) == 1;
}

bool SoundManager::MusicOn() {
  return PlayerPrefs::GetInt("MusicOn", 1) == 1;
}

void SoundManager::Awake() {
  // A second manager leaves here without audio sources, so its own play requests do nothing and
  // the first stays Instance.
  if (Instance && Instance.get() != this) return;
  Instance.Reset(this);
  // Child 0 is taken before child 1: TakeSource adds children until the index exists, so asking
  // for 1 first could name both new children MusicPlayer.
  sfxPlayer.Reset(TakeSource(0, "SfxPlayer", false));
  musicPlayer.Reset(TakeSource(1, "MusicPlayer", true));
  if (soundPrefab.empty()) {
    soundPrefab = SoundPrefab::Load(catalogue);
    for (const std::string& e : soundPrefab.errors) Log::Error(e, name());
    for (const std::string& n : soundPrefab.notes) Log::Info(n, name());
  }
}

// The audio source of a child, made when the scene did not provide it.
AudioSource* SoundManager::TakeSource(int childIndex, const char* childName, bool music) {
  Transform* t = transform();
  while (t->childCount() <= childIndex) gameObject()->world().CreateGameObject(childName, t);
  GameObject* child = t->children()[static_cast<size_t>(childIndex)]->gameObject();
  AudioSource* source = child->GetComponent<AudioSource>();
  if (!source) {
    source = child->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->loop = music;
  }
  return source;
}

float SoundManager::Now() const {
  return static_cast<float>(gameObject()->world().time());
}

// ---------------------------------------------------------------- effects

void PlayClickSound() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySFX(SFX::clickSFX, 1.0f, 0.0f);
}

void SoundManager::PlaySFX(SFX name, float vol, float time) {
  PlaySFX(soundPrefab.GetClip(name), vol, time);
}

void SoundManager::PlaySFX(const AudioClipPtr& clip, float vol, float time) {
  if (!clip || !SoundOn()) return;
  if (time == 0.0f) {
    if (AudioSource* s = sfxPlayer.get()) s->PlayOneShot(clip, vol);
    return;
  }
  // A delayed play is 0.15 louder than asked: the limiter's 0.8 becomes 0.95.
  StartCoroutine(PlayLater(clip, vol + 0.15f, time), "PlayLater");
}

// The switch was read when the request came; a delayed play sounds regardless.
Routine SoundManager::PlayLater(AudioClipPtr clip, float vol, float delay) {
  co_await Wait(delay);
  if (AudioSource* s = sfxPlayer.get()) s->PlayOneShot(clip, vol);
}

// Plays the first call of a window at once and the next three late, and drops the rest. After a
// first shot at 1.00 the timer is 1.10: shots at 1.02, 1.04 and 1.06 sound 0.03 seconds late, one
// at 1.08 makes played 4 and is silent, and one at 1.12 opens a new window. Shots and coins pass
// their own timer and counter, so neither uses up the other's plays.
void SoundManager::Limited(SFX name, float& timer, int& played) {
  const float now = Now();
  if (now < timer) {
    ++played;
    if (played > kLimiterExtraPlays) return;
    PlaySFX(name, 0.8f, kLimiterDelay);
    return;
  }
  played = 0;
  timer = now + kLimiterWindow;
  PlaySFX(name, 0.8f, 0.0f);
}

void SoundManager::ShootSfx() {
  Limited(SFX::shoot, timerShoot, count);
}

void SoundManager::ClaimCoin() {
  Limited(SFX::claimCoin, timerCoin, countCoin);
}

void SoundManager::DieSfx() {
  PlaySFX(soundPrefab.GetDieClip(), 0.8f, 0.0f);
}

void SoundManager::PlayLoseClip(float vol) {
  PlaySFX(soundPrefab.GetLoseClip(), vol, 0.0f);
}

void SoundManager::PlayWinClip(float vol, float time) {
  PlaySFX(soundPrefab.GetWinClip(), vol, time);
}

void SoundManager::StopSFX() {
  if (AudioSource* s = sfxPlayer.get(); s && s->isPlaying()) s->Stop();
}

// ---------------------------------------------------------------- music

void SoundManager::PlayMusic(SFX name, float vol) {
  AudioSource* music = musicPlayer.get();
  if (!music) return;
  if (!music->isPlaying()) {
    PlayMusic(soundPrefab.GetClip(name), vol);
    return;
  }
  if (music->isPaused()) music->UnPause();
  ChangeMusic(name, vol, false, false);
}

void SoundManager::PlayMusic(const AudioClipPtr& clip, float vol) {
  AudioSource* music = musicPlayer.get();
  if (!clip || !music || music->isPlaying()) return;
  music->SetClip(clip);
  music->SetVolume(vol);
  music->Play();
  // Loaded but silent until the player turns music on.
  if (!MusicOn()) music->Pause();
}

void SoundManager::ChangeMusic(SFX name, float vol, bool noFade, bool useTime) {
  AudioSource* music = musicPlayer.get();
  if (!MusicOn() || !music) return;
  AudioClipPtr clip = soundPrefab.GetClip(name);
  if (!clip) return;
  // Clips are compared by name, so asking for the current one sets its volume and starts it again
  // only if it had stopped.
  if (!music->clip || music->clip->name() != clip->name()) {
    if (!noFade) {
      StartCoroutine(CrossFade(clip, vol), "CrossFade");
      return;
    }
    // Read before the swap so the new clip can go on from the same position; from 40 seconds, a
    // 30-second clip is set to 30.
    const float at = music->time();
    music->SetClip(clip);
    music->SetVolume(vol);
    music->Play();
    if (useTime) music->SetTime(std::min(at, clip->length()));
    return;
  }
  music->SetVolume(vol);
  if (!music->isPlaying()) music->Play();
}

Routine SoundManager::CrossFade(AudioClipPtr clip, float vol) {
  MyDebug::Log("isChanging " + std::string(isChanging ? "true" : "false"), gameObject());
  while (isChanging) co_await NextFrame();
  AudioSource* music = musicPlayer.get();
  if (!music) co_return;
  // No co_await stands between the end of the wait and this line, so of several waiting fades just
  // one gets through at a time.
  isChanging = true;
  // A source's volume never exceeds 1: a louder target would never be reached.
  const float target = std::clamp(vol, 0.0f, 1.0f);
  // Kept fixed so that the fall is linear: from 0.5, with frames of 0.125 seconds, each step is
  // 0.125 and silence comes after four frames, half a second. The rise to the target is paced the
  // same way.
  const float start = music->volume;
  while (music->volume > 0.0f) {
    music->SetVolume(music->volume - 2.0f * start * gameObject()->world().deltaTime());
    co_await NextFrame();
  }
  music->SetClip(clip);
  music->Play();
  while (music->volume < target) {
    music->SetVolume(music->volume + 2.0f * target * gameObject()->world().deltaTime());
    co_await NextFrame();
  }
  music->SetVolume(target);
  isChanging = false;
}

void SoundManager::StopMusic() {
  if (AudioSource* m = musicPlayer.get(); m && m->isPlaying()) m->SetVolume(0.1f);
}

void SoundManager::PauseMusic() {
  if (AudioSource* m = musicPlayer.get(); m && m->isPlaying()) m->Pause();
}

void SoundManager::ContinueMusic() {
  AudioSource* m = musicPlayer.get();
  if (!m) return;
  // StopMusic only lowers the volume, so music still playing is brought back to a fixed 0.5, not
  // to its former level.
  if (m->isPlaying())
    m->SetVolume(0.5f);
  else
    m->UnPause();
}

bool SoundManager::IsMusicPlaying() const {
  const AudioSource* m = musicPlayer.get();
  return m && m->isPlaying();
}

float SoundManager::ChangeVolumn(float vol) {
  AudioSource* m = musicPlayer.get();
  if (!m) return 0.0f;
  const float before = m->volume;
  m->SetVolume(vol);
  return before;
}

TOV_REGISTER_COMPONENT(SoundManager)

}  // namespace tov
