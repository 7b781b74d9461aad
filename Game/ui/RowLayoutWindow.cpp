#include "ui/RowLayoutWindow.h"

#include <algorithm>
#include <cstring>

#include "core/TextDatabase.h"
#include "core/FormatArgs.h"
#include "core/TextHelpers.h"
#include "country/CountryTable.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/Palette.h"
#include "engine/WidgetList.h"
#include "engine/WindowHost.h"
#include "events/CKQEvent.h"
#include "scripting/EventDatabase.h"
#include "scripting/GameEvent.h"
#include "ui/LocalPlayer.h"

namespace {

constexpr const char* kFont14 = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kFont14Bold = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr const char* kFont18Bold = "gfx\\fonts\\eurostilecond18bold.bmp";
constexpr int32_t kEnterKey = 13;
constexpr int32_t kRowGap = 5;
constexpr int32_t kTopY = 17;
constexpr int32_t kSeparatorWidth = 280;

struct RowStyle {
  const char* font;
  bool white;
};

// Rows 0..7 of each window kind.
constexpr RowStyle kGoalRows[] = {{kFont14, false},     {kFont18Bold, true}, {kFont14, false}, {kFont14Bold, true},
                                  {kFont14, false},     {kFont14, false},    {kFont14, false}, {kFont14, false}};
constexpr RowStyle kInfoRows[] = {{kFont14, false},     {kFont18Bold, true}, {kFont14, false}, {kFont14Bold, true},
                                  {kFont14, false},     {kFont14Bold, true}, {kFont14, false}, {kFont14, false}};
constexpr RowStyle kEndRows[] = {{kFont14, false},     {kFont18Bold, true},  {kFont14Bold, false}, {kFont14Bold, true},
                                 {kFont14, false},     {kFont14Bold, true},  {kFont14, false},     {kFont14, false}};

const RowStyle* StylesOf(RowLayoutKind kind) {
  return kind == RowLayoutKind::Goal ? kGoalRows : kind == RowLayoutKind::Info ? kInfoRows : kEndRows;
}

// A one-pixel white line across the middle of its two rows.
class SeparatorLine : public Widget {
 public:
  SeparatorLine() { colour = 0xFFFF; }
  int32_t GetHeight() override { return 2; }
  int32_t GetWidth() override { return kSeparatorWidth; }
  int Draw(uint32_t /*arg*/) override {
    DrawMidLine();
    return 0;
  }
};

}  // namespace

// The header and first text are joined even when empty, so the later texts keep their rows. With
// last 4 and an empty key_3 the result is header;1;2 and complete is false, even if key_4 has
// text.
std::string JoinKeyTexts(const char* key, int32_t last, bool* complete) {
  auto text = [key](const char* suffix) { return std::string(GetText((std::string(key) + suffix).c_str())); };
  std::string joined = text("_HEADER") + ";" + text("_1");
  bool empty = false;
  for (int32_t i = 2; i <= last && !empty; ++i) {
    const std::string next = text(("_" + std::to_string(i)).c_str());
    // The first empty text ends the list; later ones are not shown.
    if (next.empty()) {
      empty = true;
      break;
    }
    joined += ";" + next;
  }
  if (complete) *complete = !empty && !text("_1").empty();
  return joined;
}

// Empty pieces are kept, so a;;b gives three pieces and b is still meant for row 2. An empty text
// gives one empty piece, and whatever follows the eighth ';' is dropped.
std::vector<std::string> SplitRowTexts(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (pieces.size() < static_cast<size_t>(RowLayoutWindow::kRowCount)) {
    const size_t end = text.find(';', start);
    pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return pieces;
}

GameDate GoalEndDate() {
  GameDate end = TheGlobals ? TheGlobals->endDate : GameDate{};
  end.AddDays(-1);
  return end;
}

RowLayoutWindow::RowLayoutWindow(uint32_t country, RowLayoutKind layoutKind)
    : countryIndex(country), kind(layoutKind) {
  const RowStyle* styles = StylesOf(kind);
  for (int32_t i = 0; i < kRowCount; ++i) {
    // Rows 0 to 4 are narrow to fit between the two shields: starting at 80, a width of 160 leaves
    // 80 of the 320 pixels on the right. The others span the window less 16 pixels on each side.
    rows[i] = std::make_unique<WidgetList>(i < 5 ? 160 : 288, kRowHeightLimit, 0, 0);
    rows[i]->centred = true;
    SetRowFont(i, styles[i].font, styles[i].white ? RgbTo16(255, 255, 255) : RgbTo16(208, 232, 248));
  }
}

// The host is given a bare pointer to the window, so it must drop it before the memory goes.
RowLayoutWindow::~RowLayoutWindow() {
  if (WindowHost* host = GetWindowHost()) host->RemoveWindow(this);
}

void RowLayoutWindow::SetRowFont(int32_t row, const char* font, uint16_t colour) {
  rows[row]->font = GetFont(font);
  rows[row]->textColour = colour;
}

void RowLayoutWindow::SetRowTexts(const std::string& text, std::initializer_list<int32_t> upper) {
  const std::vector<std::string> pieces = SplitRowTexts(text);
  for (size_t i = 0; i < pieces.size(); ++i) {
    std::string piece = pieces[i];
    if (std::find(upper.begin(), upper.end(), static_cast<int32_t>(i)) != upper.end()) {
      std::vector<char> upperText(piece.size() + 1);
      ToUpperText(piece.c_str(), upperText.data(), upperText.size());
      piece = upperText.data();
    }
    rows[i]->AddWrappedTextDefault(piece.c_str());
  }
}

void RowLayoutWindow::AddWinningConditions() {
  WidgetList& list = *rows[kConditionsRow];
  list.centred = false;
  bool any = false;
  if (TheEventDatabase)
    for (const ListNode<GameEvent*>* n = TheEventDatabase->GetEvents().GetHead(); n; n = n->next) {
      GameEvent* event = n->deleted ? nullptr : n->value;
      if (!event || !event->HasEndGameCommand()) continue;
      if (event->country < 0 || event->country >= kCountryCount || !CountryTable[event->country]) continue;
      any = true;
      const std::string title = std::string("\xa7" "067") + event->GetName() + " - \xa7W" +
                                GetCountryName(static_cast<uint32_t>(event->country)) + "\n";
      list.AddTextItem(title.c_str(), 0, true, kNullId);
      if (event->date.year > 0) {
        const std::string first = LocalPlayer::FormatDate(event->date);
        const GameDate lastDate = event->GetLastDate();
        const std::string line =
            lastDate == event->date
                ? FormatChecked(GetText("AT_DATE"), first.c_str())
                : FormatCheckedArgs(GetText("BETWEEN_DATE"), {first.c_str(), LocalPlayer::FormatDate(lastDate).c_str()});
        list.AddTextItem(line.c_str(), 0, true, kNullId);
      }
      std::string conditions;
      event->trigger.Describe(CountryTable[event->country], conditions, false, 0);
      list.AddWrappedTextDefault(conditions.empty() ? GetText("NO_TRIGGERS_IN_GAME") : conditions.c_str());
      list.AddTail(new SeparatorLine);
    }
  if (!any) list.AddWrappedTextDefault(GetText("NO_END_POSSIBLE"));
}

void RowLayoutWindow::SetShield(uint32_t country) {
  shield = std::make_unique<Drawable>(Country::GetShieldFile(country).c_str());
  shield->SetFrameCount(4);
  shield->SetFrame(0);
  shield->SetImagePalette(GetPalette("shield palette.bmp"));
}

int32_t RowLayoutWindow::RowHeight(int32_t row, bool capped) const {
  const int32_t h = rows[row]->GetTotalHeight();
  return capped ? std::min(h, kRowHeightLimit) : h;
}

// A row 42 high whose first line takes 14 gives 28.
int32_t RowLayoutWindow::HeightBeyondFirstLine(int32_t row, bool capped) const {
  const auto* first = rows[row]->GetHead();
  if (!first || !first->value) return 0;
  return std::max(0, RowHeight(row, capped) - first->value->GetHeight());
}

void RowLayoutWindow::LayoutRows(int32_t extraHeight, bool capRows, bool drawConditions) {
  // The base height holds the header and the first text row at one line each; longer ones
  // push the rows below down, so the window grows with them and the button stays clear.
  int32_t h = 100 + extraHeight + HeightBeyondFirstLine(0, capRows) + HeightBeyondFirstLine(1, capRows);
  // Six rows of 14 pixels add 6 * (14 + 5) = 114, so with one-line rows above and no extra height
  // h is 214.
  for (int32_t i = 2; i < kRowCount; ++i) h += RowHeight(i, capRows) + kRowGap;
  // Centres the window in the screen less 256 pixels on the right: at 1024 by 768 and h 214 it
  // stands at 224, 277.
  const Point at{(GetScreenWidth() - 256) / 2 - 160, GetScreenHeight() / 2 - h / 2};
  Init(&at, kWidth, h, kFrameKind16, 255, false);
  for (auto& row : rows) row->SetDestination(background);
  SetShield(countryIndex);
  shield->SetTarget(background);
  shield->MoveToAndDraw(12, 14);
  shield->MoveToAndDraw(254, 14);
  int32_t rowY = kTopY;
  for (int32_t i = 0; i < kRowCount; ++i) {
    rows[i]->SetPosition(i < 5 ? 80 : 16, rowY);
    // A row left undrawn still gets its place and its share of the height. The derived window
    // draws it over the restored picture each frame, so scrolled text does not pile up in the
    // image.
    if (i != kConditionsRow || drawConditions) rows[i]->Draw(0);
    rowY += RowHeight(i, capRows) + kRowGap;
  }
}

// No position is set here: the button gets its first from DrawButton, which needs the finished
// window size.
void RowLayoutWindow::MakeButton(const char* textKey) {
  button = std::make_unique<GenericButton>(GetText(textKey), GetFont(kFont14Bold), 96);
  button->hotkey = kEnterKey;
  button->SetTarget(background);
}

void RowLayoutWindow::DrawButton(uint32_t arg) {
  if (!button) return;
  const int32_t bx = width / 2 - button->GetWidth() / 2;
  const int32_t by = height - button->GetHeight() - 16;
  button->SetPosition(bx, by);
  button->Draw(arg);
  // A button 96 wide is drawn at 112 in the image and waits for events at 336 when the window's x
  // is 224.
  button->SetPosition(x + bx, y + by);
}

int RowLayoutWindow::OfferToButton(CKQEvent* event, bool* clicked) {
  *clicked = false;
  if (!button) return 0;
  const int result = button->HandleEvent(event);
  *clicked = button->clicked;
  return result;
}

int RowLayoutWindow::OfferToConditions(CKQEvent* event) {
  WidgetList& list = *rows[kConditionsRow];
  const int32_t rowX = list.x, rowY = list.y;
  // The move lasts for this call only; Draw needs the window-relative place back, or the list
  // would land off its spot in the image.
  list.SetPosition(x + rowX, y + rowY);
  const int result = list.HandleEvent(event);
  list.SetPosition(rowX, rowY);
  return result;
}

// Lines are copied one at a time through GetPixelAddress, so the copy is packed even if the
// image's lines are not. A line without an address adds nothing, which leaves the copy too short
// for RestoreImage to accept.
void RowLayoutWindow::SaveImage() {
  savedImage.clear();
  if (!background) return;
  const size_t rowBytes = static_cast<size_t>(background->width) * static_cast<size_t>(background->bytesPerPixel);
  for (int32_t row = 0; row < background->height; ++row)
    if (const uint8_t* pixels = background->GetPixelAddress(0, row))
      savedImage.insert(savedImage.end(), pixels, pixels + rowBytes);
}

void RowLayoutWindow::RestoreImage() {
  if (!background) return;
  const size_t rowBytes = static_cast<size_t>(background->width) * static_cast<size_t>(background->bytesPerPixel);
  // A copy of another size, or none yet, leaves the image as it is; using it could read past the
  // end of savedImage or shift the lines.
  if (savedImage.size() != rowBytes * static_cast<size_t>(background->height)) return;
  for (int32_t row = 0; row < background->height; ++row)
    if (uint8_t* pixels = background->GetPixelAddress(0, row))
      std::memcpy(pixels, savedImage.data() + rowBytes * static_cast<size_t>(row), rowBytes);
}
