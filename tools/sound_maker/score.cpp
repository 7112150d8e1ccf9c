/*
 * Turns note text into timed notes and renders them to stereo samples with FluidSynth. Line and
 * Hit fill a score's notes in beats; RenderScore converts them to note-on and note-off events in
 * frames, then alternates between rendering up to an event and sending it. The ringing tail is
 * finally folded or trimmed.
 */
#include "tools/sound_maker/score.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tools/sound_maker/synth.h"

namespace soundmaker {

// "Bb5" gives 11 - 1 + 12 * 6 = 82.
int KeyOf(const std::string& name) {
  static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
  int key = kSemitone[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#')
    ++key, ++i;
  else if (name[i] == 'b')
    --key, ++i;
  if (i >= name.size()) return -1;
  const int octave = std::atoi(name.c_str() + i);
  return 12 * (octave + 1) + key;
}

// The gate shortens the sound, not the step to the next note. From beat 4, "C5/1 E5/0.5 R/0.5"
// places notes at 4 and 5 and returns 6. A name that does not parse adds no note but still takes
// its time.
double Score::Line(int channel, double beat, const std::string& text, int velocity, double gate) {
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    double beats = 1;
    if (size_t slash = token.find('/'); slash != std::string::npos) {
      beats = std::atof(token.c_str() + slash + 1);
      token.resize(slash);
    }
    if (token != "R") {
      std::istringstream chord(token);
      std::string part;
      while (std::getline(chord, part, '+'))
        if (int key = KeyOf(part); key >= 0)
          notes.push_back({channel, beat, beats * gate, key, velocity});
    }
    beat += beats;
  }
  return beat;
}

void Score::Hit(int key, double beat, int velocity, double beats) {
  notes.push_back({9, beat, beats, key, velocity});
}

bool RenderScore(const Score& score, const std::string& soundFont, StereoBuffer& out,
                 std::string& error) {
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", kRate);
  fluid_settings_setnum(settings, "synth.gain", 0.4);
  fluid_synth_t* synth = new_fluid_synth(settings);
  // Frees both on every return path, the synth before the settings it was created from.
  struct Cleanup {
    fluid_settings_t* s;
    fluid_synth_t* y;
    ~Cleanup() {
      delete_fluid_synth(y);
      delete_fluid_settings(s);
    }
  } cleanup{settings, synth};
  if (fluid_synth_sfload(synth, soundFont.c_str(), 1) == FLUID_FAILED) {
    error = "cannot load the sound font " + soundFont;
    return false;
  }
  for (auto [channel, program] : score.programs)
    fluid_synth_program_change(synth, channel, program);

  // Note-ons and note-offs in time order (offs first at equal times).
  struct Event {
    size_t frame;
    bool on;
    // Points into score.notes, which must not change while events are in use.
    const Note* note;
  };
  std::vector<Event> events;
  const double spb = score.SecondsPerBeat();
  for (const Note& n : score.notes) {
    events.push_back({Frames(n.beat * spb), true, &n});
    events.push_back({Frames((n.beat + n.beats) * spb), false, &n});
  }
  // With the off first, a key repeated without a gap is released and then struck again; the other
  // way round, the off would cut the new note.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.frame != b.frame ? a.frame < b.frame : (!a.on && b.on);
  });
  // 32 beats at 120 per minute give 16 s, so 19 s are rendered with the tail.
  const size_t length = Frames(score.lengthBeats * spb);
  const size_t tail = Frames(3.0);  // reverb and releases ring on
  out.left.assign(length + tail, 0.0f);
  out.right.assign(length + tail, 0.0f);
  size_t at = 0;
  // Renders from at up to frame and moves at forward. Events at the same frame render nothing
  // between them, and times past the buffer are clamped to its end.
  auto renderTo = [&](size_t frame) {
    frame = std::min(frame, out.left.size());
    if (frame <= at) return;
    const int n = static_cast<int>(frame - at);
    fluid_synth_write_float(synth, n, out.left.data() + at, 0, 1, out.right.data() + at, 0, 1);
    at = frame;
  };
  for (const Event& e : events) {
    renderTo(e.frame);
    if (e.on)
      fluid_synth_noteon(synth, e.note->channel, e.note->key, e.note->velocity);
    else
      fluid_synth_noteoff(synth, e.note->channel, e.note->key);
  }
  renderTo(out.left.size());

  if (score.loop) {
    // Fold the tail onto the start: the loop's end rings into its beginning.
    for (size_t i = length; i < out.left.size(); ++i) {
      out.left[i - length] += out.left[i];
      out.right[i - length] += out.right[i];
    }
    out.left.resize(length);
    out.right.resize(length);
  } else {
    // Keep the ring-out until it falls below hearing, then trim.
    size_t end = out.left.size();
    // 1e-4 is -80 dBFS, and both channels must be below it for a frame to go.
    while (end > 0 && std::fabs(out.left[end - 1]) < 1e-4f && std::fabs(out.right[end - 1]) < 1e-4f)
      --end;
    out.left.resize(end);
    out.right.resize(end);
  }
  return true;
}

}  // namespace soundmaker
