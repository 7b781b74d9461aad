#include "platform/PathResolver.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform {
namespace {

std::string g_root = ".";
std::mutex g_mutex;
std::unordered_map<std::string, std::vector<std::string>> g_listings;
// Inside a listing scope: the folders listed since it opened, and folders read whole.
int g_scopeDepth = 0;
// Numbers the outermost scopes; the open one's number, 0 with none open.
uint64_t g_scopeCount = 0;
uint64_t g_openScope = 0;
std::unordered_set<std::string> g_fresh;
std::unordered_map<std::string, std::vector<FolderEntry>> g_folders;
// Inside a listing scope: the host paths found to exist since it opened. Every country of a
// game being read asks for the same folders again.
std::unordered_set<std::string> g_existing;

void ForgetListings() {
  g_listings.clear();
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
  return &(g_listings[dir] = std::move(names));
}

const std::vector<std::string>& Listing(const std::string& dir, bool refresh) {
  auto it = g_listings.find(dir);
  if (it != g_listings.end() && !refresh) return it->second;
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
  for (const auto& part : parts) {
    const auto it = g_listings.find(cur);
    // Listed only when it opens as a folder: a wrong turn leaves no empty listing behind.
    const std::vector<std::string>* listed = it != g_listings.end() ? &it->second : TakeListing(cur, true);
    if (!listed) return std::nullopt;
    fresh = fresh && g_fresh.count(cur) != 0;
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
      if (missing) *missing = fresh;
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
  g_root = root.empty() ? "." : root;
  while (g_root.size() > 1 && g_root.back() == '/') g_root.pop_back();
  ForgetListings();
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
  ForgetListings();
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
  {
    std::lock_guard lock(g_mutex);
    if (g_scopeDepth > 0)
      if (auto it = g_folders.find(hostDir); it != g_folders.end()) return it->second;
  }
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
      } else if (struct stat st; stat((hostDir + "/" + entry.name).c_str(), &st) == 0) {
        entry.directory = S_ISDIR(st.st_mode);
        entry.regular = S_ISREG(st.st_mode);
      }
      entries.push_back(std::move(entry));
    }
    closedir(d);
  }
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  std::lock_guard lock(g_mutex);
  if (g_scopeDepth > 0) g_folders[hostDir] = entries;
  return entries;
}

}  // namespace platform
