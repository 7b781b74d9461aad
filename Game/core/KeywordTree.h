#pragma once
// A plain binary search tree from name to text and id, ordered without regard to case;
// it indexes the script keywords by name. The root is itself a node, empty until the
// first insertion.
#include <cstdint>

class KeywordTree {
 public:
  KeywordTree() = default;
  virtual ~KeywordTree();
  KeywordTree(const KeywordTree&) = delete;
  KeywordTree& operator=(const KeywordTree&) = delete;

  void Insert(const char* key, const char* text, uint32_t id);
  // The text of the key, or "UNKNOWN STRING WANTED\n".
  const char* GetText(const char* key) const;
  // The id of the key, or -1.
  int32_t GetId(const char* key) const;

  char* key = nullptr;
  char* text = nullptr;
  KeywordTree* left = nullptr;
  KeywordTree* right = nullptr;
  uint32_t id = 0;

 private:
  const KeywordTree* FindNode(const char* key) const;
};
