// The editor's script-document reader on arbitrary text: a document it reads whole is
// saved, read back as the same document and saved again byte for byte the same.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzSupport.h"
#include "TxtComponent.h"

namespace {

// Declared ahead because the two functions call each other: an object holds items, and an item can
// itself be an object.
void Same(const TTxtItem* a, const TTxtItem* b);

void SameObject(const TTxtObject* a, const TTxtObject* b) {
  if (a->GetInt(0) != b->GetInt(0)) std::abort();
  // Entries are matched by position, so the same keys in another order count as a difference.
  for (int i = 0; i < a->GetInt(0); ++i) {
    if (a->GetItemKey(i) != b->GetItemKey(i) || a->GetItemType(i) != b->GetItemType(i)) std::abort();
    if (a->GetItem(i)) Same(a->GetItem(i), b->GetItem(i));
  }
}

void Same(const TTxtItem* a, const TTxtItem* b) {
  if (!b || a->GetType() != b->GetType() || a->LineComment != b->LineComment) std::abort();
  // The qualified call asks the base class for the number of comments, whatever GetInt a derived
  // class has of its own.
  if (a->TTxtItem::GetInt(1) != b->TTxtItem::GetInt(1)) std::abort();
  for (int c = 0; c < a->TTxtItem::GetInt(1); ++c)
    if (a->GetComment(c) != b->GetComment(c)) std::abort();
  // Both items are known to have the same type by now, which is what makes the casts of b below
  // valid.
  switch (a->GetType()) {
    case 0: {
      auto* va = static_cast<const TTxtValue*>(a);
      auto* vb = static_cast<const TTxtValue*>(b);
      // The quoting is part of the document: a bare 5 and a quoted "5" hold the same Value but
      // still abort here.
      if (va->Value != vb->Value || va->WasQuoted != vb->WasQuoted) std::abort();
      break;
    }
    case 1: {
      auto* la = static_cast<const TTxtList*>(a);
      auto* lb = static_cast<const TTxtList*>(b);
      if (la->GetInt(0) != lb->GetInt(0)) std::abort();
      for (int i = 0; i < la->GetInt(0); ++i)
        if (la->GetString(i) != lb->GetString(i)) std::abort();
      break;
    }
    case 2:
      SameObject(static_cast<const TTxtObject*>(a), static_cast<const TTxtObject*>(b));
      break;
  }
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// The source is never compared with first.txt, so the first save may lay the text out differently;
// from then on the bytes must stay the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string source = fuzzsupport::WriteInput("doc.txt", data, size);
  const std::string first = fuzzsupport::WorkFolder() + "/first.txt";
  const std::string second = fuzzsupport::WorkFolder() + "/second.txt";
  TTxtComponent original(nullptr);
  try {
    original.Load(source);
  } catch (...) {
    return 0;  // refused: nothing to save
  }
  original.SaveAs(first);
  TTxtComponent reread(nullptr);
  try {
    reread.Load(first);
  } catch (...) {
    std::abort();  // what the editor wrote it cannot read
  }
  // Comparing the trees catches what the byte check cannot: a comment dropped by the first save
  // would be missing from both files, which would still match.
  SameObject(original.GetRoot(), reread.GetRoot());
  reread.SaveAs(second);
  if (Slurp(first) != Slurp(second)) std::abort();
  return 0;
}
