/*
 * Hands out the installed network backend, or a scripted one while none is set. A scripted request
 * is answered inside Get unless its key is held; then it waits in a list until Release finishes
 * it.
 */
#include "engine/net/network.h"

namespace tov {
namespace {

INetwork*& Installed() {
  static INetwork* network = nullptr;
  return network;
}

}  // namespace

INetwork& Network::Get() {
  static ScriptedNetwork standIn;
  INetwork* n = Installed();
  return n ? *n : standIn;
}

void Network::Set(INetwork* network) {
  Installed() = network;
}

// `done` is set last because pollers read the other fields once it is true. A key with no script
// leaves `answered` false.
void ScriptedNetwork::Finish(const std::string& key, NetRequest& r) const {
  if (auto p = pings_.find(key); p != pings_.end()) {
    r.answered = true;
    r.timeMs = p->second;
  } else if (auto g = pages_.find(key); g != pages_.end()) {
    r.answered = true;
    r.body = g->second;
    r.bytes = static_cast<long>(g->second.size());
  }
  r.done = true;
}

void ScriptedNetwork::Release(const std::string& hostOrUrl) {
  auto it = held_.find(hostOrUrl);
  if (it == held_.end()) return;
  std::vector<NetRequestPtr> pending = std::move(it->second);
  // Dropping the entry ends the hold, so later requests for this key finish at once.
  held_.erase(it);
  for (NetRequestPtr& r : pending) Finish(hostOrUrl, *r);
}

NetRequestPtr ScriptedNetwork::Ping(const std::string& host) {
  return Get(host);
}

NetRequestPtr ScriptedNetwork::Get(const std::string& url) {
  asked_.push_back(url);
  auto r = std::make_shared<NetRequest>();
  if (auto it = held_.find(url); it != held_.end())
    it->second.push_back(r);
  else
    Finish(url, *r);
  return r;
}

}  // namespace tov
