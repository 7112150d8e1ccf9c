#pragma once
// Music as note data, rendered with a General MIDI sound font through
// FluidSynth (no audio device: the synthesiser writes into memory).
#include <string>
#include <vector>

namespace soundmaker {

struct Note {
  int channel = 0;  // 0-15; channel 9 is the drum kit
  double beat = 0;  // start, in beats from the top
  double beats = 1;
  int key = 60;  // MIDI key (60 = C4)
  int velocity = 100;
};

// A piece: tempo, instruments per channel and notes.
struct Score {
  std::string name;
  double tempo = 120;  // beats per minute
  double lengthBeats = 0;
  // Loops are rendered with their ringing tail folded back onto the start,
  // so the end joins the beginning without a gap or a cut.
  bool loop = false;
  std::vector<std::pair<int, int>> programs;  // channel, General MIDI program (0-based)
  std::vector<Note> notes;

  double SecondsPerBeat() const { return 60.0 / tempo; }
  // Adds a line written as "C5/1 E5/0.5 R/0.5 C5+E5+G5/2": a note name
  // (sharps '#', flats 'b', octave number) or 'R' for a rest, '+' between
  // notes of a chord, and the length in beats after '/' (1 when left out).
  // Returns the beat after the line's last note.
  double Line(int channel, double startBeat, const std::string& text, int velocity = 96,
              double gate = 0.9);
  void Hit(int key, double beat, int velocity = 100, double beats = 0.25);  // a drum
};

// MIDI key of a note name such as "C4", "F#3", "Bb5"; -1 when it does not parse.
int KeyOf(const std::string& name);

struct StereoBuffer {
  std::vector<float> left, right;
};

// Renders the score with the sound font; false with the reason in `error`.
bool RenderScore(const Score& score, const std::string& soundFont, StereoBuffer& out,
                 std::string& error);

}  // namespace soundmaker
