#pragma once
// The mod folder and the one lookup of data files under it. A data path names the mod
// folder's copy first ("mod\name"), then the plain path. Every candidate is resolved by
// platform/PathResolver (any case, \ or /, never outside the data folder), and none is
// ever cut: a candidate longer than the room its caller keeps it in is skipped.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The mod folder named on the command line; empty when none.
extern char ModFolder[256];
// ModFolder followed by one backslash, or empty when there is no mod folder.
extern char ModPrefix[256];

// The room for a data path, terminator included, when a caller keeps it in no smaller
// buffer.
inline constexpr size_t kMaxDataPath = 1024;

// The data paths a name stands for, in the order they are tried: the mod folder's copy
// (when there is a mod folder and modFirst) and the name itself. A name that leaves the
// data folder gives none; a candidate that leaves it or does not fit room is left out.
std::vector<std::string> DataPathCandidates(std::string_view name, size_t room = kMaxDataPath,
                                            bool modFirst = true);

// The first candidate that exists, as a data path; nothing when none does.
std::optional<std::string> FindDataPath(std::string_view name, size_t room = kMaxDataPath);

// The host path of the file FindDataPath finds.
std::optional<std::string> ResolveDataFile(std::string_view name, size_t room = kMaxDataPath);

inline bool DataFileExists(std::string_view name, size_t room = kMaxDataPath) {
  return FindDataPath(name, room).has_value();
}

// Opens the first candidate that opens with a stdio mode. Reading modes need an existing
// file; writing modes create it in the mod folder when that has the folders for it, else
// under the plain path. opened (when given) receives the data path opened. Null when no
// candidate opens.
std::FILE* OpenDataFile(std::string_view name, const char* mode, std::string* opened = nullptr,
                        size_t room = kMaxDataPath, bool modFirst = true);

// The mod folder's copy of a data path ("mod\name", or "mod" for an empty one); the path
// itself without a mod folder. For listing a folder of the mod in place of the plain one.
std::string ModDataPath(std::string_view name);

// The byte sum (each byte 0..255, wrapping at 32 bits) of one data file, mod folder first;
// 0 when missing.
int32_t DataFileSum(const char* name);
