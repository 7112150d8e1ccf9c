// The real network backend against a server of the test's own on the
// loopback address: pings, pages, refused connections. No traffic leaves
// the machine.
#include "platform/net/system_network.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/platform/net/loopback_server.h"

namespace tov::net {
namespace {

using testing::LoopbackServer;

// Waits for the backend's thread; the bound is only there so a broken
// backend fails instead of hanging.
bool Finishes(const NetRequestPtr& r) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!r->done && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return r->done;
}

TEST(SystemNetwork, PingsAndPagesOfALoopbackServer) {
  LoopbackServer server(std::map<std::string, std::string>{{"/page", "<html>hello</html>"}});
  ASSERT_GT(server.port, 0);
  SystemNetwork network;

  NetRequestPtr ping = network.Ping("127.0.0.1:" + std::to_string(server.port));
  ASSERT_TRUE(Finishes(ping));
  EXPECT_TRUE(ping->answered);
  EXPECT_GE(ping->timeMs, 0);

  NetRequestPtr page = network.Get(server.Url("/page"));
  ASSERT_TRUE(Finishes(page));
  EXPECT_TRUE(page->answered);
  EXPECT_EQ(page->body, "<html>hello</html>");
  EXPECT_EQ(page->bytes, 18);

  NetRequestPtr missing = network.Get(server.Url("/missing"));
  ASSERT_TRUE(Finishes(missing));
  EXPECT_FALSE(missing->answered);
  EXPECT_EQ(missing->bytes, 0);
  EXPECT_EQ(network.Running(), 0u);
}

TEST(SystemNetwork, RefusedAndUnsupportedRequestsFinishUnanswered) {
  int closedPort = 0;
  {
    LoopbackServer gone(std::map<std::string, std::string>{});  // a port that was just free and is closed again
    closedPort = gone.port;
  }
  SystemNetwork network;
  const std::string closed = "127.0.0.1:" + std::to_string(closedPort);
  for (NetRequestPtr r :
       {network.Ping(closed), network.Get("http://" + closed + "/x"),
        network.Get("https://" + closed + "/"), network.Get("ftp://127.0.0.1/")}) {
    ASSERT_TRUE(Finishes(r));
    EXPECT_FALSE(r->answered);
    EXPECT_EQ(r->bytes, 0);
  }
}

}  // namespace
}  // namespace tov::net
