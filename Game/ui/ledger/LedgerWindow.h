#pragma once
// The statistics ledger: a book of 28 pages shown in the statistics panel, with back and
// forward buttons and a chooser of pages. A page is filled from the game state when it is
// shown and emptied when it is left; only the history page keeps its lines.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/UIElement.h"

class Button;
class Drawable;
class DropDown;
class LedgerListPage;
class LedgerPage;
class ScriptReader;

// Set while a ledger page is filled and shown: the local player then routes double
// clicks, right clicks and the page button to the ledger.
extern uint8_t LedgerOpen;

class LedgerWindow : public UIElement {
 public:
  static constexpr int32_t kPageCount = 28;
  static constexpr int32_t kHistoryPage = 27;

  LedgerWindow();
  ~LedgerWindow() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;

  // The 28 pages, afresh (a saved game's reader builds them before reading the history).
  void BuildPages();
  // The page at index n; none outside the book.
  LedgerPage* GetPage(int32_t n) const;
  // The current page cleared, page n made current and filled; an n outside the book does
  // nothing.
  void ShowPage(int32_t n);
  void RefreshCurrentPage();
  void ClearCurrentPage();
  void OnDoubleClick(int32_t px, int32_t py);
  void OnRightClick(int32_t px, int32_t py);
  const char* GetTooltip(int32_t px, int32_t py);
  const char* GetTooltipDetail(int32_t px, int32_t py);
  // A logged message on the history page, while a game runs and the pages are built.
  void AddHistoryEntry(const char* text);
  LedgerListPage* GetHistoryPage() const;

  std::vector<std::unique_ptr<LedgerPage>> pages;
  int32_t current = 0;
  std::unique_ptr<DropDown> chooser;
  std::unique_ptr<Drawable> background;
  std::unique_ptr<Button> backButton;
  std::unique_ptr<Button> forwardButton;
  uint8_t pagesBuilt = 0;

 private:
  void UpdateButtons();
};

// The per-country series blocks of older saved games ("air", "land", "naval"): read to
// their closing brace and dropped. A key that is no country tag is a broken file.
class LedgerCheckList {
 public:
  void Load(ScriptReader& reader);
};
