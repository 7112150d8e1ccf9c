/*
 * Answers file system questions about a store path and moves a damaged store out of the way.
 * InspectPath looks without opening anything, so links and special files can be told apart first;
 * MoveAside and SyncFolderOf then act on the path. The calls share no state, and each looks at the
 * file system afresh.
 */
#include "engine/store/store_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace tov {
namespace {

// Expects a mode that is not a link: InspectPath sorts links out first, and whatever matches no
// test here is reported as a block device.
PathKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return PathKind::Regular;
  if (S_ISDIR(mode)) return PathKind::Folder;
  if (S_ISFIFO(mode)) return PathKind::Pipe;
  if (S_ISSOCK(mode)) return PathKind::Socket;
  if (S_ISCHR(mode)) return PathKind::CharDevice;
  return PathKind::BlockDevice;
}

// lstat sees the link itself, so a dangling link also counts as a taken name.
bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &tm);
  return buffer;
}

}  // namespace

PathInfo InspectPath(const std::string& path) {
  PathInfo info;
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    // A missing file is a normal answer. Other errors, such as EACCES, are kept, since something
    // may still be there.
    if (errno != ENOENT) info.error = errno;
    return info;
  }
  if (!S_ISLNK(st.st_mode)) {
    info.kind = KindOfMode(st.st_mode);
    return info;
  }
  info.link = true;
  if (::stat(path.c_str(), &st) != 0) {
    info.kind = PathKind::DanglingLink;
    return info;
  }
  info.kind = KindOfMode(st.st_mode);
  return info;
}

const char* PathKindText(PathKind kind) {
  switch (kind) {
    case PathKind::Missing:
      return "missing";
    case PathKind::Regular:
      return "a regular file";
    case PathKind::Folder:
      return "a folder";
    case PathKind::Pipe:
      return "a named pipe";
    case PathKind::Socket:
      return "a socket";
    case PathKind::CharDevice:
      return "a character device";
    case PathKind::BlockDevice:
      return "a block device";
    case PathKind::DanglingLink:
      return "a link to nothing";
  }
  return "unknown";
}

std::optional<std::string> MoveAside(const std::string& path, std::string& error) {
  std::string base = path + ".corrupt-" + UtcStamp();
  std::string target = base;
  for (int n = 2; Exists(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
  // The main file goes first: if this fails, nothing has been changed.
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  for (const char* suffix : {"-wal", "-journal"}) {
    // The side file takes the new name plus its suffix, which is where SQLite looks for it when
    // the renamed database is opened.
    std::string side = path + suffix;
    if (Exists(side)) std::rename(side.c_str(), (target + suffix).c_str());
  }
  ::unlink((path + "-shm").c_str());
  return target;
}

void SyncFolderOf(const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Best effort: a failure to open the folder is not reported to the caller.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace tov
