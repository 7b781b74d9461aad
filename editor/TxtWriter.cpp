// The fixed layout every script-language document is written in: keys of one object
// aligned, short objects on one line, lists on one line or wrapped into columns,
// comments before their items and behind values and closing braces.
#include <algorithm>
#include <string>

#include "TxtComponent.h"
#include "vcl/SysUtils.h"

namespace {

std::string Blanks(int n) { return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string(); }

// The text cut to at most n characters and filled with blanks to exactly n.
std::string PadCut(const std::string& text, int n) {
  if (n <= 0) return std::string();
  std::string s = text.substr(0, static_cast<size_t>(n));
  s.append(static_cast<size_t>(n) - s.size(), ' ');
  return s;
}

// The prefix (which may carry an opening brace) in front of an item at column col. With an
// indentation of 0 the brace does not fit in front of the column; it is kept rather than cut.
std::string Lead(const std::string& prefix, int col) {
  if (static_cast<int>(prefix.size()) > col && prefix.find('{') != std::string::npos) return prefix + " ";
  return PadCut(prefix, col);
}

const char kAnonymousKey[] = "<anonymous>";

// A key or list value holding a blank, a comment mark, a brace or '=', or none at all, reads
// back only in quotes.
std::string Quoted(const std::string& s) {
  if (s.empty() || s.find_first_of(" \t#{}=") != std::string::npos) return "\"" + s + "\"";
  return s;
}

// Lists and objects keyed "<anonymous>" inside an object are written without a key, as the
// bare block they were read from. The top level holds no bare block and a value is never
// one, so there the key is written as it stands.
bool WrittenBare(const TTxtObject* parent, bool root, int i) {
  const TTxtItem* item = parent->GetItem(i);
  if (root || !item) return false;
  if (item->GetType() == 2) return static_cast<const TTxtObject*>(item)->GetBool();
  return item->GetType() == 1 && parent->GetItemKey(i) == kAnonymousKey;
}

// The widest key written in front of an '=', for aligning them.
int KeyWidth(const TTxtObject* obj, bool root) {
  int widest = 0;
  for (int i = 0; i < obj->GetInt(0); ++i)
    if (!WrittenBare(obj, root, i)) widest = std::max(widest, static_cast<int>(Quoted(obj->GetItemKey(i)).size()));
  return widest;
}

// The key or list value padded to width; it is never cut.
std::string KeyField(const std::string& key, int width) {
  const std::string text = Quoted(key);
  return static_cast<int>(text.size()) >= width ? text : PadCut(text, width);
}

bool HasComments(const TTxtItem* item) { return item->GetBool(1) || !item->LineComment.empty(); }

int ValueLengthSum(const TTxtList* list) {
  int sum = 0;
  for (int i = 0; i < list->Values->Count(); ++i) sum += static_cast<int>((*list->Values)[i].size());
  return sum;
}

}  // namespace

// Besides the quoting of the value itself, an empty value and one holding '=' are quoted,
// since neither would read back as one value.
std::string WrittenTxtValue(const TTxtValue* v) {
  std::string s = v->GetString(1);
  if (s.empty() || (!v->WasQuoted && v->Value.find('=') != std::string::npos)) s = "\"" + v->Value + "\"";
  return s;
}

std::string WrittenTxtListValue(const std::string& value) { return Quoted(value); }

int WriteTxtObject(const TTxtObject* obj, int level, vcl::TStrings* lines, int indent, int width,
                   const std::string& header, const std::string& alignedHeader) {
  if (!obj || !lines) return 0;
  const int col = level * indent;
  const bool root = level == 0 && header.empty();
  const int keyWidth = KeyWidth(obj, root);
  const int count = obj->GetInt(0);
  const bool anonymous = obj->GetBool();

  // One-line form. A bare block written at indentation 0 after its parent's first item has
  // an empty header; it is still a block and keeps its braces.
  if (!root) {
    bool allValues = true;
    for (int i = 0; i < count && allValues; ++i) allValues = obj->GetItemValue(i) != nullptr;
    if (allValues) {
      std::string line = anonymous ? "{" : " {";
      bool fits = true;
      for (int i = 0; i < count; ++i) {
        const TTxtValue* v = obj->GetItemValue(i);
        if (HasComments(v)) {
          fits = false;
          break;
        }
        line += " " + Quoted(obj->GetItemKey(i)) + " = " + WrittenTxtValue(v);
      }
      if (fits) {
        line += " }";
        if (!obj->LineComment.empty()) line += " # " + obj->LineComment;
        const std::string& lead = alignedHeader.empty() ? header : alignedHeader;
        if (static_cast<int>(lead.size() + line.size()) <= width) {
          lines->Add(lead + line);
          return static_cast<int>(lead.size()) + (anonymous ? 0 : 1);
        }
      }
    }
  }

  // Long form.
  std::string prefix;
  if (!root) {
    if (!header.empty()) lines->Add(header);
    prefix = Blanks(col - indent) + (indent > 0 ? PadCut("{", indent) : std::string("{"));
  }
  int braceCol = static_cast<int>(prefix.size());
  for (int i = 0; i < count; ++i) {
    const TTxtItem* item = obj->GetItem(i);
    if (!item) continue;
    const std::string key = obj->GetItemKey(i);
    for (int c = 0; c < item->GetInt(1); ++c) {
      lines->Add(Lead(prefix, col) + "# " + item->GetComment(c));
      prefix.clear();
    }
    std::string itemHeader, itemAligned;
    const int type = item->GetType();
    const bool bare = WrittenBare(obj, root, i);
    if (type == 1 && bare) {
      itemHeader = Lead(prefix, col);
    } else if (type == 0 || type == 1) {
      itemHeader = Lead(prefix, col) + KeyField(key, keyWidth) + " =";
    } else {
      if (!bare) {
        itemAligned = Lead(prefix, col) + KeyField(key, keyWidth) + " =";
        itemHeader = Lead(prefix, col) + Quoted(key) + " =";
      } else {
        itemHeader = Lead(prefix, col);
        itemAligned = keyWidth != 0 ? Lead(prefix, col) + Blanks(keyWidth) + "  " : itemHeader;
      }
    }
    prefix.clear();

    if (type == 0) {
      const auto* v = static_cast<const TTxtValue*>(item);
      braceCol = static_cast<int>(itemHeader.size()) + 1;
      std::string line = itemHeader + " " + WrittenTxtValue(v);
      if (!v->LineComment.empty()) line += " # " + v->LineComment;
      lines->Add(line);
    } else if (type == 1) {
      const auto* list = static_cast<const TTxtList*>(item);
      braceCol = static_cast<int>(itemHeader.size()) + 1;
      const int n = list->Values->Count();
      if (n == 0) {
        lines->Add(itemHeader + " { }");
      } else if (n == 1) {
        lines->Add(itemHeader + " { " + Quoted((*list->Values)[0]) + " }");
      } else {
        std::string line = itemHeader + " {";
        if (static_cast<int>(line.size()) + ValueLengthSum(list) + n + 4 <= width) {
          for (int k = 0; k < n; ++k) line += " " + Quoted((*list->Values)[k]);
          lines->Add(line + " }");
        } else {
          const int start = static_cast<int>(line.size());
          const int w = list->GetInt(2);
          for (int k = 0; k < n; ++k) {
            line += " " + KeyField((*list->Values)[k], w);
            if (static_cast<int>(line.size()) >= width - w) {
              lines->Add(line);
              line = Blanks(start);
            }
          }
          if (static_cast<int>(line.size()) > start) lines->Add(line);
          lines->Add(Blanks(start - 1) + "}");
        }
      }
    } else if (type == 2) {
      braceCol = WriteTxtObject(static_cast<const TTxtObject*>(item), level + 1, lines, indent, width, itemHeader,
                                itemAligned);
    }
  }

  if (!root) {
    std::string close = Blanks(col - indent) + "}";
    if (!obj->LineComment.empty()) {
      const int pad = braceCol - static_cast<int>(close.size());
      if (pad > 0) close += Blanks(pad) + "# " + obj->LineComment;
      else close += " # " + obj->LineComment;
    }
    lines->Add(close);
  }
  return braceCol;
}
