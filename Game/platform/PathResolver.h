#pragma once
// The one resolver of data-folder paths. Paths are written as the data files write
// them (backslashes, any case); every component is matched without regard to case
// against the real folder, and nothing may leave the data folder.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The folder that relative data paths start from; "." (the working folder) by default.
void SetDataRoot(const std::string& root);
const std::string& GetDataRoot();

// True when the path stays inside the data folder: not absolute, no drive, no "..", no
// zero byte.
bool IsConfinedPath(std::string_view path);

// The host path of an existing file or folder, or nothing when it does not exist or
// is not confined.
std::optional<std::string> ResolveExisting(std::string_view path);

// For a caller that opens the file at once: the path ResolveExisting would give, except that a
// path found through folders already listed is not checked with the system (`checked` false).
// The open checks it: when that open fails, ResolveExisting gives the answer, as if this call
// had not been made.
std::optional<std::string> ResolveForOpen(std::string_view path, bool* checked);

// The host path to create or overwrite a file at: existing folders are matched without
// regard to case, missing components are kept as written. Nothing when not confined.
std::optional<std::string> ResolveForWrite(std::string_view path);

// Forget cached folder listings (after files were created or removed behind our back).
void ClearPathCache();

// While one is open (a game being read), a folder listed once answers every later look-up
// in it, found or not, without listing it again, and a path found to exist is not asked about
// again; the game's own writes still refresh both.
// Outside, a name not found in a cached listing lists its folder again.
class ListingScope {
 public:
  ListingScope();
  ~ListingScope();
  ListingScope(const ListingScope&) = delete;
  ListingScope& operator=(const ListingScope&) = delete;
};

// The number of the open outermost ListingScope, never the same twice in a run; 0 when none
// is open. What was worked out from listings taken under it holds while it stays the same.
uint64_t OpenListingScope();

// The entries of a host folder (names without "." and ".."), with whether each is a
// folder, a plain file or neither; sorted by name. Inside a ListingScope a folder is
// read once.
struct FolderEntry {
  std::string name;
  bool directory = false;
  bool regular = false;
};
std::vector<FolderEntry> ReadFolder(const std::string& hostDir);

}  // namespace platform
