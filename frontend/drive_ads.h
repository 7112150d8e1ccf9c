#pragma once
// Forces how the game's test advertisement network answers the next
// rewarded advertisement the player asks for, for `tovarin drive`'s
// `ad reward|fail|close|unavailable`: the card plays to its reward, the
// network fails to show it, the player closes it half-way, or nothing is
// loaded (the request fails and the connectivity check follows). The
// network's own answers come back once that request is over.
#include <optional>
#include <string>

#include "game/services/services_settings.h"

namespace tov::frontend {

class DriveAdForcing {
 public:
  enum class Answer { Reward, Fail, Close, Unavailable };
  static std::optional<Answer> Parse(const std::string& word);

  // Empty when forced; else why not (no advertisement network in the game).
  std::string Force(Answer answer);
  // After every frame: gives the network its own answers back once the
  // forced request is over.
  void Frame();
  bool pending() const { return saved_.has_value(); }

 private:
  void Restore();
  std::optional<LocalAdAnswers> saved_;
  Answer answer_ = Answer::Reward;
  int requestsBefore_ = 0;
  bool cardSeen_ = false;
};

}  // namespace tov::frontend
