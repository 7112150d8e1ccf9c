// The tovarin program's developer commands, run as a user would run them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "tests/app/tovarin_run.h"

namespace {

using tov::cli::Lines;
using tov::cli::Output;
using tov::cli::Quote;
using tov::cli::ReadAll;
using tov::cli::Scratch;
using tov::cli::Tovarin;

// Runs each argument string and checks the exit code, a single line on stderr and how that line
// begins. Because only the beginning is compared, the rest of a message may change freely.
TEST(Cli, BadArgumentsGiveOneLineAndExitCodeTwo) {
  const std::pair<const char*, const char*> cases[] = {
      {"sim", "tovarin sim: missing --level"},
      {"sim --level Mode4/2", "tovarin sim: unknown level family 'Mode4'"},
      {"sim --level Mode0/276", "tovarin sim: level number '276'"},
      {"sim --level Mode0/1 --bot wizard", "tovarin sim: unknown bot 'wizard'"},
      {"sim --level Mode0/1 --seed x", "tovarin sim: option --seed expects an integer"},
      {"sim --level Mode0/1 --timeout 0", "tovarin sim: --timeout must be"},
      {"sim --level Mode0/1 --steer 3", "tovarin sim: steer entry '3'"},
      {"sim --level Mode0/1 --steer 1:20 --bot greedy",
       "tovarin sim: --steer plays the drags itself"},
      {"sim --level Mode0/1 --fast", "tovarin sim: unknown option --fast"},
      {"sim --level Mode0/1 --events /no/such/dir/e.txt",
       "tovarin sim: cannot write the events file"},
      {"autoplay", "tovarin autoplay: missing --levels"},
      {"autoplay --levels Mode0:3-1", "tovarin autoplay: level range '3-1'"},
      {"levels", "tovarin levels: missing action"},
      {"levels verify", "tovarin levels: unknown action 'verify'"},
  };
  for (auto [args, message] : cases) {
    const Output o = Tovarin(args);
    EXPECT_EQ(o.code, 2) << args;
    EXPECT_EQ(Lines(o.err), 1) << args << ": " << o.err;
    // With position 0, rfind can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(o.err.rfind(message, 0), 0u) << args << ": " << o.err;
    EXPECT_TRUE(o.out.empty()) << args;
  }
}

TEST(Cli, HelpListsEveryFlag) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"sim --help",
       {"--level", "--level-file", "--bot", "--steer", "--seed", "--store", "--events",
        "--timeout"}},
      {"autoplay --help", {"--levels", "--bot", "--seed", "--store", "--events", "--timeout"}},
      {"levels --help", {"check", "--complete", "--content"}},
  };
  // Flags are looked up as plain substrings, so the layout and descriptions in the help can change
  // without breaking this test.
  for (auto& [args, flags] : cases) {
    const Output o = Tovarin(args);
    EXPECT_EQ(o.code, 0) << args;
    for (const std::string& f : flags)
      EXPECT_NE(o.out.find(f), std::string::npos) << args << " lacks " << f;
  }
  const Output top = Tovarin("--help");
  for (const char* c : {"sim", "autoplay", "levels"})
    EXPECT_NE(top.out.find(c), std::string::npos) << c;
}

// Plays one level with a fixed seed, then reads stdout as a single JSON object and the events file
// as one object per line.
TEST(Cli, SimPrintsOneResultObjectAndWritesEvents) {
  const auto events = Scratch() / "events.jsonl";
  const Output o = Tovarin("sim --level Mode0/2 --seed 3 --events '" + events.string() + "'");
  // Stops here on a failed run, since parsing output that is not JSON would throw and hide the
  // message on stderr.
  ASSERT_EQ(o.code, 0) << o.err;
  ASSERT_EQ(Lines(o.out), 1);
  const auto r = nlohmann::json::parse(o.out);
  for (const char* key :
       {"mode", "level", "result", "members_at_win", "tower_rows", "coins", "sim_seconds"})
    EXPECT_TRUE(r.contains(key)) << key;
  EXPECT_EQ(r["mode"], "Mode0");
  EXPECT_EQ(r["level"], 2);
  EXPECT_EQ(r["result"], "won");
  std::ifstream f(events);
  std::string line, last;
  int n = 0;
  while (std::getline(f, line)) {
    const auto e = nlohmann::json::parse(line);
    EXPECT_TRUE(e.contains("t") && e.contains("type")) << line;
    // Overwritten on each line, so after the loop it holds the type of the final event: a won run
    // ends with its coins.
    last = e["type"];
    ++n;
  }
  EXPECT_GT(n, 3);
  EXPECT_EQ(last, "coins_earned");
}

TEST(Cli, AutoplayPrintsALinePerLevelAndASummary) {
  const Output o = Tovarin("autoplay --levels Mode0:1-2,Mode3:1 --bot idle");
  ASSERT_EQ(o.code, 0) << o.err;
  std::istringstream in(o.out);
  std::string line;
  std::vector<nlohmann::json> lines;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  // Mode0:1-2 gives two levels and Mode3:1 one, so three result lines and the summary make four,
  // and index 2 is the Mode3 level.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2]["mode"], "Mode3");
  const auto& s = lines.back();
  EXPECT_EQ(s["summary"], true);
  EXPECT_EQ(s["levels"], 3);
  // How the idle bot fares is left open; only the sum is fixed, because a level ends in exactly
  // one of the three outcomes.
  EXPECT_EQ(s["won"].get<int>() + s["lost"].get<int>() + s["timeout"].get<int>(), 3);
  EXPECT_TRUE(s.contains("wall_seconds"));
}

TEST(Cli, AutoplayFailsWhenTheProgressItWonCouldNotBeSaved) {
  // A folder in place of the store file makes saving impossible while the level itself can still
  // be played.
  const auto folder = Scratch() / "a-folder";
  std::filesystem::create_directories(folder);
  const Output o = Tovarin("autoplay --levels Mode0:1 --store " + Quote(folder));
  EXPECT_EQ(o.code, 1);
  EXPECT_NE(o.err.find("tovarin autoplay: Mode0/1: progress not saved"), std::string::npos)
      << o.err;
  EXPECT_NE(o.out.find("\"summary\":true"), std::string::npos) << "the lines are still printed";
}

TEST(Cli, LevelsCheckNamesFileAndFieldOfABrokenLevel) {
  // The default levels must pass first; otherwise the failure below would not show that the broken
  // field caused it.
  EXPECT_EQ(Tovarin("levels check").code, 0);
  const auto dir = Scratch();
  std::filesystem::create_directories(dir / "Mode1");
  // The level is complete JSON with one misspelled field, hintTyp, so the check gets past parsing
  // and must report the file, the object path and the component's field. The reported path starts
  // at levels/ and not at the scratch folder.
  std::ofstream(dir / "Mode1" / "Level 1.json")
      << R"({"name": "Level", "components": [{"type": "TangloLevelMap", "fields": {"hintTyp": "Text"}}],
            "children": [{"name": "Template", "active": false, "children": [{"name": "Dynamic"}, {"name": "Static"}]}]})";
  const Output o = Tovarin("levels check '" + dir.string() + "'");
  EXPECT_EQ(o.code, 1);
  EXPECT_NE(o.err.find("levels/Mode1/Level 1.json: /Level: TangloLevelMap.hintTyp: unknown field"),
            std::string::npos)
      << o.err;
}

// ---------------------------------------------------------------- prefs

// Every entry below a folder with a hash of its bytes (or its kind): equal
// snapshots mean nothing was created, moved or written.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    // A regular file maps to its full content, so a single changed byte shows. Anything else maps
    // to its type number; what a folder holds appears under its own paths.
    entries[e.path().string()] = e.is_regular_file()
                                     ? ReadAll(e.path())
                                     : std::to_string(static_cast<int>(e.status().type()));
  }
  return entries;
}

// Writes through SQLite directly, to make databases that the program under test did not create;
// opening a path that does not exist creates the file. A failed ASSERT_EQ returns only from this
// helper and does not end the calling test.
void Sql(const std::filesystem::path& db, const std::string& sql) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(h);
}

// Sets up a good store, a file that is no database and a database with a foreign table, then runs
// the two reading commands on each and on a path that does not exist. The snapshots before and
// after must be equal.
TEST(Cli, PrefsListAndGetNeverCreateMoveOrChangeAStore) {
  const auto dir = Scratch();
  const auto good = dir / "good.sqlite3";
  ASSERT_EQ(Tovarin("prefs set Coin 12 --type int --store " + Quote(good)).code, 0);
  std::ofstream(dir / "damaged.sqlite3") << "not a database at all";
  Sql(dir / "foreign.sqlite3", "CREATE TABLE notes(text)");
  // Taken after the setup has written its files, so any difference later comes from the commands
  // below.
  const auto before = Snapshot(dir);

  const Output list = Tovarin("prefs list --store " + Quote(good));
  EXPECT_EQ(list.code, 0) << list.err;
  EXPECT_EQ(list.out, "Coin\tint\t12\n");
  EXPECT_EQ(Tovarin("prefs get Coin --store " + Quote(good)).out, "12\n");
  // Not even the parent folder exists. Listing treats that as an empty store and succeeds, while
  // asking for one key fails because there is nothing to return.
  const Output missing = Tovarin("prefs list --store " + Quote(dir / "new/prefs.sqlite3"));
  EXPECT_EQ(missing.code, 0) << missing.err;
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(Tovarin("prefs get Coin --store " + Quote(dir / "new/prefs.sqlite3")).code, 1);

  const std::pair<const char*, const char*> refused[] = {
      {"damaged.sqlite3", "(file is not a database)"},
      {"foreign.sqlite3", "is a database of another program"}};
  for (auto [name, reason] : refused) {
    for (const char* action : {"list", "get Coin"}) {
      const Output o = Tovarin(std::string("prefs ") + action + " --store " + Quote(dir / name));
      EXPECT_EQ(o.code, 1) << name << " " << action;
      EXPECT_EQ(Lines(o.err), 1) << o.err;
      EXPECT_NE(o.err.find((dir / name).string()), std::string::npos) << o.err;
      EXPECT_NE(o.err.find(reason), std::string::npos) << o.err;
    }
  }
  // Covers the missing path as well: a folder "new" created on the way would be an extra entry.
  EXPECT_EQ(Snapshot(dir), before);
}

// Tries to write to a folder and to another program's database. Each command must exit with 1 and
// leave both as they were, since the snapshots are compared at the end.
TEST(Cli, PrefsSetAndSimFailWhenNothingCouldBeSaved) {
  const auto dir = Scratch();
  std::filesystem::create_directory(dir / "folder");
  Sql(dir / "foreign.sqlite3", "CREATE TABLE notes(text)");
  const auto before = Snapshot(dir);
  for (const char* name : {"folder", "foreign.sqlite3"}) {
    const Output set = Tovarin("prefs set Coin 5 --type int --store " + Quote(dir / name));
    EXPECT_EQ(set.code, 1) << name;
    EXPECT_NE(set.err.find("tovarin prefs: not saved: Store file '" + (dir / name).string()),
              std::string::npos)
        << set.err;
    EXPECT_EQ(Tovarin("prefs delete Coin --store " + Quote(dir / name)).code, 1) << name;
  }
  // The level is played although nothing can be saved, so stdout still carries the result and only
  // stderr and the exit code tell of the failure.
  const Output sim = Tovarin("sim --level Mode0/1 --seed 3 --store " + Quote(dir / "folder"));
  EXPECT_EQ(sim.code, 1) << sim.err;
  EXPECT_NE(sim.err.find("tovarin sim: progress not saved"), std::string::npos) << sim.err;
  EXPECT_EQ(nlohmann::json::parse(sim.out)["level"], 1) << "the result is still printed";
  EXPECT_EQ(Snapshot(dir), before);
  // Memory by choice is no failure.
  EXPECT_EQ(Tovarin("prefs set Coin 5 --store :memory:").code, 0);
}

TEST(Cli, PrefsRefusesAFloatPastTheFloatsRangeNamingTheKey) {
  const auto db = Scratch() / "prefs.sqlite3";
  // The largest float is about 3.4e38, so 1e300 and -1e39 lie outside the range, inf and nan are
  // not finite, and the 3e38 used further down still fits.
  for (const char* value : {"1e300", "-1e39", "inf", "nan"}) {
    SCOPED_TRACE(value);
    const Output o =
        Tovarin(std::string("prefs set Speed ") + value + " --type float --store " + Quote(db));
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.err.find("'Speed'"), std::string::npos) << o.err;
    // The store file must not even be created, so the value has to be refused before the store is
    // opened for writing.
    EXPECT_FALSE(std::filesystem::exists(db)) << "nothing is stored";
  }
  ASSERT_EQ(Tovarin("prefs set Speed 3e38 --type float --store " + Quote(db)).code, 0);
  // Compares only the first two characters, which leaves the spelling of the exponent open (3e38
  // or 3e+38).
  EXPECT_EQ(Tovarin("prefs get Speed --store " + Quote(db)).out.substr(0, 2), "3e");
}

TEST(Cli, PrefsListKeepsNulBytes) {
  const auto db = Scratch() / "prefs.sqlite3";
  // Run first so that the program creates the prefs table which the insert below relies on.
  ASSERT_EQ(Tovarin("prefs set Coin 1 --type int --store " + Quote(db)).code, 0);
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  sqlite3_stmt* insert = nullptr;
  // The middle column is the value's type; 2 is what the listing below shows as "string".
  ASSERT_EQ(sqlite3_prepare_v2(h, "INSERT INTO prefs VALUES(?1, 2, ?2)", -1, &insert, nullptr),
            SQLITE_OK);
  // The explicit length keeps the NUL inside the string; built from the pointer alone, the key
  // would end after "a". The binds pass 3 for the same reason.
  const std::string key("a\0b", 3), value("x\0y", 3);
  // SQLITE_STATIC tells SQLite not to copy the bytes, so key and value must stay alive and
  // unchanged until the statement has run.
  sqlite3_bind_text(insert, 1, key.data(), 3, SQLITE_STATIC);
  sqlite3_bind_text(insert, 2, value.data(), 3, SQLITE_STATIC);
  EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
  // Finalized before the close, because sqlite3_close refuses to close a connection that still has
  // a statement open.
  sqlite3_finalize(insert);
  sqlite3_close(h);
  const Output o = Tovarin("prefs list --store " + Quote(db));
  EXPECT_EQ(o.code, 0) << o.err;
  // Concatenating std::string objects keeps the NUL bytes in the expected text, so output cut at
  // the first NUL would not match.
  EXPECT_EQ(o.out, "Coin\tint\t1\n" + key + "\tstring\t" + value + "\n");
}

}  // namespace
