// Saving a document into the text it was read from: only the changed values and the values
// appended to lists are written, every other byte of the file stays as it was.
#include <algorithm>
#include <string>
#include <vector>

#include "TxtComponent.h"
#include "vcl/SysUtils.h"

namespace {

struct Change {
  int64_t start, end;  // the bytes replaced; equal for an insertion
  std::string text;
};

[[noreturn]] void Unplaceable(const std::string& what) {
  throw vcl::EWriteError("The file cannot keep its layout: " + what);
}

// The language has no escapes: a double quote or a line break in a value would not read back.
const std::string& Writable(const std::string& value) {
  if (value.find_first_of("\"\r\n") != std::string::npos) Unplaceable("a value cannot hold \" or a line break");
  return value;
}

bool InText(const std::string& source, int64_t start, int64_t end) {
  return start >= 0 && start <= end && end <= static_cast<int64_t>(source.size());
}

// A token's text without the quotes it was read in.
std::string TokenValue(const std::string& source, int64_t start, int64_t end) {
  std::string token = source.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
  if (token.size() >= 2 && token.front() == '"' && token.back() == '"') token = token.substr(1, token.size() - 2);
  return token;
}

bool IsBlankText(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

void ListChanges(const std::string& source, const std::string& key, const TTxtList* list, std::vector<Change>& out) {
  const auto& read = list->ValueSources;
  const int64_t n = list->Values->Count();
  const int64_t kept = static_cast<int64_t>(read.size());
  if (list->SourceStart < 0) Unplaceable("the list " + key + " was not read from it");
  if (n < kept) Unplaceable("values were taken out of the list " + key);
  for (int64_t i = 0; i < kept; ++i) {
    const auto [start, end] = read[static_cast<size_t>(i)];
    if (!InText(source, start, end)) Unplaceable("the list " + key + " does not match it");
    const std::string& value = (*list->Values)[static_cast<int>(i)];
    if (TokenValue(source, start, end) != value) out.push_back({start, end, WrittenTxtListValue(Writable(value))});
  }
  if (n == kept) return;
  std::string text;
  int64_t at;
  if (kept == 0) {
    // Into an empty block, in front of its closing brace.
    at = list->SourceClose;
    if (!InText(source, at, at + 1)) Unplaceable("the list " + key + " has no closing brace");
    if (at == 0 || (source[static_cast<size_t>(at - 1)] != ' ' && source[static_cast<size_t>(at - 1)] != '\t'))
      text = " ";
    for (int64_t i = 0; i < n; ++i) text += WrittenTxtListValue(Writable((*list->Values)[static_cast<int>(i)])) + " ";
  } else {
    // Behind the last value read, each after the blanks that stood before that one (its own
    // line for a list written a value a line).
    std::string gap = " ";
    if (kept >= 2) {
      const int64_t from = read[static_cast<size_t>(kept - 2)].second, to = read[static_cast<size_t>(kept - 1)].first;
      if (InText(source, from, to)) {
        const std::string between = source.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
        if (!between.empty() && IsBlankText(between)) gap = between;
      }
    }
    at = read[static_cast<size_t>(kept - 1)].second;
    for (int64_t i = kept; i < n; ++i) text += gap + WrittenTxtListValue(Writable((*list->Values)[static_cast<int>(i)]));
  }
  out.push_back({at, at, text});
}

void ObjectChanges(const std::string& source, const TTxtObject* obj, std::vector<Change>& out) {
  for (int i = 0; i < obj->GetInt(0); ++i) {
    const TTxtItem* item = obj->GetItem(i);
    if (!item) continue;
    const std::string key = obj->GetItemKey(i);
    switch (item->GetType()) {
      case 0: {
        const auto* v = static_cast<const TTxtValue*>(item);
        if (!InText(source, v->SourceStart, v->SourceEnd)) Unplaceable("the value " + key + " was not read from it");
        if (TokenValue(source, v->SourceStart, v->SourceEnd) != v->Value) {
          Writable(v->Value);
          out.push_back({v->SourceStart, v->SourceEnd, WrittenTxtValue(v)});
        }
        break;
      }
      case 1:
        ListChanges(source, key, static_cast<const TTxtList*>(item), out);
        break;
      case 2:
        if (item->SourceStart < 0) Unplaceable("the block " + key + " was not read from it");
        ObjectChanges(source, static_cast<const TTxtObject*>(item), out);
        break;
    }
  }
}

}  // namespace

std::string TxtSourceWithChanges(const std::string& source, const TTxtObject* root) {
  std::vector<Change> changes;
  if (root) ObjectChanges(source, root, changes);
  std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.start < b.start; });
  std::string out;
  int64_t done = 0;
  for (const Change& c : changes) {
    if (c.start < done) Unplaceable("two changes overlap");
    out.append(source, static_cast<size_t>(done), static_cast<size_t>(c.start - done));
    out += c.text;
    done = c.end;
  }
  out.append(source, static_cast<size_t>(done), std::string::npos);
  return out;
}
