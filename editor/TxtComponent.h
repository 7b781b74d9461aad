#pragma once
// The document of one script-language file: its root object, the line reader that
// builds the tree (keeping comments with the nodes they belong to) and the writer.
#include <cstdint>
#include <functional>
#include <string>

#include "QorBase.h"
#include "TxtItem.h"
#include "vcl/Classes.h"

using TTxtValueEvent = std::function<void(vcl::TObject* sender, const std::string& key, const std::string& value)>;

class TTxtComponent : public TQorComponent {
 public:
  explicit TTxtComponent(vcl::TComponent* owner);
  TTxtComponent(vcl::TComponent* owner, const std::string& rootName);
  ~TTxtComponent() override;

  virtual int ProcessComment(const std::string& text);
  virtual int ProcessKeyValue(const std::string& key, const std::string& value);
  virtual int ProcessListValue(const std::string& key, const std::string& value);
  virtual void Clear();
  // Raises the reader's errors as EListError; a file that cannot be read raises the
  // file error and leaves the document empty.
  virtual int Load(const std::string& fileName);
  // Writes the document to FileName with CR LF line ends. A document whose last load
  // failed is not written over the file it came from (EWriteError).
  virtual int Save();
  int Save(vcl::TStream* stream);
  int SaveAs(const std::string& fileName);
  // Writes FileName as it was read with only the document's changes since: values given
  // another text and values appended to lists. Every other byte stays; a change that has no
  // place in the text read (a node the program added, a value taken out) raises EWriteError.
  int SaveChanges();
  int Reload() { return Load(FileName); }

  TTxtObject* GetRoot() const { return Root; }
  TTxtItem* GetItem(int i) const { return Root->GetItem(i); }
  std::string GetItemKey(int i) const { return Root->GetItemKey(i); }
  int GetInt(int i) const;
  void SetInt(int i, int n);

  int IndexOfKey(const std::string& key) const { return Root->IndexOfKey(key, 0); }
  TTxtItem* FindKey(const std::string& key) const { return Root->FindKey(key, 0); }
  TTxtValue* FindValueKey(const std::string& key) const { return Root->FindValueKey(key, 0); }
  TTxtList* FindListKey(const std::string& key) const { return Root->FindListKey(key, 0); }
  TTxtObject* FindObjectKey(const std::string& key) const { return Root->FindObjectKey(key, 0); }

  std::string FileName;
  // Keys whose block was still open when the last Load reached the end of its file.
  int OpenBlocksAtEnd = 0;
  TTxtObject* Root;
  int32_t LineWidth = 255;
  int32_t Indent = 2;
  TTxtValueEvent OnKeyValue;
  TTxtValueEvent OnListValue;
  vcl::TStringList* ParseStack;
  vcl::TStringList* PendingComments = nullptr;
  // The text of the last complete load, which the nodes' source offsets point into.
  std::string Source;

  // Open blocks deeper than this are refused, so that reading, writing and freeing the
  // tree stay within the stack.
  static constexpr int kMaxDepth = 256;

 protected:
  void InitParser(const std::string& fileName);
  void Parse(const std::string& text, int line);
  int GetParseTop() const;
  int GetBelowTop() const;
  std::string GetTopStack() const;
  void DeleteToken();
  int FindParentClosure(int n) const;
  TTxtObject* GetClosureObject(int n, int line);
  TTxtObject* GetClosureObject(int line);
  TTxtList* GetClosureList(int n, int line);
  TTxtValue* DoAddValue(const std::string& key, const std::string& value, bool quoted, int line);
  // start and end: the value's token in the file's text, when it was read from one.
  void DoAddListValue(const std::string& value, int line, int64_t start = -1, int64_t end = -1);
  TTxtObject* DoAddEmptyList(int line);

 private:
  void EndParser();
  void WriteLines(vcl::TStrings& lines) const;
  void Push(const std::string& token, int line);
  void TakePendingComments(TTxtItem* item);
  void RefuseIncomplete() const;
  // The file a failed load left incomplete; never written over.
  std::string IncompleteFile;

  // While reading: where the line and the token being read start in the file's text, and
  // the span of the last word pushed, which may turn out to be a list value.
  int64_t lineStart_ = 0;
  int64_t tokenStart_ = -1;
  int64_t wordStart_ = -1, wordEnd_ = -1;
};

// The text read with the document's changes to its values and lists put in place (see
// TTxtComponent::SaveChanges); raises EWriteError for a change it cannot place.
std::string TxtSourceWithChanges(const std::string& source, const TTxtObject* root);
// A value and a list value as the writer writes them.
std::string WrittenTxtValue(const TTxtValue* value);
std::string WrittenTxtListValue(const std::string& value);

// Appends the lines of obj to lines and returns the column its closing brace's comment
// aligns to (see the writer).
int WriteTxtObject(const TTxtObject* obj, int level, vcl::TStrings* lines, int indent, int width,
                   const std::string& header, const std::string& alignedHeader);
