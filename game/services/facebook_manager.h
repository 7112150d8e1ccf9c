#pragma once
#include <functional>
#include <string>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"

namespace tov {

// The social features on a local stand-in of the social network: logging
// in (answered as the scene or a test says), inviting friends and sharing
// the download link, which goes to the clipboard with a short notice.
class FacebookManager : public Component {
 public:
  static inline Ref<FacebookManager> Instance;
  static inline const std::string kTitle = "Tovarin";
  static inline const std::string kShareText = "OMG This game is real now! Download now: ";
  static inline const std::string kInviteText = "This game is real!!";

  bool loginAccepted = true;  // what the stand-in's login dialog answers
  bool isLoggedIn = false;
  bool activated = false;  // the app was reported active to the network
  int invitationsSent = 0;

  void Awake() override;
  void OnDestroy() override;

  void Login();
  void Login(std::function<void(bool)> callback);
  void AuthCallback(bool loggedIn);
  void FacebookGameRequest();
  void ShareLink();
  void AppRequestCallbaack(const std::string& error);
  void ShareCallback(const std::string& error);

  static void Reflect(TypeBuilder<FacebookManager>& t) {
    t.Field("loginAccepted", &FacebookManager::loginAccepted)
        .Method("Login", static_cast<void (FacebookManager::*)()>(&FacebookManager::Login))
        .Method("FacebookGameRequest", &FacebookManager::FacebookGameRequest)
        .Method("ShareLink", &FacebookManager::ShareLink);
  }
};

}  // namespace tov
