#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/network.h"

namespace tov::net {

// The real network: reachability as the operating system reports it (an
// interface other than loopback is up and has an address), a ping as the
// time to open a TCP connection ("address" or "address:port", port 53 by
// default, as DNS resolvers answer there), and HTTP and HTTPS GETs through
// cpp-httplib (certificates checked). Every request runs on its own thread
// with 5 s time-outs; the game polls the request's done flag. Other schemes
// finish at once unanswered.
class SystemNetwork : public INetwork {
 public:
  SystemNetwork() = default;
  SystemNetwork(const SystemNetwork&) = delete;
  SystemNetwork& operator=(const SystemNetwork&) = delete;
  // Waits for the requests still running (each ends within its time-outs).
  ~SystemNetwork() override;

  bool IsReachable() const override;
  NetRequestPtr Ping(const std::string& host) override;
  NetRequestPtr Get(const std::string& url) override;
  // Requests whose threads have not finished yet.
  size_t Running();

 private:
  struct Job {
    NetRequestPtr request;
    std::thread thread;
  };
  void Start(NetRequestPtr request, std::function<void(NetRequest&)> work);
  void JoinFinished();
  std::mutex mutex_;
  std::vector<Job> jobs_;
};

}  // namespace tov::net
