#include "platform/PathResolver.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <time.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform {
namespace {

// What a folder was like when it was listed: while it stays so, no entry was added, removed or
// renamed since. Only a folder unchanged for a while before its listing counts (settled): the
// system may stamp a later change with the same coarse time as the one before it. The change
// time catches a modification time put back.
struct FolderStamp {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  timespec changed{};
  bool settled = false;

  static FolderStamp Of(const std::string& dir) {
    FolderStamp stamp;
    struct stat st;
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return stamp;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.modified = st.st_mtim;
    stamp.changed = st.st_ctim;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    constexpr time_t kSettledSeconds = 3;
    stamp.settled = now.tv_sec - st.st_mtim.tv_sec > kSettledSeconds;
    return stamp;
  }
  bool Same(const FolderStamp& o) const {
    return device == o.device && inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
  }
};

struct Listed {
  std::vector<std::string> names;
  FolderStamp stamp;  // taken before the names were read
  // The forget count at which the listing was taken or last found current: an older one is
  // checked against its folder before it answers anything.
  uint64_t current = 0;
};

std::string g_root = ".";
std::mutex g_mutex;
uint64_t g_forgotten = 1;
std::unordered_map<std::string, Listed> g_listings;
// Inside a listing scope: the folders listed since it opened, and folders read whole.
int g_scopeDepth = 0;
// Numbers the outermost scopes; the open one's number, 0 with none open.
uint64_t g_scopeCount = 0;
uint64_t g_openScope = 0;
std::unordered_set<std::string> g_fresh;
std::unordered_map<std::string, std::vector<FolderEntry>> g_folders;
// Folders read whole and settled, kept across scopes and forgetting while they stay the same.
struct KeptFolder {
  std::vector<FolderEntry> entries;
  FolderStamp stamp;
};
std::unordered_map<std::string, KeptFolder> g_keptFolders;
// Inside a listing scope: the host paths found to exist since it opened. Every country of a
// game being read asks for the same folders again.
std::unordered_set<std::string> g_existing;

// With `keepSettled`, listings of settled folders stay, to be checked against their folders
// before they answer again: a folder found unchanged is not listed anew.
void ForgetListings(bool keepSettled = false) {
  ++g_forgotten;
  if (keepSettled) {
    for (auto it = g_listings.begin(); it != g_listings.end();)
      it = it->second.stamp.settled ? std::next(it) : g_listings.erase(it);
  } else {
    g_listings.clear();
    g_keptFolders.clear();
  }
  g_fresh.clear();
  g_folders.clear();
  g_existing.clear();
}

std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!cur.empty() && cur != ".") parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty() && cur != ".") parts.push_back(cur);
  return parts;
}

// Takes a folder's listing into the cache; with `onlyFolders`, only when it opens as a folder.
const std::vector<std::string>* TakeListing(const std::string& dir, bool onlyFolders) {
  std::vector<std::string> names;
  const FolderStamp stamp = FolderStamp::Of(dir);
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(std::move(n));
    }
    closedir(d);
  } else if (onlyFolders) {
    return nullptr;
  }
  std::sort(names.begin(), names.end());
  if (g_scopeDepth > 0) g_fresh.insert(dir);
  Listed& listed = g_listings[dir];
  listed.names = std::move(names);
  listed.stamp = stamp;
  listed.current = g_forgotten;
  return &listed.names;
}

// A kept listing whose settled folder is as it was when listed is the folder as it is now.
bool StillCurrent(const std::string& dir, Listed& listed) {
  if (!listed.stamp.settled || !listed.stamp.Same(FolderStamp::Of(dir))) return false;
  listed.current = g_forgotten;
  if (g_scopeDepth > 0) g_fresh.insert(dir);
  return true;
}

// The cached listing of a folder, taken anew when there is none or it is older than the last
// forgetting and its folder changed. Null when it is not cached and `take` is false.
const std::vector<std::string>* CachedListing(const std::string& dir, bool take, bool onlyFolders) {
  auto it = g_listings.find(dir);
  if (it != g_listings.end() && (it->second.current == g_forgotten || StillCurrent(dir, it->second)))
    return &it->second.names;
  return take ? TakeListing(dir, onlyFolders) : nullptr;
}

const std::vector<std::string>& Listing(const std::string& dir, bool refresh) {
  if (!refresh) return *CachedListing(dir, true, false);
  // Asked to look again: a settled folder found unchanged needs no new listing.
  if (auto it = g_listings.find(dir); it != g_listings.end() && StillCurrent(dir, it->second))
    return it->second.names;
  return *TakeListing(dir, false);
}

bool Exists(const std::string& p) {
  if (g_scopeDepth > 0 && g_existing.count(p)) return true;
  struct stat st;
  if (stat(p.c_str(), &st) != 0) return false;
  if (g_scopeDepth > 0) g_existing.insert(p);
  return true;
}

// Finds the real name of one component in a folder; an exact match wins over others
// that differ only in case.
std::optional<std::string> MatchComponent(const std::string& dir, const std::string& name) {
  for (int pass = 0; pass < 2; ++pass) {
    // A listing taken in the open scope is still the folder as it is.
    if (pass == 1 && g_scopeDepth > 0 && g_fresh.count(dir)) break;
    const auto& names = Listing(dir, pass == 1);
    // Listings are sorted: the exact name is found by halves.
    if (std::binary_search(names.begin(), names.end(), name)) {
      if (Exists(dir + "/" + name)) return name;
      continue;
    }
    for (const auto& n : names)
      if (strcasecmp(n.c_str(), name.c_str()) == 0 && Exists(dir + "/" + n)) return n;
  }
  return std::nullopt;
}

// Each component checked with the system as it is matched.
std::optional<std::string> CheckedWalk(const std::vector<std::string>& parts) {
  std::string cur = g_root;
  for (const auto& part : parts) {
    auto real = MatchComponent(cur, part);
    if (!real) return std::nullopt;
    cur += "/" + *real;
  }
  return cur;
}

// The walk MatchComponent makes when every name it matches still exists: the exact name, else
// the first that differs only in case, from listings already taken or taken now. It asks nothing
// about the names themselves, so the caller checks the result exists before trusting it. Nothing
// when a folder cannot be listed or has no such name; the caller then takes the checked walk.
// `missing` is set when the name is not in a folder whose listing, like those of the folders on
// the way, was taken in the open listing scope: the checked walk would answer nothing too.
std::optional<std::string> ListedWalk(const std::vector<std::string>& parts, bool* missing = nullptr) {
  std::string cur = g_root;
  bool fresh = g_scopeDepth > 0;
  std::vector<std::string> walked;
  for (const auto& part : parts) {
    // Listed only when it opens as a folder: a wrong turn leaves no empty listing behind.
    const std::vector<std::string>* listed = CachedListing(cur, true, true);
    if (!listed) return std::nullopt;
    if (fresh && !g_fresh.count(cur)) walked.push_back(cur);
    const std::vector<std::string>& names = *listed;
    const std::string* real = nullptr;
    if (std::binary_search(names.begin(), names.end(), part)) {
      real = &part;
    } else {
      for (const auto& n : names)
        if (strcasecmp(n.c_str(), part.c_str()) == 0) {
          real = &n;
          break;
        }
    }
    if (!real) {
      // A folder on the way listed before the scope but found unchanged is as good as fresh.
      if (missing && fresh) {
        *missing = true;
        for (const std::string& dir : walked) {
          auto it = g_listings.find(dir);
          if (it == g_listings.end() || !StillCurrent(dir, it->second)) {
            *missing = false;
            break;
          }
        }
      }
      return std::nullopt;
    }
    cur += '/';
    cur += *real;
  }
  return cur;
}

// Forgets what a write can change: the listing of the folder it writes in and, where it makes
// folders, any listing at or below the first one made. Inside a listing scope every listing
// goes, as the scope promises.
void ForgetWritten(const std::string& folder, const std::string& firstMade) {
  if (g_scopeDepth > 0) {
    ForgetListings();
    return;
  }
  g_listings.erase(folder);
  if (firstMade.empty()) return;
  const std::string below = firstMade + "/";
  for (auto it = g_listings.begin(); it != g_listings.end();) {
    if (it->first == firstMade || it->first.compare(0, below.size(), below) == 0)
      it = g_listings.erase(it);
    else
      ++it;
  }
}

}  // namespace

void SetDataRoot(const std::string& root) {
  std::lock_guard lock(g_mutex);
  std::string was = std::move(g_root);
  g_root = root.empty() ? "." : root;
  while (g_root.size() > 1 && g_root.back() == '/') g_root.pop_back();
  ForgetListings(g_root == was);
}

const std::string& GetDataRoot() { return g_root; }

bool IsConfinedPath(std::string_view path) {
  if (path.empty()) return false;
  // The host cuts a path at a zero byte, so what the checks below see is not what opens.
  if (path.find('\0') != std::string_view::npos) return false;
  if (path[0] == '/' || path[0] == '\\') return false;
  if (path.size() >= 2 && path[1] == ':') return false;
  for (const auto& part : SplitComponents(path))
    if (part == "..") return false;
  return true;
}

std::optional<std::string> ResolveExisting(std::string_view path) {
  if (!IsConfinedPath(path)) return std::nullopt;
  std::lock_guard lock(g_mutex);
  const auto parts = SplitComponents(path);
  // When the whole path exists, so does every folder on its way: one question instead of one
  // per component, with the answer the checked walk would give.
  bool missing = false;
  if (auto listed = ListedWalk(parts, &missing); listed && Exists(*listed)) return listed;
  if (missing) return std::nullopt;
  return CheckedWalk(parts);
}

std::optional<std::string> ResolveForOpen(std::string_view path, bool* checked) {
  *checked = true;
  if (!IsConfinedPath(path)) return std::nullopt;
  std::lock_guard lock(g_mutex);
  const auto parts = SplitComponents(path);
  if (auto listed = ListedWalk(parts)) {
    *checked = false;
    return listed;
  }
  return CheckedWalk(parts);
}

std::optional<std::string> ResolveForWrite(std::string_view path) {
  if (!IsConfinedPath(path)) return std::nullopt;
  std::lock_guard lock(g_mutex);
  std::string cur = g_root;
  bool missing = false;
  auto parts = SplitComponents(path);
  if (parts.empty()) return std::nullopt;
  // The deepest folder that exists, where the caller writes or makes the first folder missing.
  std::string written = g_root;
  std::string firstMade;
  for (size_t i = 0; i < parts.size(); ++i) {
    const auto& part = parts[i];
    if (!missing) {
      if (auto real = MatchComponent(cur, part)) {
        cur += "/" + *real;
        if (i + 1 < parts.size()) written = cur;
        continue;
      }
      missing = true;
      written = cur;
      if (i + 1 < parts.size()) firstMade = cur + "/" + part;
    }
    cur += "/" + part;
  }
  // What we create next must be seen by the following lookups; writing a file that is there
  // already changes no listing.
  if (missing || g_scopeDepth > 0) ForgetWritten(written, firstMade);
  return cur;
}

void ClearPathCache() {
  std::lock_guard lock(g_mutex);
  ForgetListings(true);
  // Nothing worked out from the forgotten listings holds any longer.
  if (g_scopeDepth > 0) g_openScope = ++g_scopeCount;
}

ListingScope::ListingScope() {
  std::lock_guard lock(g_mutex);
  if (g_scopeDepth++ == 0) g_openScope = ++g_scopeCount;
}

ListingScope::~ListingScope() {
  std::lock_guard lock(g_mutex);
  if (--g_scopeDepth == 0) {
    g_openScope = 0;
    g_fresh.clear();
    g_folders.clear();
    g_existing.clear();
  }
}

uint64_t OpenListingScope() {
  std::lock_guard lock(g_mutex);
  return g_openScope;
}

std::vector<FolderEntry> ReadFolder(const std::string& hostDir) {
  const FolderStamp stamp = FolderStamp::Of(hostDir);
  {
    std::lock_guard lock(g_mutex);
    if (g_scopeDepth > 0)
      if (auto it = g_folders.find(hostDir); it != g_folders.end()) return it->second;
    if (auto it = g_keptFolders.find(hostDir); it != g_keptFolders.end()) {
      if (stamp.settled && it->second.stamp.Same(stamp)) {
        if (g_scopeDepth > 0) g_folders[hostDir] = it->second.entries;
        return it->second.entries;
      }
      g_keptFolders.erase(it);
    }
  }
  // Kept only where every entry's kind came from the folder itself: a link's target may change
  // kind without its folder changing.
  bool typedByFolder = true;
  std::vector<FolderEntry> entries;
  if (DIR* d = opendir(hostDir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n == "." || n == "..") continue;
      FolderEntry entry{std::move(n)};
      // The entry's own type where the folder gives it; links and unknown types are followed.
      if (e->d_type == DT_DIR || e->d_type == DT_REG) {
        entry.directory = e->d_type == DT_DIR;
        entry.regular = e->d_type == DT_REG;
      } else {
        typedByFolder = false;
        if (struct stat st; stat((hostDir + "/" + entry.name).c_str(), &st) == 0) {
          entry.directory = S_ISDIR(st.st_mode);
          entry.regular = S_ISREG(st.st_mode);
        }
      }
      entries.push_back(std::move(entry));
    }
    closedir(d);
  }
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  std::lock_guard lock(g_mutex);
  if (g_scopeDepth > 0) g_folders[hostDir] = entries;
  if (typedByFolder && stamp.settled) g_keptFolders[hostDir] = KeptFolder{entries, stamp};
  return entries;
}

}  // namespace platform
