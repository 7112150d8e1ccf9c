#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tov {

// One ping or web request in flight. The backend fills it, possibly from
// another thread; the game polls `done` once per frame and reads the rest
// only after it turned true.
struct NetRequest {
  std::atomic<bool> done{false};
  bool answered = false;       // a ping got its reply / a web request got a response
  int timeMs = 0;              // a ping's reply time
  std::atomic<long> bytes{0};  // body bytes that arrived so far
  std::string body;            // a web request's body, complete once done
};
using NetRequestPtr = std::shared_ptr<NetRequest>;

// The network as the game may use it: the operating system's view of
// reachability, a ping of a host and a plain GET of a page. Hosts and pages
// always come from settings; nothing here names one.
class INetwork {
 public:
  virtual ~INetwork() = default;
  // False when the operating system reports that no network is reachable.
  virtual bool IsReachable() const = 0;
  // `host` is "address" or "address:port"; how the backend measures the
  // round trip is its own business.
  virtual NetRequestPtr Ping(const std::string& host) = 0;
  virtual NetRequestPtr Get(const std::string& url) = 0;
};

// The backend the game uses. Until one is installed the game runs on an
// offline-safe stand-in: reachable, and every ping and request fails at once,
// so no test or tool ever sends traffic by accident.
class Network {
 public:
  static INetwork& Get();
  // Not owned; nullptr goes back to the stand-in.
  static void Set(INetwork* network);
};

// A network that answers what a test tells it to. Pings and pages not named
// fail at once; a held host or page stays pending until Release.
class ScriptedNetwork : public INetwork {
 public:
  bool reachable = true;

  void AnswerPing(const std::string& host, int timeMs) { pings_[host] = timeMs; }
  void AnswerPage(const std::string& url, std::string body) { pages_[url] = std::move(body); }
  void Hold(const std::string& hostOrUrl) { held_[hostOrUrl]; }
  // Finishes every pending request of `hostOrUrl` with its scripted answer.
  void Release(const std::string& hostOrUrl);

  bool IsReachable() const override { return reachable; }
  NetRequestPtr Ping(const std::string& host) override;
  NetRequestPtr Get(const std::string& url) override;
  // Every host pinged and page asked for, in order.
  const std::vector<std::string>& Asked() const { return asked_; }

 private:
  void Finish(const std::string& key, NetRequest& r) const;
  std::map<std::string, int> pings_;
  std::map<std::string, std::string> pages_;
  std::map<std::string, std::vector<NetRequestPtr>> held_;
  std::vector<std::string> asked_;
};

}  // namespace tov
