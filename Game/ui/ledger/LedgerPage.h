#pragma once
// A page of the statistics ledger: titled, numbered and placed; the ledger window fills it
// when it is shown, empties it when it is left, draws it and feeds it input.
#include <cstdint>

#include "engine/UIElement.h"

class ScriptBlockNode;
class ScriptReader;

class LedgerPage : public UIElement {
 public:
  // The title is cut to 255 characters.
  explicit LedgerPage(const char* title);
  ~LedgerPage() override;

  int HandleEvent(CKQEvent* /*event*/) override { return kNotHandled; }
  // The page's block of a saved game; none here.
  virtual int32_t Load(ScriptReader& /*reader*/) { return 0; }
  // The page number (index + 1) at the foot of the book.
  int Draw(uint32_t arg) override;
  // Builds the content from the game state; nothing here.
  virtual void FillRows() {}
  // Drops the content; nothing here.
  virtual void Clear() {}
  virtual int32_t GetLeft() { return x - 472; }
  virtual int32_t GetTop() { return y; }
  virtual const char* GetTooltip(int32_t /*px*/, int32_t /*py*/) { return nullptr; }
  virtual const char* GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) { return nullptr; }
  // The page's block for a saved game, owned by the caller; none here.
  virtual ScriptBlockNode* Save() { return nullptr; }
  virtual void OnDoubleClick(int32_t /*px*/, int32_t /*py*/) {}
  virtual void OnRightClick(int32_t /*px*/, int32_t /*py*/) {}
  virtual void SetPosition(int32_t px, int32_t py) {
    x = px;
    y = py;
  }

  const char* GetTitle() const { return title; }

  char title[256] = {};
  int32_t x = 512;
  int32_t y = 128;
  int32_t pageNumber = 0;
};
