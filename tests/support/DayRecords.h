#pragma once
// What a machine of a network game holds at each day's end, for the tests that play two
// programs side by side: every record's fingerprint (StateRecordChecksums: provinces, units,
// countries, the global data, the weather, the scripted events' history) goes into a file as
// each day ends, and the records' text of each day beside it. Read back, two machines' days
// show the first day on which they part and, in the first record that differs, the first field
// and what each machine ran for that record on that day.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/Identity.h"
#include "events/CKQEvent.h"
#include "events/EventRouting.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "scenario/StateRecords.h"
#include "shell/GameSession.h"

namespace qortest {

// Beside a machine's records file: the text of every record at the end of its nth day.
inline std::filesystem::path DayTextPath(const std::filesystem::path& records, int day) {
  return records.parent_path() / (records.filename().string() + ".day" + std::to_string(day));
}

// Beside it: every event the machine ran on its nth day, one line each ("hour type receiver
// flags sender payload"), kept as long as the day's text by a recorder that keeps a few days.
inline std::filesystem::path DayEventsPath(const std::filesystem::path& records, int day) {
  return records.parent_path() / (records.filename().string() + ".events" + std::to_string(day));
}

// Records each day's end of the game that has started, up to `maxDays` days, and counts what the
// machine processed meanwhile; installs itself as the processing observer while it lives. A day's
// text takes megabytes: `keptTexts` days' texts are kept at a time (0: all), older ones removed as
// new ones come, unless the other machine's records (`other`, read as they grow) part from these
// on a day: from then on every text is kept, and `parted` names the first such day.
class DayRecorder {
 public:
  DayRecorder(std::filesystem::path file, int maxDays, int keptTexts = 0, std::filesystem::path other = {})
      : file_(std::move(file)), out_(file_, std::ios::binary), maxDays_(maxDays), keptTexts_(keptTexts),
        other_(std::move(other)) {
    self_ = this;
    SetProcessObserver(&Observe);
  }
  ~DayRecorder() {
    SetProcessObserver(nullptr);
    self_ = nullptr;
  }
  DayRecorder(const DayRecorder&) = delete;
  DayRecorder& operator=(const DayRecorder&) = delete;

  int days = 0;
  int parted = 0;       // the first day the other machine's records differ; 0 while none does
  uint64_t events = 0;  // processed since the game started
  bool battle = false, moved = false;

 private:
  static void Observe(const CKQEvent* event) {
    if (!self_ || !event) return;
    const bool started = TheGameSession && TheGameSession->started;
    if (started) {
      ++self_->events;
      // Only a recorder that keeps a few days' texts keeps their events: all of them would take
      // hundreds of megabytes.
      if (self_->keptTexts_ > 0) self_->Trace(*event);
    }
    switch (event->GetType()) {
      case CKQEVT_TIMER_DAY:
        if (started) self_->DayEnds();
        break;
      case CKQEVT_COMBAT_STARTED:
        self_->battle = true;
        break;
      case CKQEVT_UNITMOVE:
        self_->moved = true;
        break;
      default:
        break;
    }
  }
  // What a day's events file holds of one event.
  void Trace(const CKQEvent& event) {
    const EventPayload* p = event.GetPayload();
    if (!p) return;
    char head[96];
    std::snprintf(head, sizeof head, "%02d %u %u.%u %u%u %u ", GetGameDate().hour, event.GetType(), p->receiver.type,
                  p->receiver.id, event.sendFlag, event.localFlag, event.fromPlayer);
    trace_ += head;
    const auto* bytes = reinterpret_cast<const unsigned char*>(p);
    const uint32_t size = std::min<uint32_t>(event.GetPayloadCapacity(), 96);
    static constexpr char kHex[] = "0123456789abcdef";
    for (uint32_t i = 0; i < size; ++i) {
      trace_ += kHex[bytes[i] >> 4];
      trace_ += kHex[bytes[i] & 15];
    }
    trace_ += '\n';
  }
  // The day that ends is the one before the new date.
  void DayEnds() {
    if (days >= maxDays_) return;
    ++days;
    const GameDate d = GetGameDate();
    std::string day = "day " + std::to_string(d.year) + '-' + std::to_string(d.month + 1) + '-' +
                      std::to_string(d.day + 1) + '\n';
    // The day's events, the one that ends it last.
    if (keptTexts_ > 0) std::ofstream(DayEventsPath(file_, days), std::ios::binary) << trace_;
    trace_.clear();
    std::ofstream text(DayTextPath(file_, days), std::ios::binary);
    for (const StateRecord& r : StateRecordChecksums()) {
      day += r.name + '\t' + std::to_string(r.hash) + '\n';
      // A record's text need not end its last line: the next record's mark starts a line of its own.
      text << "@@ " << r.name << '\n' << r.text << '\n';
    }
    out_ << day;
    out_.flush();
    own_.push_back(std::move(day));
    CompareWithOther();
    if (keptTexts_ > 0 && !parted && days > keptTexts_) {
      std::filesystem::remove(DayTextPath(file_, days - keptTexts_));
      std::filesystem::remove(DayEventsPath(file_, days - keptTexts_));
    }
  }
  // The other machine's days read so far, each compared with this machine's of the same number.
  void CompareWithOther() {
    if (other_.empty() || parted) return;
    if (!otherIn_.is_open()) otherIn_.open(other_, std::ios::binary);
    if (!otherIn_.is_open()) return;
    otherIn_.clear();
    for (std::string line; std::getline(otherIn_, line);) {
      if (otherIn_.eof()) {
        // A line still being written: read again next time.
        otherIn_.clear();
        otherIn_.seekg(-static_cast<std::streamoff>(line.size()), std::ios::cur);
        break;
      }
      if (line.rfind("day ", 0) == 0 && !otherDay_.empty()) otherDays_.push_back(std::move(otherDay_)), otherDay_.clear();
      otherDay_ += line + '\n';
    }
    // A day of the other's is whole once the next has begun; the last is whole once as long as ours.
    const auto compare = [this](size_t i, const std::string& theirs) {
      if (i < own_.size() && own_[i] != theirs && !parted) parted = static_cast<int>(i) + 1;
    };
    for (size_t i = compared_; i < otherDays_.size() && i < own_.size(); ++i) compare(i, otherDays_[i]), compared_ = i + 1;
  }

  const std::filesystem::path file_;
  std::ofstream out_;
  const int maxDays_;
  const int keptTexts_;
  const std::filesystem::path other_;
  std::ifstream otherIn_;
  std::vector<std::string> own_, otherDays_;
  std::string otherDay_;
  std::string trace_;  // the events of the day under way
  size_t compared_ = 0;
  static inline DayRecorder* self_ = nullptr;
};

// A machine's days: for each day that ended, its date and its records in order.
struct RecordedDay {
  std::string date;
  std::vector<std::pair<std::string, std::string>> records;  // name, fingerprint
};
inline std::vector<RecordedDay> ReadRecordedDays(const std::filesystem::path& file) {
  std::vector<RecordedDay> days;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("day ", 0) == 0) {
      days.push_back({line.substr(4), {}});
    } else if (const size_t tab = line.find('\t'); tab != std::string::npos && !days.empty()) {
      days.back().records.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
  }
  return days;
}

// The lines of a day's events that concern one record: an event to it, or one whose payload
// holds its id (a unit's "unit 4712.455"); at most `limit`, the count of the rest after them.
inline std::string EventsConcerning(const std::filesystem::path& file, const std::string& record, size_t limit = 40) {
  const size_t space = record.rfind(' ');
  const size_t dot = record.rfind('.');
  if (space == std::string::npos || dot == std::string::npos || dot < space) return {};
  const std::string typeText = record.substr(space + 1, dot - space - 1), idText = record.substr(dot + 1);
  if (typeText.empty() || idText.empty() || typeText.find_first_not_of("0123456789") != std::string::npos ||
      idText.find_first_not_of("0123456789") != std::string::npos || typeText.size() > 5 || idText.size() > 9)
    return {};
  const auto type = static_cast<uint16_t>(std::stoul(typeText));
  const auto id = static_cast<uint32_t>(std::stoul(idText));
  // The id as the payload holds it: two bytes of type, four of number, little-endian.
  char needle[13];
  std::snprintf(needle, sizeof needle, "%02x%02x%02x%02x%02x%02x", type & 0xFF, type >> 8, id & 0xFF, (id >> 8) & 0xFF,
                (id >> 16) & 0xFF, id >> 24);
  const std::string receiver = " " + typeText + "." + idText + " ";
  std::ifstream in(file, std::ios::binary);
  std::string out;
  size_t found = 0;
  for (std::string line; std::getline(in, line);) {
    const size_t payload = line.rfind(' ');
    bool holds = false;
    // Only at a byte's start: an id split across two bytes' digits is no id.
    for (size_t at = line.find(needle, payload); at != std::string::npos && !holds; at = line.find(needle, at + 1))
      holds = (at - payload - 1) % 2 == 0;
    if (line.find(receiver) == std::string::npos && !holds) continue;
    if (++found <= limit) out += "  " + line + "\n";
  }
  if (found > limit) out += "  ... and " + std::to_string(found - limit) + " more\n";
  return out;
}

// A record's text in a day's text file; empty when the file or the record is not there.
inline std::string RecordText(const std::filesystem::path& file, const std::string& name) {
  std::ifstream in(file, std::ios::binary);
  std::string text;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("@@ ", 0) == 0) {
      if (inside) break;
      inside = line.substr(3) == name;
    } else if (inside) {
      text += line + "\n";
    }
  }
  return text;
}

// Where two texts of one record part: the first field whose value differs, named by the blocks
// around it ("relations.GER.value"; an unnamed list's entry by its place, "weather[812]"), with
// the words around it on both sides.
inline std::string FirstDifferingField(const std::string& host, const std::string& client) {
  // The words of a text, a run-time id's number left out as the fingerprints leave it out.
  const auto words = [](const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    for (size_t i = 0; i + 5 < out.size(); ++i)
      if (out[i] == "type" && out[i + 1] == "=" && out[i + 3] == "id" && out[i + 4] == "=" &&
          out[i + 2].find_first_not_of("0123456789") == std::string::npos && out[i + 2].size() < 9 &&
          std::stoul(out[i + 2]) >= kFirstRuntimeIdType)
        out[i + 5] = "runtime";
    return out;
  };
  const std::vector<std::string> a = words(host), b = words(client);
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  if (at == a.size() && at == b.size()) return "the same text";
  // The path of keys down to the difference: "key = {" opens a named block, "{" an unnamed one.
  std::vector<std::pair<std::string, size_t>> path;  // key, the word after its brace
  std::string field;
  for (size_t i = 0; i < at; ++i) {
    if (a[i] == "{") {
      path.emplace_back(i >= 2 && a[i - 1] == "=" ? a[i - 2] : std::string(), i + 1);
      field.clear();
    } else if (a[i] == "}") {
      if (!path.empty()) path.pop_back();
      field.clear();
    } else if (a[i] == "=" && i >= 1) {
      field = a[i - 1];
    }
  }
  std::string name;
  for (const auto& [key, start] : path) name += (name.empty() ? "" : ".") + (key.empty() ? "{}" : key);
  if (!field.empty() && !(at >= 1 && a[at - 1] == "{")) {
    name += (name.empty() ? "" : ".") + field;
  } else if (!path.empty()) {
    name += "[" + std::to_string(at - path.back().second) + "]";
  }
  const auto around = [at](const std::vector<std::string>& w) {
    std::string s;
    for (size_t i = at >= 3 ? at - 3 : 0; i < w.size() && i < at + 4; ++i) s += (s.empty() ? "" : " ") + w[i];
    return s;
  };
  return "field " + (name.empty() ? std::string("(top)") : name) + ": host [" + around(a) + "] client [" +
         around(b) + "]";
}

// The first day two machines part, with the first records that differ and, in the first of
// them, the first field (read from the day texts beside the records files); empty when they
// agree on every day both kept.
inline std::string FirstDifference(const std::vector<RecordedDay>& host, const std::vector<RecordedDay>& client,
                                   const std::filesystem::path& hostRecords,
                                   const std::filesystem::path& clientRecords) {
  for (size_t d = 0; d < host.size() && d < client.size(); ++d) {
    const RecordedDay& a = host[d];
    const RecordedDay& b = client[d];
    if (a.date != b.date)
      return "day " + std::to_string(d + 1) + ": the host ends " + a.date + ", the client " + b.date;
    std::string out;
    int named = 0;
    for (size_t i = 0; i < a.records.size() || i < b.records.size(); ++i) {
      const auto* x = i < a.records.size() ? &a.records[i] : nullptr;
      const auto* y = i < b.records.size() ? &b.records[i] : nullptr;
      if (x && y && *x == *y) continue;
      if (named++ == 0)
        out = "day " + std::to_string(d + 1) + ", the day before " + a.date + ", ends with different records, first ";
      else
        out += ", then ";
      const bool same = x && y && x->first == y->first;
      out += same ? x->first
                  : (x ? x->first : std::string("none")) + " on the host against " +
                        (y ? y->first : std::string("none")) + " on the client";
      if (named == 1 && same) {
        const std::string hostText = RecordText(DayTextPath(hostRecords, static_cast<int>(d) + 1), x->first);
        const std::string clientText = RecordText(DayTextPath(clientRecords, static_cast<int>(d) + 1), x->first);
        out += hostText.empty() && clientText.empty() ? " (its texts are no longer kept)"
                                                      : " (" + FirstDifferingField(hostText, clientText) + ")";
        // What each machine ran for it that day.
        for (const auto& [who, records] : {std::pair{"host", &hostRecords}, std::pair{"client", &clientRecords}}) {
          const std::string lines = EventsConcerning(DayEventsPath(*records, static_cast<int>(d) + 1), x->first);
          if (!lines.empty())
            out += std::string(out.back() == '\n' ? "" : "\n") + "the " + who + "'s events for it that day:\n" + lines;
        }
      }
      if (named == 5) break;
    }
    if (named) return out;
  }
  return {};
}

}  // namespace qortest
