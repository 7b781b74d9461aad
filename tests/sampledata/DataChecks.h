#pragma once
// Small readers of our own for the sample data's formats, strict about what the
// game's readers rely on.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sampletest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline std::uint32_t U32(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
inline std::uint16_t U16(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

struct Bmp {
  int width = 0, height = 0, bits = 0;
  std::vector<Rgb> table;          // 8-bit pictures
  std::vector<std::uint8_t> index; // 8-bit pixels, top-down
  std::vector<Rgb> rgb;            // 24-bit pixels, top-down
  Rgb At(int x, int y) const {
    const auto i = static_cast<std::size_t>(y) * width + x;
    return bits == 24 ? rgb[i] : table[index[i]];
  }
};

// Parses a BMP as the game's reader does; an error text when it would refuse it.
inline std::optional<Bmp> ParseBmp(const Bytes& f, std::string& error) {
  Bmp bmp;
  if (f.size() < 54 || f[0] != 'B' || f[1] != 'M') return error = "not a BMP", std::nullopt;
  const std::uint32_t offset = U32(f, 10), header = U32(f, 14);
  bmp.width = static_cast<std::int32_t>(U32(f, 18));
  bmp.height = static_cast<std::int32_t>(U32(f, 22));
  bmp.bits = U16(f, 28);
  if (header != 40) return error = "header size", std::nullopt;
  if (U16(f, 26) != 1) return error = "planes", std::nullopt;
  if (U32(f, 30) != 0) return error = "compressed", std::nullopt;
  if (bmp.width <= 0 || bmp.height <= 0) return error = "size or top-down rows", std::nullopt;
  if (bmp.bits != 8 && bmp.bits != 24) return error = "depth", std::nullopt;
  if (U32(f, 2) != f.size()) return error = "file size field", std::nullopt;
  const std::size_t row = bmp.bits == 24 ? (bmp.width * 3 + 3) & ~3u : (bmp.width + 3) & ~3u;
  if (offset + row * bmp.height != f.size()) return error = "pixel data size", std::nullopt;
  if (bmp.bits == 8) {
    if (offset != 54 + 1024 || U32(f, 46) != 256) return error = "colour table", std::nullopt;
    for (int i = 0; i < 256; ++i) bmp.table.push_back({f[54 + 4 * i + 2], f[54 + 4 * i + 1], f[54 + 4 * i]});
  }
  for (int y = 0; y < bmp.height; ++y) {
    const std::size_t src = offset + (bmp.height - 1 - y) * row;
    for (int x = 0; x < bmp.width; ++x) {
      if (bmp.bits == 24)
        bmp.rgb.push_back({f[src + 3 * x + 2], f[src + 3 * x + 1], f[src + 3 * x]});
      else
        bmp.index.push_back(f[src + x]);
    }
  }
  return bmp;
}

// A RIFF WAVE walked as the game's loader walks it.
struct Wave {
  int channels = 0, rate = 0, bits = 0;
  std::size_t dataBytes = 0;
};

inline std::optional<Wave> ParseWave(const Bytes& f, std::string& error) {
  if (f.size() < 12 || std::string(f.begin(), f.begin() + 4) != "RIFF" ||
      std::string(f.begin() + 8, f.begin() + 12) != "WAVE")
    return error = "not RIFF WAVE", std::nullopt;
  const std::size_t length = U32(f, 4);
  if (length + 8 != f.size()) return error = "RIFF length", std::nullopt;
  Wave w;
  bool fmt = false, data = false;
  std::size_t at = 12;
  while (!(fmt && data)) {
    if (at >= 12 + length - 4 || at + 8 > f.size()) return error = "missing chunk", std::nullopt;
    const std::string tag(f.begin() + at, f.begin() + at + 4);
    const std::size_t size = U32(f, at + 4);
    if (at + 8 + size > f.size()) return error = "chunk overruns the file", std::nullopt;
    if (tag == "fmt ") {
      if (size < 14) return error = "short fmt", std::nullopt;
      if (U16(f, at + 8) != 1) return error = "not PCM", std::nullopt;
      w.channels = U16(f, at + 10);
      w.rate = static_cast<int>(U32(f, at + 12));
      w.bits = size >= 16 ? U16(f, at + 22) : 0;
      fmt = true;
    } else if (tag == "data") {
      w.dataBytes = size;
      data = true;
    }
    at += 8 + size + (size & 1);
  }
  return w;
}

// Splits a semicolon table the way the game's field reader does: fields end at ';'
// or a line feed; a carriage return before the line feed stays in the field.
inline std::vector<std::vector<std::string>> SplitTable(const std::string& text) {
  std::vector<std::vector<std::string>> lines(1);
  std::string field;
  for (char c : text) {
    if (c == ';') {
      lines.back().push_back(field);
      field.clear();
    } else if (c == '\n') {
      lines.back().push_back(field);
      field.clear();
      lines.emplace_back();
    } else {
      field += c;
    }
  }
  if (!field.empty()) lines.back().push_back(field);
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

// Key and first language column of the sample folder's config\text.csv (the folder given).
inline std::map<std::string, std::string> LanguageTexts(const std::filesystem::path& folder) {
  std::map<std::string, std::string> texts;
  const Bytes b = ReadAll(folder / "config" / "text.csv");
  for (const auto& fields : SplitTable(std::string(b.begin(), b.end())))
    if (fields.size() > 1) texts.emplace(fields[0], fields[1]);
  return texts;
}

}  // namespace sampletest
