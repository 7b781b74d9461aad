#pragma once
// The ledger's list pages: a scrolling list of text lines. The history page, the last of
// the book, keeps every logged message of the game; it is the one page a saved game keeps.
#include <cstdint>
#include <memory>

#include "ui/ledger/LedgerPage.h"

class WidgetList;

class LedgerListPage : public LedgerPage {
 public:
  explicit LedgerListPage(const char* title);
  ~LedgerListPage() override;

  // Page Up and Page Down move 30 lines; the rest goes to the list.
  int HandleEvent(CKQEvent* event) override;
  // The lines of the saved block, appended to those already shown.
  int32_t Load(ScriptReader& reader) override;
  int Draw(uint32_t arg) override;
  // The lines stay when the page is left.
  void Clear() override {}
  // One "name" entry per line. A double quote becomes an apostrophe in the line itself,
  // since a quoted string cannot hold one.
  ScriptBlockNode* Save() override;

  // The text word-wrapped to the list's width: a long one becomes several lines.
  void AddLine(const char* text);
  uint32_t GetLineCount() const;
  // The text of line i (from 0); empty past the end.
  const char* GetLine(uint32_t i) const;

  std::unique_ptr<WidgetList> list;
};

class HistoryPage : public LedgerListPage {
 public:
  HistoryPage();
  // Showing the page changes nothing: its lines are the game's own.
  void FillRows() override {}
};
