/*
 * Checks which URLs may be opened and how the openers act on the verdict. CheckUrl returns no
 * value for a URL it accepts and a readable reason otherwise. RecordingUrlOpener keeps what passes
 * in memory, while DesktopUrlOpener starts a program with the URL as its argument. The desktop
 * tests put small shell scripts in a temporary folder in place of the real program and learn from
 * the files these write whether and how they were started.
 */
#include "engine/core/url_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/log.h"
#include "tests/engine/store/temp_folder.h"

namespace tov {
namespace {

using tov::testing::ReadFile;
using tov::testing::TempFolder;
using tov::testing::WriteFile;

TEST(CheckUrl, AcceptsWebAddresses) {
  // Shell characters such as $( ), backticks, ; and | are accepted in a query, so an opener must
  // never hand the URL to a shell.
  const char* good[] = {
      "https://play.google.com/store/apps/details?id=com.tovarin.game",
      "http://example.com",
      "HTTPS://EXAMPLE.COM/",
      "https://www.facebook.com/tovarin.games#posts",
      "https://example.com:8443/a/b?c=d&e=%20f",
      "http://[::1]:8080/",
      "https://user@example.com/",
      "https://example.com/?q=$(id)&r=`id`;x|y>z",
  };
  for (const char* url : good) EXPECT_EQ(CheckUrl(url), std::nullopt) << url;
}

TEST(CheckUrl, RefusesEverythingElseWithAReason) {
  struct Case {
    // A std::string because one case holds a zero byte. Its explicit length of 21 covers the 20
    // characters of the address and that byte; without it the text would end before the zero.
    std::string url;
    const char* reason;
  };
  const Case cases[] = {
      {"", "is empty"},
      {"ftp://example.com/", "scheme 'ftp'"},
      {"file:///etc/passwd", "scheme 'file'"},
      {"javascript:alert(1)", "scheme 'javascript'"},
      {"market://details?id=com.tovarin.game", "scheme 'market'"},
      {"example.com", "no scheme"},
      {"://example.com", "no scheme"},
      {"-https://example.com", "scheme '-https'"},
      {"https:example.com", "lacks '//'"},
      {"https://", "no host"},
      {"https:///path", "no host"},
      {"https://:443/", "no host"},
      {"https://exa mple.com", "space"},
      {"https://example.com/a b", "space"},
      {"https://example.com/\n--new-window", "control character"},
      {"https://example.com/\t", "control character"},
      {std::string("https://example.com/\0x", 21), "control character"},
      {"https://example.com/\x7f", "control character"},
      {"https://example.com/caf\xc3\xa9", "non-ASCII"},
      {"https://example.com:99999/", "invalid port"},
      {"https://example.com:8a/", "invalid port"},
      {"https://example.com:/", "invalid port"},
      {"https://[::1/", "unclosed '['"},
      {"https://[::1]x/", "after ']'"},
      {"https://exa\\mple.com/", "character '\\'"},
      {"https://" + std::string(kMaxUrlLength, 'a'), "longer than"},
  };
  for (const Case& c : cases) {
    auto reason = CheckUrl(c.url);
    // Has to stop the test here, since the next line dereferences the optional.
    ASSERT_TRUE(reason.has_value()) << c.url;
    EXPECT_NE(reason->find(c.reason), std::string::npos) << c.url << ": " << *reason;
  }
}

TEST(RecordingUrlOpener, RecordsWhatPassesAndLogsWhatDoesNot) {
  Log::ClearMemory();
  RecordingUrlOpener opener;
  EXPECT_TRUE(opener.Open("https://example.com/a"));
  EXPECT_FALSE(opener.Open("file:///etc/passwd"));
  // Simulates an opener that fails on a valid URL. Open then returns false but the URL is still
  // recorded, unlike a refused one, which is only logged.
  opener.SetFailing(true);
  EXPECT_FALSE(opener.Open("https://example.com/b"));
  EXPECT_EQ(opener.Opened(),
            (std::vector<std::string>{"https://example.com/a", "https://example.com/b"}));
  EXPECT_TRUE(Log::Contains("URL 'file:///etc/passwd' not opened: it has the scheme 'file'"));
  opener.Clear();
  EXPECT_TRUE(opener.Opened().empty());
}

// Waits for a file another process writes (the opener does not wait for it).
std::string AwaitFile(const std::string& path) {
  // Polls for about 10 s at most. If the file never appears, the read below still runs and the
  // caller's comparison has to catch it.
  for (int i = 0; i < 1000 && !std::filesystem::exists(path); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return ReadFile(path);
}

TEST(DesktopUrlOpener, PassesTheUrlAsOneArgumentWithoutAShell) {
  TempFolder folder;
  std::string program = folder.File("fake-open");
  std::string out = folder.File("args");
  // The script prints its argument count and then each argument on a line of its own. It writes to
  // a .tmp file and renames it at the end, so AwaitFile cannot see the file half written.
  WriteFile(program, "#!/bin/sh\n{ echo \"$#\"; printf '%s\\n' \"$@\"; } > '" + out +
                         ".tmp' && mv '" + out + ".tmp' '" + out + "'\n");
  // Without the execute permission the script could not be started as a program.
  chmod(program.c_str(), 0755);

  DesktopUrlOpener opener(program);
  // A shell would run the substitutions and cut the command at ; and |. ${IFS} takes the place of
  // a space, which CheckUrl would refuse.
  const std::string url = "https://example.com/?q=$(touch${IFS}pwned)&r=`id`;x|y>z*";
  ASSERT_TRUE(opener.Open(url));
  // The leading 1 is the argument count: the URL arrived whole and unexpanded, with nothing beside
  // it.
  EXPECT_EQ(AwaitFile(out), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(folder.File("pwned")));
}

TEST(DesktopUrlOpener, RefusedUrlNeverStartsTheProgram) {
  TempFolder folder;
  std::string marker = folder.File("started");
  std::string program = folder.File("fake-open");
  WriteFile(program, "#!/bin/sh\ntouch '" + marker + "'\n");
  chmod(program.c_str(), 0755);
  DesktopUrlOpener opener(program);
  EXPECT_FALSE(opener.Open("file:///etc/passwd"));
  // A URL that passes shows the program does run, so the absence above means something.
  ASSERT_TRUE(opener.Open("https://example.com/"));
  // Only the waiting matters here, as the marker is an empty file.
  AwaitFile(marker);
  EXPECT_TRUE(std::filesystem::exists(marker));
}

TEST(DesktopUrlOpener, MissingProgramIsReportedNotFatal) {
  Log::ClearMemory();
  DesktopUrlOpener opener("/nonexistent/xdg-open");
  // Open does not wait for the program to finish, yet a failed start must still reach the caller
  // as false.
  EXPECT_FALSE(opener.Open("https://example.com/"));
  EXPECT_TRUE(Log::Contains("cannot run '/nonexistent/xdg-open'"));
}

}  // namespace
}  // namespace tov
