/*
 * Waits until the app reports a waiting level and a MessagePanel exists; until both hold, pending_
 * stays set and the next Step tries again.
 */
#include "frontend/crash_notice.h"

#include "frontend/game_app.h"
#include "game/feedback/localization.h"
#include "game/screens/message_panel.h"

namespace tov::frontend {

bool CrashNotice::Step(const GameApp& app) {
  if (!pending_ || !app.levelWaiting()) return false;
  MessagePanel* panel = MessagePanel::Instance.get();
  if (panel == nullptr) return false;
  pending_ = false;
  panel->SetUp(Localization::Get(kKey, kEnglish),
               Localization::Get("/Common/MessageText", "Message"), false);
  return true;
}

}  // namespace tov::frontend
