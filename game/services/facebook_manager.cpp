/*
 * Answers login, invitation and link sharing locally, without leaving the process except for the
 * clipboard. FacebookGameRequest and ShareLink both pass through isLoggedIn first, which only
 * Login sets, from loginAccepted. Their outcome goes to a callback that logs it, where an empty
 * error text means success, and a successful one also shows a ShareNotice if that panel exists.
 */
#include "game/services/facebook_manager.h"

#include "engine/core/clipboard.h"
#include "engine/core/world.h"
#include "game/feedback/localization.h"
#include "game/foundation/my_debug.h"
#include "game/services/master_control.h"
#include "game/services/share_notice.h"

namespace tov {

void FacebookManager::Awake() {
  MyDebug::Log("FacebookManager: starting the social network");
  if (!Instance) Instance.Reset(this);
  // The local network is ready at once: the app is reported active.
  MyDebug::Log("FacebookManager: activating the app");
  activated = true;
}

void FacebookManager::OnDestroy() {
  // A duplicate never took Instance, so its destruction must not clear the pointer of the one in
  // use.
  if (Instance.get() == this) Instance.Reset();
}

void FacebookManager::Login() {
  Login([this](bool ok) { AuthCallback(ok); });
}

// Asks for "public_profile" and "email"; the stand-in's dialog answers as
// loginAccepted says.
void FacebookManager::Login(std::function<void(bool)> callback) {
  // The state is stored before the callback runs, so the callback already sees the new isLoggedIn.
  // A refused login also ends an earlier one.
  isLoggedIn = loginAccepted;
  if (callback) callback(isLoggedIn);
}

void FacebookManager::AuthCallback(bool loggedIn) {
  if (!loggedIn) MyDebug::Log("User cancelled login");
}

void FacebookManager::FacebookGameRequest() {
  if (!isLoggedIn) {
    // Login answers within this call, yet the invitation is not resumed: the player has to ask
    // again once logged in.
    Login();
    return;
  }
  ++invitationsSent;  // "Tovarin": "This game is real!!", no extra data
  AppRequestCallbaack("");
  if (ShareNotice* notice = ShareNotice::Instance.get())
    notice->Show(Localization::Get("/Share/InviteSent", "Invitation sent"));
}

void FacebookManager::ShareLink() {
  if (!isLoggedIn) {
    Login();
    return;
  }
  const MasterControl* hub = MasterControl::Instance.get();
  const std::string link = hub ? hub->Settings().shareLink : std::string();
  // An empty link covers both a missing MasterControl and a setting left blank.
  if (link.empty()) {
    ShareCallback("no download link is set");
    return;
  }
  if (!Clipboard::Get().SetText(kShareText + link)) {
    ShareCallback("the clipboard refused the text");
    return;
  }
  ShareCallback("");
  if (ShareNotice* notice = ShareNotice::Instance.get())
    notice->Show(Localization::Get("/Share/LinkCopied", "Link copied - paste it to your friends!"));
}

void FacebookManager::AppRequestCallbaack(const std::string& error) {
  MyDebug::Log(error.empty() ? std::string("request success!") : "request Error: " + error);
}

void FacebookManager::ShareCallback(const std::string& error) {
  MyDebug::Log(error.empty() ? std::string("ShareLink success!") : "ShareLink Error: " + error);
}

TOV_REGISTER_COMPONENT(FacebookManager)

}  // namespace tov
