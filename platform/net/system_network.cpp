/*
 * Runs each ping or GET on its own thread and reports through a shared NetRequest. Ping and Get
 * wrap RunPing or RunGet in a job and return at once; the worker fills in the result and sets done
 * last, so callers must see done before reading the other fields. The mutex guards only the job
 * list, and workers do not take it. Finished threads are joined on the next Start or Running call,
 * or in the destructor.
 */
#include "platform/net/system_network.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace tov::net {
namespace {

constexpr int kTimeoutSeconds = 5;

// "host", "host:port" or "[v6]:port".
void SplitHostPort(const std::string& text, std::string& host, std::string& port) {
  port = "53";
  if (!text.empty() && text.front() == '[') {
    // "[::1]:5353" has its bracket at index 4, which gives host "::1" and port "5353". Without a
    // closing bracket the rest is the host and the port stays 53.
    const size_t close = text.find(']');
    host = text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    if (close != std::string::npos && close + 1 < text.size() && text[close + 1] == ':')
      port = text.substr(close + 2);
    return;
  }
  const size_t colon = text.rfind(':');
  // Only a single colon separates a port: "box:8080" splits, while a bare IPv6 address such as
  // "::1" stays whole.
  if (colon != std::string::npos && text.find(':') == colon) {
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
  } else {
    host = text;
  }
}

// Connects without blocking longer than the time-out; true when it opened.
bool ConnectWithin(const addrinfo& ai, int timeoutMs) {
  const int fd = ::socket(ai.ai_family, ai.ai_socktype | SOCK_CLOEXEC, ai.ai_protocol);
  if (fd < 0) return false;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  bool open = ::connect(fd, ai.ai_addr, ai.ai_addrlen) == 0;
  if (!open && errno == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, timeoutMs) == 1) {
      int error = 0;
      socklen_t len = sizeof error;
      // A socket also turns writable when the connection fails, so SO_ERROR decides whether it
      // really opened.
      open = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
    }
  }
  ::close(fd);
  return open;
}

// Every failure returns early and leaves the request as it was created. Only the first address
// found is tried.
void RunPing(const std::string& target, NetRequest& r) {
  std::string host, port;
  SplitHostPort(target, host, port);
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // The clock starts before the name lookup, so timeMs includes it.
  const auto start = std::chrono::steady_clock::now();
  if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || !found) return;
  const bool open = ConnectWithin(*found, kTimeoutSeconds * 1000);
  ::freeaddrinfo(found);
  if (!open) return;
  r.answered = true;
  r.timeMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - start)
                                  .count());
}

void RunGet(const std::string& url, NetRequest& r) {
  const size_t schemeEnd = url.find("://");
  const std::string scheme = schemeEnd == std::string::npos ? "" : url.substr(0, schemeEnd);
  if (scheme != "http" && scheme != "https") return;
  const size_t pathAt = url.find('/', schemeEnd + 3);
  const std::string base = url.substr(0, pathAt);
  const std::string path = pathAt == std::string::npos ? "/" : url.substr(pathAt);
  httplib::Client client(base);
  client.set_connection_timeout(kTimeoutSeconds, 0);
  client.set_read_timeout(kTimeoutSeconds, 0);
  client.set_follow_location(false);
  // Returning false cancels the transfer, so a body that reaches 1,048,576 bytes ends as
  // unanswered.
  const auto result = client.Get(path, [&](const char* data, size_t length) {
    r.body.append(data, length);
    r.bytes += static_cast<long>(length);
    return r.body.size() < (1u << 20);  // a probe or a config file is small
  });
  // Redirects are not followed, so a 301 counts as unanswered. The body is then cleared, since an
  // error page or a partial download may already be in it.
  r.answered = static_cast<bool>(result) && result->status >= 200 && result->status < 300;
  if (!r.answered) {
    r.body.clear();
    r.bytes = 0;
  }
}

}  // namespace

SystemNetwork::~SystemNetwork() {
  // Joining under the lock cannot deadlock, because the workers never take the mutex.
  std::lock_guard lock(mutex_);
  for (Job& j : jobs_)
    if (j.thread.joinable()) j.thread.join();
}

bool SystemNetwork::IsReachable() const {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return true;  // cannot tell: do not claim it is down
  bool up = false;
  // Stops at the first interface that is running and has an IPv4 or IPv6 address.
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK)) continue;
    const bool running = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
    const int family = i->ifa_addr->sa_family;
    up = running && (family == AF_INET || family == AF_INET6);
  }
  ::freeifaddrs(list);
  return up;
}

// The caller must hold the mutex. Setting done is a worker's last step, so the join here waits
// only briefly.
void SystemNetwork::JoinFinished() {
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    if (it->request->done) {
      it->thread.join();
      it = jobs_.erase(it);
    } else {
      ++it;
    }
  }
}

size_t SystemNetwork::Running() {
  std::lock_guard lock(mutex_);
  JoinFinished();
  return jobs_.size();
}

void SystemNetwork::Start(NetRequestPtr request, std::function<void(NetRequest&)> work) {
  std::lock_guard lock(mutex_);
  JoinFinished();
  // The thread holds its own reference to the request, so the caller may drop the returned pointer
  // early.
  std::thread t([request, work = std::move(work)] {
    work(*request);
    request->done = true;  // last: everything above is visible once this is
  });
  jobs_.push_back(Job{std::move(request), std::move(t)});
}

NetRequestPtr SystemNetwork::Ping(const std::string& host) {
  auto r = std::make_shared<NetRequest>();
  Start(r, [host](NetRequest& req) { RunPing(host, req); });
  return r;
}

NetRequestPtr SystemNetwork::Get(const std::string& url) {
  auto r = std::make_shared<NetRequest>();
  Start(r, [url](NetRequest& req) { RunGet(url, req); });
  return r;
}

}  // namespace tov::net
