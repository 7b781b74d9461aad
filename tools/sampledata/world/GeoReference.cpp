/*
 * Reads the geography reference, a semicolon-separated text file, into the tables the world is
 * built from. LoadGeoReference splits a line into fields, and the first field chooses the table
 * that the rest is parsed into. Slot 0 of the continent, climate, region and area tables holds
 * "-", so real entries count from 1. Bad input throws a runtime_error, so a caller never gets a
 * half-read reference.
 */
#include "WorldModel.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sampleworld {
namespace {

// Keeps empty fields, so positions stay fixed: "a;;b" gives three fields. An empty string gives
// one empty field, so the result always has an element 0.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else if (c != '\r') {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

double ToDouble(const std::string& s, int line) {
  try {
    size_t used = 0;
    double v = std::stod(s, &used);
    return v;
  } catch (const std::exception&) {
    throw std::runtime_error("geography: bad number '" + s + "' on line " + std::to_string(line));
  }
}

int ToInt(const std::string& s, int line) { return static_cast<int>(ToDouble(s, line)); }

// Points are written "lat lon|lat lon". The empty case returns early because Split would give one
// empty part, which fails to parse and would throw.
std::vector<GeoPoint> ToPoints(const std::string& s, int line) {
  std::vector<GeoPoint> pts;
  if (s.empty()) return pts;
  for (const std::string& part : Split(s, '|')) {
    std::istringstream in(part);
    GeoPoint p;
    if (!(in >> p.lat >> p.lon)) throw std::runtime_error("geography: bad point on line " + std::to_string(line));
    pts.push_back(p);
  }
  return pts;
}

// Lines may come in any index order. Index 5 on a table of size 1 grows it to 6 and leaves 1 to 4
// with empty names, which the checks at the end of loading reject unless later lines fill them. A
// repeated index replaces the earlier entry.
void Place(std::vector<GeoEntry>& table, GeoEntry e, int line) {
  if (e.index < 1 || e.index > 10000) throw std::runtime_error("geography: bad index on line " + std::to_string(line));
  if (table.size() <= static_cast<size_t>(e.index)) table.resize(e.index + 1);
  table[e.index] = std::move(e);
}

// The fields a region and an area line begin with: index, name, latitude, longitude, parent.
GeoEntry ReadEntry(const std::vector<std::string>& f, int line) {
  GeoEntry e;
  e.index = ToInt(f[1], line);
  e.name = f[2];
  e.lat = ToDouble(f[3], line);
  e.lon = ToDouble(f[4], line);
  e.parent = ToInt(f[5], line);
  return e;
}

}  // namespace

std::string DefaultGeoReferencePath() { return SAMPLEWORLD_SOURCE_DIR "/geography.csv"; }

GeoReference LoadGeoReference(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("geography: cannot open " + path);
  GeoReference ref;
  ref.continents.push_back("-");
  ref.climates.push_back("-");
  ref.regions.resize(1);
  ref.areas.resize(1);
  ref.regions[0].name = "-";
  ref.areas[0].name = "-";
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    // Counted before blank and comment lines are skipped, so the number in an error message
    // matches the file.
    ++line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.empty() || text[0] == '#') continue;
    std::vector<std::string> f = Split(text, ';');
    const std::string& kind = f[0];
    // The count includes the kind field: need(6) guarantees f[1] to f[5].
    auto need = [&](size_t n) {
      if (f.size() < n) throw std::runtime_error("geography: short line " + std::to_string(line));
    };
    if (kind == "continent" || kind == "climate") {
      need(3);
      auto& table = kind == "continent" ? ref.continents : ref.climates;
      size_t idx = static_cast<size_t>(ToInt(f[1], line));
      // These two tables are only appended to, so indexes must run 1, 2, 3 without gaps or
      // repeats.
      if (idx != table.size()) throw std::runtime_error("geography: out of order on line " + std::to_string(line));
      table.push_back(f[2]);
    } else if (kind == "region") {
      need(6);
      GeoEntry e = ReadEntry(f, line);
      Place(ref.regions, e, line);
    } else if (kind == "area") {
      need(7);
      GeoEntry e = ReadEntry(f, line);
      // Searches only the climates read so far, so climate lines must precede the areas that name
      // them. Starting at 1 keeps "-" from matching, and 0 is left to mean not found.
      for (size_t c = 1; c < ref.climates.size(); ++c)
        if (ref.climates[c] == f[6]) e.climate = static_cast<int>(c);
      if (e.climate == 0) throw std::runtime_error("geography: unknown climate on line " + std::to_string(line));
      // The area's own position is always the first anchor; points from the optional eighth field
      // follow it.
      e.anchors.push_back({e.lat, e.lon});
      if (f.size() > 7) {
        auto more = ToPoints(f[7], line);
        e.anchors.insert(e.anchors.end(), more.begin(), more.end());
      }
      Place(ref.areas, e, line);
    } else if (kind == "carve") {
      need(3);
      ref.carves.push_back({f[1], ToPoints(f[2], line)});
    } else if (kind == "strait") {
      need(5);
      StraitDef s;
      s.id = ToInt(f[1], line);
      s.area = ToInt(f[2], line);
      s.radiusKm = ToDouble(f[3], line);
      s.line = ToPoints(f[4], line);
      ref.straits.push_back(s);
    } else if (kind == "place") {
      need(4);
      PlaceDef p;
      p.id = ToInt(f[1], line);
      p.at = {ToDouble(f[2], line), ToDouble(f[3], line)};
      if (f.size() > 4) p.what = f[4];
      ref.places.push_back(p);
    } else if (kind == "crossing") {
      need(7);
      CrossingDef c;
      c.type = f[1];
      c.a = {ToDouble(f[2], line), ToDouble(f[3], line)};
      c.b = {ToDouble(f[4], line), ToDouble(f[5], line)};
      c.through = ToInt(f[6], line);
      ref.crossings.push_back(c);
    } else {
      throw std::runtime_error("geography: unknown line kind '" + kind + "' on line " + std::to_string(line));
    }
  }
  for (size_t i = 1; i < ref.areas.size(); ++i)
    if (ref.areas[i].name.empty()) throw std::runtime_error("geography: area " + std::to_string(i) + " missing");
  for (size_t i = 1; i < ref.regions.size(); ++i)
    if (ref.regions[i].name.empty()) throw std::runtime_error("geography: region " + std::to_string(i) + " missing");
  return ref;
}

}  // namespace sampleworld
