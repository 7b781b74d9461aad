/*
 * Reads script text into a tree of values, lists and objects and writes that tree back out. Parse
 * takes one line at a time and keeps unfinished input on ParseStack, where an open block is three
 * entries: its key, "=" and "{". A block gets its node only when its first content or its closing
 * brace shows whether it is a list or an object; the node is then stored beside the key on the
 * stack. InitParser must run before Parse and EndParser after it, and the byte offsets gathered on
 * the way let SaveChanges patch the loaded text.
 */
#include "TxtComponent.h"

#include "vcl/FileSystem.h"
#include "vcl/SysUtils.h"

namespace {

int KindOf(const std::string& token) {
  if (token == "=") return '=';
  if (token == "{") return '{';
  if (token == "}") return '}';
  return ' ';
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

TTxtComponent::TTxtComponent(vcl::TComponent* owner) : TTxtComponent(owner, "Root") {}

TTxtComponent::TTxtComponent(vcl::TComponent* owner, const std::string& rootName)
    : TQorComponent(owner), Root(new TTxtObject(rootName, this, nullptr)), ParseStack(new vcl::TStringList) {}

TTxtComponent::~TTxtComponent() {
  Clear();
  delete Root;
  delete PendingComments;
  delete ParseStack;
}

int TTxtComponent::ProcessComment(const std::string&) { return 0; }

int TTxtComponent::ProcessKeyValue(const std::string& key, const std::string& value) {
  if (OnKeyValue) OnKeyValue(this, key, value);
  return 0;
}

int TTxtComponent::ProcessListValue(const std::string& key, const std::string& value) {
  if (OnListValue) OnListValue(this, key, value);
  return 0;
}

void TTxtComponent::Clear() { Root->Clear(); }

int TTxtComponent::GetInt(int i) const {
  switch (i) {
    case 0:
      return Root->GetInt(0);
    case 1:
      return LineWidth;
    case 2:
      return Indent;
    default:
      return 0;
  }
}

void TTxtComponent::SetInt(int i, int n) {
  if (i == 1) LineWidth = n < 80 ? 80 : n;
  else if (i == 2) Indent = n < 0 ? 0 : n;
}

// ---------------------------------------------------------------- reading

int TTxtComponent::Load(const std::string& fileName) {
  Clear();
  OpenBlocksAtEnd = 0;
  Source.clear();
  std::string text;
  try {
    text = vcl::FileSystem().ReadFile(fileName);
  } catch (...) {
    // The old file's content is gone from memory: do not let a save empty it.
    IncompleteFile = FileName;
    throw;
  }
  vcl::TStringList lines;
  lines.SetText(text);
  InitParser(fileName);
  try {
    lineStart_ = 0;
    for (int i = 0; i < lines.Count(); ++i) {
      Parse(lines[i], i + 1);
      // The next line starts after this one's end: CR LF, LF or CR.
      size_t next = static_cast<size_t>(lineStart_) + lines[i].size();
      // For "a=1\r\nb=2" the first line ends at 3 and CR LF adds 2, so the next line starts at 5.
      // A wrong step here would shift the offsets of all later nodes.
      if (next < text.size()) next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
      lineStart_ = static_cast<int64_t>(next);
    }
  } catch (...) {
    EndParser();
    IncompleteFile = FileName;
    throw;
  }
  OpenBlocksAtEnd = ParseStack->Count();
  EndParser();
  IncompleteFile.clear();
  // Set last, so that a load that failed leaves Source empty rather than paired with a partial
  // tree.
  Source = std::move(text);
  return 0;
}

void TTxtComponent::InitParser(const std::string& fileName) {
  FileName = fileName;
  ParseStack->Clear();
  delete PendingComments;
  PendingComments = new vcl::TStringList;
}

void TTxtComponent::EndParser() {
  ParseStack->Clear();
  delete PendingComments;
  PendingComments = nullptr;
}

int TTxtComponent::GetParseTop() const {
  const int n = ParseStack->Count();
  return n < 1 ? 0 : KindOf((*ParseStack)[n - 1]);
}

int TTxtComponent::GetBelowTop() const {
  const int n = ParseStack->Count();
  return n < 2 ? 0 : KindOf((*ParseStack)[n - 2]);
}

std::string TTxtComponent::GetTopStack() const {
  const int n = ParseStack->Count();
  return n < 1 ? std::string() : (*ParseStack)[n - 1];
}

void TTxtComponent::DeleteToken() {
  if (ParseStack->Count() > 0) ParseStack->Delete(ParseStack->Count() - 1);
}

// With 256 open blocks the stack holds 768 entries; the next key and "=" bring it to 770, and the
// "{" of block 257 is refused.
void TTxtComponent::Push(const std::string& token, int line) {
  if (ParseStack->Count() >= 3 * kMaxDepth + 2)
    throw vcl::EListError(vcl::Format("Blocks nested too deeply in %s, line %d", FileName.c_str(), line));
  ParseStack->Add(token);
}

void TTxtComponent::TakePendingComments(TTxtItem* item) {
  if (PendingComments && PendingComments->Count() > 0) {
    item->AssignComments(PendingComments);
    PendingComments->Clear();
  }
}

// A word stays on the stack until the next token tells what it is. In "a = b" the b finds "=" on
// top and becomes a's value; in "{ a b c }" the b turns a and itself into list values, and c waits
// until "}" adds it.
void TTxtComponent::Parse(const std::string& text, int line) {
  bool hadToken = false;
  TTxtValue* lastValue = nullptr;
  TTxtObject* closedBlock = nullptr;
  const size_t n = text.size();
  size_t p = 0;
  // Each token forgets the node before it, so a trailing comment attaches only to what the line's
  // last token finished.
  auto newToken = [&] {
    hadToken = true;
    lastValue = nullptr;
    closedBlock = nullptr;
  };
  const char* file = FileName.c_str();

  for (;;) {
    while (p < n && IsBlank(text[p])) ++p;
    if (p >= n) return;
    const char c = text[p];
    if (c == '#') {
      ++p;
      while (p < n && IsBlank(text[p])) ++p;
      if (p >= n) return;
      const std::string comment = text.substr(p);
      if (hadToken && closedBlock) {
        if (!closedBlock->LineComment.empty()) closedBlock->AddComment(closedBlock->LineComment);
        closedBlock->LineComment = comment;
      } else if (hadToken && lastValue) {
        lastValue->LineComment = comment;
      } else {
        // Also reached after an opening brace: in "a = { # note" the comment waits and goes to a's
        // node once the block's first content creates it.
        PendingComments->Add(comment);
      }
      ProcessComment(comment);
      return;
    }
    newToken();
    tokenStart_ = lineStart_ + static_cast<int64_t>(p);
    if (c == '{') {
      // A block directly inside a block has no key, so a placeholder key and "=" are pushed to
      // keep three entries per block.
      if (GetParseTop() == '{') {
        Push("<anonymous>", line);
        Push("=", line);
      } else if (GetParseTop() != '=') {
        throw vcl::EListError(vcl::Format("Encountered out of context { char in %s, line %d", file, line));
      }
      Push("{", line);
      ++p;
    } else if (c == '}') {
      const int top = GetParseTop();
      const int below = GetBelowTop();
      // A block may close after one waiting word, which is its last list value, or when "{" is on
      // top: directly after opening or after a finished item.
      if (!((top == ' ' && below == '{') || (top == '{' && below == '=')))
        throw vcl::EListError(vcl::Format("Encountered out of context } char in %s, line %d", file, line));
      if (top == ' ') {
        DoAddListValue(GetTopStack(), line, wordStart_, wordEnd_);
        DeleteToken();
      } else {
        closedBlock = DoAddEmptyList(line);
      }
      // The list's closing position must be stored while the block is still on the stack;
      // ListChanges inserts there when the list was read empty.
      const int k = FindParentClosure(ParseStack->Count());
      if (auto* node = k >= 0 ? static_cast<TTxtItem*>(ParseStack->GetObject(k)) : nullptr; node && node->GetType() == 1)
        static_cast<TTxtList*>(node)->SourceClose = tokenStart_;
      DeleteToken();
      DeleteToken();
      DeleteToken();
      ++p;
    } else if (c == '=') {
      if (!(GetParseTop() == ' ' && GetBelowTop() != ' '))
        throw vcl::EListError(vcl::Format("Encountered out of context = char in %s, line %d", file, line));
      Push("=", line);
      ++p;
    } else {
      std::string word;
      bool quoted = false;
      if (c == '"') {
        const size_t close = text.find('"', p + 1);
        if (close == std::string::npos)
          throw vcl::EListError(vcl::Format("Closing \" char missing in %s, line %d", file, line));
        // The word loses its quotes, but tokenStart_ and end still span them, so a later
        // replacement covers the quotes too.
        word = text.substr(p + 1, close - p - 1);
        quoted = true;
        p = close + 1;
      } else {
        const size_t start = p;
        while (p < n && !IsBlank(text[p]) && text[p] != '=' && text[p] != '{' && text[p] != '}' && text[p] != '#') ++p;
        word = text.substr(start, p - start);
      }
      const int top = GetParseTop();
      const int64_t end = lineStart_ + static_cast<int64_t>(p);
      if (top == ' ') {
        DoAddListValue(GetTopStack(), line, wordStart_, wordEnd_);
        DoAddListValue(word, line, tokenStart_, end);
        DeleteToken();
      } else if (top == '=') {
        DeleteToken();
        const std::string key = GetTopStack();
        lastValue = DoAddValue(key, word, quoted, line);
        lastValue->SourceStart = tokenStart_;
        lastValue->SourceEnd = end;
        DeleteToken();
      } else {
        Push(word, line);
        wordStart_ = tokenStart_;
        wordEnd_ = end;
      }
    }
  }
}

// Gives the stack index of the key of the nearest block opened below n, or -1 at root level. With
// a = { b = { on the stack, n = 6 gives 3 (b) and n = 3 gives 0 (a); passing a key's own index
// thus finds the block around it.
int TTxtComponent::FindParentClosure(int n) const {
  if (n > ParseStack->Count()) n = ParseStack->Count();
  for (int i = n - 1; i >= 0; --i) {
    if ((*ParseStack)[i] != "{") continue;
    if (i < 2 || (*ParseStack)[i - 1] != "=") return -1;
    return i - 2;
  }
  return -1;
}

// Returns the object for the innermost open block, creating it and any missing outer ones first.
// As the outer node is made first, it takes the pending comments: a comment above "a = {" stays
// with a, not with a's first value.
TTxtObject* TTxtComponent::GetClosureObject(int n, int line) {
  const int k = FindParentClosure(n);
  if (k < 0) return Root;
  if (vcl::TObject* node = ParseStack->GetObject(k)) {
    auto* item = static_cast<TTxtItem*>(node);
    if (item->GetType() == 2) return static_cast<TTxtObject*>(item);
    throw vcl::EListError(vcl::Format("Expected %s to be a closure in line %d", (*ParseStack)[k].c_str(), line));
  }
  TTxtObject* parent = GetClosureObject(k, line);
  TTxtObject* obj = parent->GetItemObject(parent->AddObject((*ParseStack)[k]));
  // This is the token that caused the node to be made, not the block's key; ObjectChanges only
  // tests it for being negative.
  obj->SourceStart = tokenStart_;
  TakePendingComments(obj);
  ParseStack->PutObject(k, obj);
  return obj;
}

TTxtObject* TTxtComponent::GetClosureObject(int line) { return GetClosureObject(ParseStack->Count(), line); }

TTxtList* TTxtComponent::GetClosureList(int n, int line) {
  const int k = FindParentClosure(n);
  if (k < 0) throw vcl::EListError("Root level cannot accept list items");
  if (vcl::TObject* node = ParseStack->GetObject(k)) {
    auto* item = static_cast<TTxtItem*>(node);
    if (item->GetType() == 1) return static_cast<TTxtList*>(item);
    throw vcl::EListError(vcl::Format("Expected %s to be a closure in line %d", (*ParseStack)[k].c_str(), line));
  }
  TTxtObject* parent = GetClosureObject(k, line);
  TTxtList* list = parent->GetItemList(parent->AddList((*ParseStack)[k]));
  list->SourceStart = tokenStart_;
  TakePendingComments(list);
  ParseStack->PutObject(k, list);
  return list;
}

TTxtValue* TTxtComponent::DoAddValue(const std::string& key, const std::string& value, bool quoted, int line) {
  TTxtObject* obj = GetClosureObject(line);
  TTxtValue* v = obj->GetItemValue(obj->AddValue(key, value, quoted));
  TakePendingComments(v);
  return v;
}

void TTxtComponent::DoAddListValue(const std::string& value, int line, int64_t start, int64_t end) {
  TTxtList* list = GetClosureList(ParseStack->Count(), line);
  // List values have no nodes of their own, so comments found between them have nothing to attach
  // to and are dropped.
  PendingComments->Clear();
  list->AddValue(value, false, false);
  // Only a list read value by value keeps its tokens; one the program changed meanwhile does not.
  if (start >= 0 && list->ValueSources.size() + 1 == static_cast<size_t>(list->Values->Count()))
    list->ValueSources.emplace_back(start, end);
}

// Handles a "}" with no word waiting. A block still without a node was empty and becomes an empty
// list; an object is returned so that a comment after the brace can attach to it, and a list gives
// null.
TTxtObject* TTxtComponent::DoAddEmptyList(int line) {
  const int k = FindParentClosure(ParseStack->Count());
  if (k < 0) return nullptr;
  if (vcl::TObject* node = ParseStack->GetObject(k)) {
    auto* item = static_cast<TTxtItem*>(node);
    return item->GetType() == 2 ? static_cast<TTxtObject*>(item) : nullptr;
  }
  GetClosureList(ParseStack->Count(), line);
  PendingComments->Clear();
  return nullptr;
}

// ---------------------------------------------------------------- saving

void TTxtComponent::WriteLines(vcl::TStrings& lines) const {
  WriteTxtObject(Root, 0, &lines, Indent, LineWidth, std::string(), std::string());
}

void TTxtComponent::RefuseIncomplete() const {
  if (!IncompleteFile.empty() && FileName == IncompleteFile)
    throw vcl::EWriteError(
        vcl::Format("%s was not read completely; it is not saved over the file", FileName.c_str()));
}

int TTxtComponent::Save() {
  if (FileName.empty()) return 0;
  RefuseIncomplete();
  vcl::TStringList lines;
  WriteLines(lines);
  lines.SaveToFile(FileName);
  return 0;
}

int TTxtComponent::Save(vcl::TStream* stream) {
  if (!stream) return 0;
  vcl::TStringList lines;
  WriteLines(lines);
  stream->WriteString(lines.GetText());
  return 0;
}

// The new text is built before WriteFile is called, so a change that cannot be placed raises its
// error with the file untouched. Source stays as loaded, and the nodes' offsets keep fitting it
// for the next call.
int TTxtComponent::SaveChanges() {
  if (FileName.empty()) return 0;
  RefuseIncomplete();
  vcl::FileSystem().WriteFile(FileName, TxtSourceWithChanges(Source, Root));
  return 0;
}

int TTxtComponent::SaveAs(const std::string& fileName) {
  return SaveUnderName(FileName, fileName, [this] { return Save(); });
}
