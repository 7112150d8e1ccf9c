#pragma once
#include <optional>
#include <string>

namespace tov {

// What sits at a store path, as the file system says before anything opens
// it. Opening is only safe for a regular file: a named pipe can block, a
// device is not ours to write, and a folder or a link that leads nowhere is
// a mistake the player should hear about, not something to clear away.
enum class PathKind {
  Missing,
  Regular,
  Folder,
  Pipe,
  Socket,
  CharDevice,
  BlockDevice,
  DanglingLink
};

struct PathInfo {
  PathKind kind = PathKind::Missing;
  // The path is a symbolic link (kind is then what it leads to). A link is
  // followed for reading and writing, but never renamed: it is the player's.
  bool link = false;
  // errno of a failed look-up that is not "no such file" (kind is Missing).
  int error = 0;
};

PathInfo InspectPath(const std::string& path);
// "a folder", "a named pipe", ... for error lines.
const char* PathKindText(PathKind kind);

// Renames a damaged store file to "<path>.corrupt-<UTC stamp>" (with "-2",
// "-3" ... when that name is taken), together with its "-wal" and
// "-journal" files: a WAL left behind would be replayed into the new file.
// The "-shm" index is removed. Returns the new name, or nullopt with the
// reason in `error`.
std::optional<std::string> MoveAside(const std::string& path, std::string& error);

// Syncs the folder entry of a newly created file.
void SyncFolderOf(const std::string& path);

}  // namespace tov
