/*
 * Each piece is a function that fills a Score with tempo, length in beats, programs, note text and
 * drum hits, and Themes collects the results. Pitched parts go through Line, whose first argument
 * matches a number in the programs list; drums go through Hit by key. Positions are in beats from
 * the start, four to a bar, so the note lengths in a part have to add up to the beats it is meant
 * to cover.
 */
#include "tools/sound_maker/themes.h"

#include <string>

namespace soundmaker {
namespace {

// General MIDI programs (0-based) and drum keys.
enum Program {
  kElectricPiano = 4,
  kGlockenspiel = 9,
  kMarimba = 12,
  kNylonGuitar = 24,
  kAcousticBass = 32,
  kSynthBass = 38,
  kStrings = 48,
  kTrumpet = 56,
  kTrombone = 57,
  kBrass = 61,
  kSquareLead = 80,
  kWarmPad = 89,
};
enum Drum { kKick = 36, kSnare = 38, kClosedHat = 42, kOpenHat = 46, kCrash = 49, kShaker = 70 };

// The run: 16 bars at 120 beats a minute (32 s), C major, I-V-vi-IV.
Score RunTheme() {
  Score s;
  s.name = "music_run";
  s.tempo = 120;
  s.lengthBeats = 64;
  s.loop = true;
  s.programs = {
      {0, kSquareLead}, {1, kSynthBass}, {2, kElectricPiano}, {3, kStrings}, {4, kGlockenspiel}};
  // Each row is one or two bars and the whole text lasts 32 beats, so two passes fill the 64-beat
  // loop. Changing a length shifts every later note against the chords.
  const std::string melody =
      "E5/0.5 G5/0.5 C6/1 B5/0.5 G5/0.5 E5/1 "
      "D5/0.5 G5/0.5 B5/1 A5/0.5 G5/0.5 D5/1 "
      "C5/0.5 E5/0.5 A5/1 G5/0.5 E5/0.5 C5/1 "
      "F5/0.5 A5/0.5 C6/0.5 A5/0.5 G5/2 "
      "E5/0.5 G5/0.5 C6/1 D6/0.5 C6/0.5 G5/1 "
      "B5/0.5 A5/0.5 G5/1 D5/1 G5/1 "
      "A5/0.5 G5/0.5 F5/1 A5/0.5 C6/0.5 F6/1 "
      "D6/1 B5/1 G5/1 R/1";
  s.Line(0, 0, melody, 80);
  s.Line(0, 32, melody, 88);
  s.Line(4, 32, melody, 70);  // the glockenspiel joins the second time round
  const char* chords[] = {"C4+E4+G4", "B3+D4+G4", "A3+C4+E4", "A3+C4+F4",
                          "C4+E4+G4", "B3+D4+G4", "A3+C4+F4", "B3+D4+G4"};
  const char* roots[] = {"C2", "G2", "A2", "F2", "C2", "G2", "F2", "G2"};
  // The eight chords and roots are played twice, so bar 8 starts again at C. Both arrays need
  // eight entries to match the modulo.
  for (int bar = 0; bar < 16; ++bar) {
    const double b = bar * 4.0;
    const std::string chord = chords[bar % 8], root = roots[bar % 8];
    s.Line(3, b, chord + "/4", 45, 1.0);
    // Piano stabs on the off-beats, bass in driving eighths.
    for (int k = 0; k < 4; ++k) s.Line(2, b + k + 0.5, chord + "/0.5", 62, 0.6);
    for (int k = 0; k < 8; ++k) s.Line(1, b + k * 0.5, root + "/0.5", k % 2 ? 78 : 96, 0.8);
    s.Hit(kKick, b, 110);
    s.Hit(kKick, b + 2, 105);
    // Every second bar gets an extra kick half a beat after the one on beat 2, which breaks up the
    // pattern.
    if (bar % 2) s.Hit(kKick, b + 2.5, 90);
    s.Hit(kSnare, b + 1, 100);
    s.Hit(kSnare, b + 3, 100);
    // The open hat replaces the closed one on the last eighth and leads into the next bar.
    for (int k = 0; k < 8; ++k) s.Hit(k == 7 ? kOpenHat : kClosedHat, b + k * 0.5, k % 2 ? 60 : 80);
  }
  s.Hit(kCrash, 0, 90, 2);
  s.Hit(kCrash, 32, 95, 2);
  return s;
}

// The menus: 12 bars at 96 beats a minute (30 s), F major, light and warm.
Score MenuTheme() {
  Score s;
  s.name = "music_menu";
  s.tempo = 96;
  s.lengthBeats = 48;
  s.loop = true;
  s.programs = {{0, kMarimba}, {1, kAcousticBass}, {2, kNylonGuitar}, {3, kWarmPad}};
  // Every row adds up to four beats, so the twelve rows match the twelve entries in bars and the
  // 48-beat length.
  s.Line(0, 0,
         "A4/1 C5/1 F5/1.5 E5/0.5 "
         "G5/1 E5/1 C5/2 "
         "F5/1 D5/1 A4/1.5 C5/0.5 "
         "D5/1 F5/1 Bb5/2 "
         "A5/1 G5/0.5 F5/0.5 C5/2 "
         "E5/1 G5/1 C6/2 "
         "D6/1 C6/0.5 Bb5/0.5 F5/2 "
         "G5/1 A5/0.5 G5/0.5 E5/2 "
         "F5/1 A5/1 D6/2 "
         "C6/1 Bb5/1 F5/2 "
         "A5/0.5 G5/0.5 F5/0.5 A5/0.5 C6/2 "
         "G5/2 E5/1 C5/1",
         92);
  // The root feeds the bass and the three tones serve both the pad and the guitar, so a chord is
  // changed in one place.
  struct Bar {
    const char* root;
    const char* tones[3];
  };
  const Bar bars[] = {
      {"F2", {"F3", "A3", "C4"}},   {"C2", {"E3", "G3", "C4"}}, {"D2", {"D3", "F3", "A3"}},
      {"Bb1", {"D3", "F3", "Bb3"}}, {"F2", {"F3", "A3", "C4"}}, {"C2", {"E3", "G3", "C4"}},
      {"Bb1", {"D3", "F3", "Bb3"}}, {"C2", {"E3", "G3", "C4"}}, {"D2", {"D3", "F3", "A3"}},
      {"Bb1", {"D3", "F3", "Bb3"}}, {"F2", {"F3", "A3", "C4"}}, {"C2", {"E3", "G3", "C4"}}};
  for (int bar = 0; bar < 12; ++bar) {
    const double b = bar * 4.0;
    const Bar& c = bars[bar];
    // The first bar becomes "F3+A3+C4/4", a chord held for the whole bar. The std::string comes
    // first because two plain char pointers cannot be added.
    s.Line(3, b, std::string(c.tones[0]) + "+" + c.tones[1] + "+" + c.tones[2] + "/4", 40, 1.0);
    // The three lengths, 1.5 + 0.5 + 2, fill the bar.
    s.Line(1, b, std::string(c.root) + "/1.5 " + c.root + "/0.5 " + c.root + "/2", 85, 0.85);
    // The guitar picks the chord up and down in eighths.
    const int order[] = {0, 1, 2, 1, 0, 1, 2, 1};
    // Entries of order index tones, so they must stay within 0 to 2; the first bar runs F3 A3 C4
    // A3 and repeats.
    for (int k = 0; k < 8; ++k)
      s.Line(2, b + k * 0.5, std::string(c.tones[order[k]]) + "/0.5", k % 2 ? 55 : 68, 1.4);
    s.Hit(kKick, b, 70);
    s.Hit(kKick, b + 2.5, 55);
    for (int k = 0; k < 8; ++k) s.Hit(kShaker, b + k * 0.5, k % 2 ? 40 : 55);
  }
  return s;
}

// A won level: a short brass fanfare ending on a held C major chord.
Score WinJingle() {
  Score s;
  s.name = "win";
  s.tempo = 140;
  s.lengthBeats = 6;
  s.programs = {{0, kBrass}, {1, kTrumpet}, {2, kStrings}};
  // The first five notes last 3.5 beats, so the final G5 lands with the strings, crash and kick
  // below and ends at beat 6. The brass line uses the same rhythm.
  s.Line(1, 0, "G4/0.5 C5/0.5 E5/0.5 G5/1.5 E5/0.5 G5/2.5", 105);
  s.Line(0, 0, "E4/0.5 G4/0.5 C5/0.5 E5/1.5 C5/0.5 E5/2.5", 90);
  s.Line(2, 3.5, "C4+E4+G4+C5/2.5", 80, 1.0);
  s.Line(2, 3.5, "C3/2.5", 80, 1.0);
  s.Hit(kCrash, 3.5, 100, 2);
  s.Hit(kKick, 3.5, 110);
  return s;
}

// A lost level: the sad trombone falling by half steps.
Score LoseJingle() {
  Score s;
  s.name = "lose";
  s.tempo = 100;
  s.lengthBeats = 6;
  s.programs = {{0, kTrombone}};
  // Three single beats and a held three make up the six beats of the piece.
  s.Line(0, 0, "G3/1 F#3/1 F3/1 E3/3", 100, 0.92);
  return s;
}

}  // namespace

// Every call builds the scores afresh and returns them by value, in the order run, menu, win,
// lose.
std::vector<Score> Themes() {
  return {RunTheme(), MenuTheme(), WinJingle(), LoseJingle()};
}

}  // namespace soundmaker
