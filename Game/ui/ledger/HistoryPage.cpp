/*
 * Keeps a scrolling list of text lines and turns it into script entries and back. AddLine wraps a
 * text into one or more labels, Save writes one entry per label, and Load passes each entry
 * through AddLine again, so it appends instead of replacing. The base class creates no list
 * itself; the HistoryPage constructor does, and without one the methods fall back to empty
 * results.
 */
#include "ui/ledger/HistoryPage.h"

#include "core/KeywordIds.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "engine/Display.h"
#include "engine/Input.h"
#include "engine/UIEventTypes.h"
#include "engine/Widget.h"
#include "engine/WidgetList.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"

namespace {

constexpr int32_t kPageLines = 30;

void ReplaceQuotes(char* text) {
  for (char* p = text; *p; ++p)
    if (*p == '"') *p = '\'';
}

}  // namespace

LedgerListPage::LedgerListPage(const char* pageTitle) : LedgerPage(pageTitle) {}

LedgerListPage::~LedgerListPage() = default;

int LedgerListPage::HandleEvent(CKQEvent* event) {
  if (!list || !event) return kNotHandled;
  if (event->GetType() == CKQEVT_KEYUP) {
    const int32_t key = EventKeyCode(event);
    if (key == kKeyPageUp || key == kKeyPageDown) {
      for (int32_t i = 0; i < kPageLines; ++i) key == kKeyPageUp ? list->ScrollUp() : list->ScrollDown();
      return kConsumed;
    }
  }
  return list->HandleEvent(event);
}

int LedgerListPage::Draw(uint32_t arg) {
  LedgerPage::Draw(arg);
  if (!list) return 0;
  list->SetPosition(GetLeft(), GetTop());
  list->Draw(arg);
  return 0;
}

void LedgerListPage::AddLine(const char* text) {
  if (list) list->AddWrappedTextDefault(text ? text : "");
}

uint32_t LedgerListPage::GetLineCount() const { return list ? list->GetCount() : 0; }

// Walks from the head, so the cost grows with i. The pointer returned is the label's own text and
// lasts no longer than the label.
const char* LedgerListPage::GetLine(uint32_t i) const {
  if (!list) return "";
  const ListNode<Widget*>* n = list->GetHead();
  for (; n && i > 0; --i) n = n->next;
  const auto* line = n ? dynamic_cast<const TextLabel*>(n->value) : nullptr;
  return line ? line->fullText : "";
}

ScriptBlockNode* LedgerListPage::Save() {
  auto* block = new ScriptBlockNode;
  if (!list) return block;
  for (ListNode<Widget*>* n = list->GetHead(); n; n = n->next) {
    auto* line = dynamic_cast<TextLabel*>(n->value);
    if (!line) continue;
    // Both copies change, so the line on screen keeps matching the saved one: "Go" in double
    // quotes becomes 'Go' in each.
    ReplaceQuotes(line->fullText);
    ReplaceQuotes(line->shownText);
    block->AddChild(new ScriptAssignmentNode(KW_name, new ScriptStringNode(line->fullText)));
  }
  return block;
}

int32_t LedgerListPage::Load(ScriptReader& reader) {
  for (;;) {
    const int32_t r = reader.ReadAssignment();
    // A result of 1 is an entry. For the others EndOfBlock decides: 0 closes the block and ends
    // the load, a negative value means the file ran out.
    if (r == 1) {
      if (reader.key.id != KW_name) reader.ReportParseError("unknown lhs in eyr history");
      AddLine(reader.value.text);
      continue;
    }
    const int32_t end = reader.EndOfBlock(r);
    if (end == 0) return 0;
    // A file that ends inside the block is a broken save.
    if (end < 0) reader.ReportParseError("unexpected end of file in eyr history");
  }
}

HistoryPage::HistoryPage() : LedgerListPage(GetText("EYRHISTORY")) {
  list = std::make_unique<WidgetList>(944, 540, 0, 0);
  list->textColour = RgbTo16(0, 0, 0);
  list->shadowed = false;
  pageNumber = 27;
}
