#include "ui/MessageLogWindow.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/Button.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/UIEventTypes.h"
#include "engine/WidgetList.h"
#include "events/EventTypes.h"
#include "ui/DisplayChoicePopup.h"
#include "ui/GameMessagePopup.h"
#include "ui/LocalPlayer.h"
#include "world/Map.h"
#include "ui/ledger/LedgerWindow.h"

// May be null: MessageCenter::Route tests it and drops the log line when there is no window.
MessageLogWindow* TheMessageLogWindow = nullptr;

namespace {

constexpr const char* kLogFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kLogBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr const char* kMinimisePicture = "GFX\\interface\\button_historylog_min.bmp";
constexpr const char* kMaximisePicture = "GFX\\interface\\button_historylog_max.bmp";
constexpr const char* kIndent = "    ";
constexpr int32_t kBandHotkey = 60;
constexpr int32_t kVisibleLines = 5;
// A double-click on a line that has a subject and this panel, but no province, leads nowhere.
constexpr int32_t kDeployPanel = 18;

int32_t CellHeight(const char* path) {
  const Font* font = GetFont(path);
  return font ? font->cellHeight : 0;
}

int32_t ScreenWidth() { return Display::backBuffer ? Display::backBuffer->width : 1024; }
int32_t ScreenHeight() { return Display::backBuffer ? Display::backBuffer->height : 768; }

}  // namespace

// Measured in characters with width 10, "one two three" gives "one two " and then an indented
// "three": 4 + 4 is below 10, but 8 + 5 is not. A null text gives no lines.
std::vector<std::string> WrapLogText(const char* text, int32_t width,
                                     const std::function<int32_t(const std::string&)>& measure) {
  std::vector<std::string> out;
  if (!text) return out;
  std::string word, line;
  bool lineHasWord = false;
  // The word still carries its trailing space, which counts towards the width, and a sum equal to
  // the width no longer fits.
  auto fits = [&] { return measure(word) + measure(line) < width; };
  // The word joins the line, or ends it and opens an indented one; a line that holds no word
  // yet takes any word, so an overlong word stands alone rather than after an empty line.
  auto appendWord = [&] {
    if (!fits() && lineHasWord) {
      out.push_back(line);
      line = kIndent;
    }
    line += word;
    lineHasWord = lineHasWord || !word.empty();
    word.clear();
  };
  for (const char* p = text;; ++p) {
    const char c = *p;
    if (c == '\0') {
      appendWord();
      // A text ending in a line break gets no empty last line, while two breaks in a row inside it
      // do leave an empty one.
      if (!line.empty()) out.push_back(line);
      return out;
    }
    if (c == ' ') {
      word += ' ';
      appendWord();
    } else if (c == '\n' || c == '\r') {
      appendWord();
      out.push_back(line);
      line.clear();
      lineHasWord = false;
      // "\r\n" counts as one break. Reading p[1] stays within the text, as c is not the
      // terminator.
      if (c == '\r' && p[1] == '\n') ++p;
    } else {
      word += c;
    }
  }
}

MessageLogLine::MessageLogLine(Font* textFont, const char* text, const char* picturePath, int32_t lineWidth,
                               uint32_t lineTag, int32_t textColour)
    : tag(lineTag), width(lineWidth - kTextIndent), font(textFont) {
  // Only -1 picks the default; any other value is taken as a finished 16-bit colour.
  lineColour = textColour == -1 ? RgbTo16(208, 232, 248) : static_cast<uint16_t>(textColour);
  SetPicture(picturePath);
  // Needs font and width already set. Without a font everything measures 0, so at a positive width
  // only line breaks split the text.
  lines = WrapLogText(text, width, [this](const std::string& s) { return font ? font->GetTextWidth(s.c_str()) : 0; });
}

MessageLogLine::~MessageLogLine() = default;

void MessageLogLine::SetPicture(const char* path) {
  picture.reset();
  if (path) picture = std::make_unique<Drawable>(path);
}

// Each row takes one pixel more than the cell, as in Draw: three rows of a 14-pixel font make 45.
int32_t MessageLogLine::GetHeight() {
  return static_cast<int32_t>(lines.size()) * ((font ? font->cellHeight : 0) + 1);
}

bool MessageLogLine::Contains(int32_t px, int32_t py) {
  // width leaves out the text indent, so it is added back to cover the picture's column too.
  return px >= x && px <= x + width + kTextIndent && py >= y && py <= y + GetHeight();
}

int MessageLogLine::HandleEvent(CKQEvent* event) {
  if (!event) return kNotHandled;
  const uint16_t kind = event->GetType();
  if (kind != CKQEVT_MOUSERBUP && kind != CKQEVT_MOUSELBUP && kind != CKQEVT_MOUSELBDOUBLECLICK) return kNotHandled;
  if (!Contains(EventX(event), EventY(event))) return kNotHandled;
  if (kind == CKQEVT_MOUSELBDOUBLECLICK && entry) {
    if (entry->province != -1) {
      CentreMapOn(entry->province);
    } else if (entry->subject.IsNull()) {
      if (entry->panel != -1 && TheLocalPlayer) TheLocalPlayer->ShowPanel(entry->panel);
    } else if (entry->panel != kDeployPanel) {
      GoToMessageSubject(type, entry->panel, entry->subject);
    }
  }
  if (kind == CKQEVT_MOUSERBUP && type != -1) new MessageDisplayChoice(type, Point{EventX(event), EventY(event)});
  return kConsumed;
}

int MessageLogLine::Draw(uint32_t /*arg*/) {
  CImage* target = Display::backBuffer;
  // Only a line with a province or a panel turns white when highlighted.
  const bool pointsSomewhere = entry && (entry->province != -1 || entry->panel != -1);
  const uint16_t drawColour = highlighted && pointsSomewhere ? RgbTo16(255, 255, 255) : lineColour;
  if (picture) {
    picture->SetPosition(x, y + 1);
    picture->Draw(0);
  }
  if (!font || !target) return 0;
  for (size_t k = 0; k < lines.size(); ++k)
    font->DrawText(lines[k].c_str(), x + kTextIndent, y + static_cast<int32_t>(k) * (font->cellHeight + 1), target,
                   drawColour);
  return 0;
}

MessageLogWindow::MessageLogWindow() {
  const int32_t h = CellHeight(kLogFont);
  // Five rows and one bold row: with cells of 14 and 16 that is 86. On a 768-pixel screen BandTop
  // is then 666, the minimise button sits at 667, and the list covers 677 to 747.
  panelHeight = kVisibleLines * h + CellHeight(kLogBoldFont);
  const int32_t w = ScreenWidth(), screenHeight = ScreenHeight();
  minimiseButton = std::make_unique<Button>(kMinimisePicture, 0, static_cast<char>(kBandHotkey));
  maximiseButton = std::make_unique<Button>(kMaximisePicture, 0, static_cast<char>(kBandHotkey));
  minimiseButton->SetPosition(kBandLeft, screenHeight - panelHeight - 15);
  maximiseButton->SetPosition(kBandLeft, screenHeight - maximiseButton->GetHeight());
  const int32_t listWidth = (w <= 1024 ? w - kBandLeft : w) - 40;
  lineList = std::make_unique<WidgetList>(listWidth, kVisibleLines * h, 0, 0);
  lineList->SetPosition(kBandLeft + 8, screenHeight - 7 * h + h / 2);
}

MessageLogWindow::~MessageLogWindow() {
  // The lines point at the entries: they go first.
  lineList.reset();
  entries.clear();
}

int32_t MessageLogWindow::BandTop() const { return ScreenHeight() - panelHeight - 16; }

void MessageLogWindow::Add(std::unique_ptr<MessageLogEntry> entry, int32_t type) {
  if (!entry) return;
  MessageLogEntry* added = entry.get();
  entries.push_back(std::move(entry));
  // The text is no format: a '%' in it is written as it stands.
  HistoryLog("%s", added->text.c_str());
  if (TheLocalPlayer)
    if (LedgerWindow* ledger = TheLocalPlayer->GetLedgerWindow()) ledger->AddHistoryEntry(added->text.c_str());
  auto* line = new MessageLogLine(GetFont(kLogFont), added->text.c_str(), nullptr, ScreenWidth() - 296, 0, -1);
  line->type = type;
  line->entry = added;
  lineList->AddTail(line);
  for (int32_t i = 0; i < kVisibleLines; ++i) lineList->ScrollDown();
}

void MessageLogWindow::RemoveOldest() {
  if (entries.empty()) return;
  if (auto* head = lineList->GetHead()) {
    Widget* line = head->value;
    // The first visible node moves on before its line is deleted, or the list would go on pointing
    // at a removed node.
    if (lineList->firstVisible == head) lineList->firstVisible = head->next;
    lineList->RemoveAndDelete(line);
  }
  // Last, because the deleted line pointed at this entry.
  entries.erase(entries.begin());
}

// The horizontal position does not matter: an open band claims the full width from its top edge
// down, a folded one nothing.
bool MessageLogWindow::HitTest(int32_t /*px*/, int32_t py) const { return expanded && py >= BandTop(); }

int MessageLogWindow::HandleEvent(CKQEvent* event) {
  const uint8_t was = expanded;
  // Bound before expanded flips, so the button reset below is the one that was clicked.
  Button& button = expanded ? *minimiseButton : *maximiseButton;
  const int answer = button.HandleEvent(event);
  if (button.clicked) {
    expanded = expanded ? 0 : 1;
    button.clicked = false;
    button.Release();
  }
  // The list sees only events the button left alone, and a zero answer from it falls back to the
  // button's.
  if (expanded && answer == kNotHandled)
    if (int listAnswer = lineList->HandleEvent(event)) return listAnswer;
  // Folding or unfolding counts as consumed, whatever the button answered.
  return expanded != was ? kConsumed : answer;
}

int MessageLogWindow::Draw(uint32_t arg) {
  if (arg != 0) return 0;
  CImage* target = Display::backBuffer;
  if (!expanded) {
    maximiseButton->Draw(0);
    return 0;
  }
  const int32_t w = ScreenWidth(), top = BandTop();
  // The darkening goes first so that the lines, the top rule and the button are drawn over it.
  if (target) target->DarkenRect({kBandLeft, top, w, ScreenHeight()});
  lineList->Draw(0);
  if (target) {
    target->penColor = RgbTo16(128, 128, 128);
    target->DrawThickLine(kBandLeft, top, w, top);
  }
  minimiseButton->Draw(0);
  return 0;
}
