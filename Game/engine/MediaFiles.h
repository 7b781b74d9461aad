#pragma once
// Reading the sound, music and film files of the data folder (mod folder first).
#include <optional>
#include <string>
#include <vector>

// The host path of a data file that opens for reading; nothing when it does not.
std::optional<std::string> FindMediaFile(const char* path);
// The whole file; false when it does not open or cannot be read.
bool ReadMediaFile(const char* path, std::vector<uint8_t>& bytes);
// The file's lines, CR LF or LF ended; false when it does not open.
bool ReadMediaLines(const char* path, std::vector<std::string>& lines);
