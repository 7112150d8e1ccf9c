#pragma once
// An HTTP server of a test's own on the loopback address and a free port,
// serving the pages it is given; stopped when it goes.
#include <httplib.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

namespace tov::testing {

struct LoopbackServer {
  httplib::Server server;
  std::thread thread;
  int port = 0;

  // Path -> body; any other path answers 404.
  explicit LoopbackServer(const std::map<std::string, std::string>& pages) {
    for (const auto& [path, body] : pages)
      server.Get(path, [body = body](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "text/plain");
      });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (port > 0 && !server.is_running())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    server.stop();
    thread.join();
  }
  std::string Host() const { return "127.0.0.1:" + std::to_string(port); }
  std::string Url(const std::string& path) const { return "http://" + Host() + path; }
};

}  // namespace tov::testing
