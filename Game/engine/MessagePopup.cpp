#include "engine/MessagePopup.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "engine/Button.h"
#include "engine/CImage.h"
#include "engine/DrawableList.h"
#include "engine/Font.h"
#include "engine/Palette.h"
#include "engine/WidgetList.h"
#include "events/SessionState.h"
#include "shell/GameSession.h"
#include "ui/ConsoleWindow.h"
#include "ui/GameScreen.h"
#include "ui/MessageCenter.h"
#include "ui/PlayerCountry.h"

namespace {

inline constexpr int32_t kRowWidth = 160;
inline constexpr int32_t kRowHeight = 320;
inline constexpr int32_t kInvisibleStyle = 4;
inline constexpr int32_t kRowGap = 5;
inline constexpr int32_t kRowsTop = 17;
inline constexpr int32_t kHeaderTop = 16;
inline constexpr int32_t kBaseHeight = 86;
inline constexpr int32_t kTextRows = 7;
inline constexpr int32_t kShieldFrames = 4;
inline constexpr int32_t kShieldY = 14;
inline constexpr int32_t kShieldLeftX = 12;
inline constexpr int32_t kShieldRightX = 254;
inline constexpr int32_t kPictureGap = 4;

struct RowStyle {
  const char* font;
  bool pale;
};
// Pale rows are (208, 232, 248), the others white.
const RowStyle kRowStyles[kPopupRowCount] = {
    {"gfx\\fonts\\eurostilecond14.bmp", true},      {"gfx\\fonts\\eurostilecond20bold.bmp", false},
    {"gfx\\fonts\\eurostilecond14.bmp", true},      {"gfx\\fonts\\eurostilecond14bold.bmp", false},
    {"gfx\\fonts\\eurostilecond14.bmp", true},      {"gfx\\fonts\\eurostilecond14bold.bmp", false},
    {"gfx\\fonts\\eurostilecond14.bmp", true},      {"gfx\\fonts\\eurostilecond14.bmp", true},
};

bool IsRow(int32_t row) { return row >= 0 && row < kPopupRowCount; }

int32_t RowTextHeight(const WidgetList* list) {
  if (!list) return 0;
  const int32_t fontHeight = list->font ? list->font->cellHeight : 0;
  return static_cast<int32_t>(list->GetCount()) * fontHeight;
}

// Appends as much of text as fits, keeping the terminator.
void AppendBounded(char* out, size_t outSize, size_t& length, const char* text) {
  if (!text || length + 1 >= outSize) return;
  const size_t n = std::min(std::strlen(text), outSize - 1 - length);
  std::memcpy(out + length, text, n);
  length += n;
  out[length] = '\0';
}

}  // namespace

MessagePopup::MessagePopup(Country* country, bool append) : shieldCountry(country) {
  for (int32_t i = 0; i < kPopupRowCount; ++i) {
    const uint16_t colour = kRowStyles[i].pale ? RgbTo16(208, 232, 248) : RgbTo16(255, 255, 255);
    rows[i] = MakeRow(GetFont(kRowStyles[i].font), colour, kRowWidth);
  }
  if (TheGameScreen) {
    if (append)
      TheGameScreen->AddWindow(this);
    else
      TheGameScreen->AddWindowFirst(this);
  }
}

MessagePopup::~MessagePopup() {
  if (TheGameScreen) TheGameScreen->RemoveWindow(this);
  delete attachment;
  delete shield;
  for (WidgetList*& row : rows) {
    delete row;
    row = nullptr;
  }
}

WidgetList* MessagePopup::MakeRow(Font* font, uint16_t colour, int32_t rowWidth) {
  auto* list = new WidgetList(rowWidth, kRowHeight, kInvisibleStyle, 0);
  list->centred = true;
  list->font = font;
  list->textColour = colour;
  return list;
}

void MessagePopup::SetHeader(const char* path) { headerPath = path ? path : ""; }

void MessagePopup::SetRowStyle(int32_t row, Font* font, uint16_t colour) {
  if (!IsRow(row)) return;
  rows[row]->font = font;
  rows[row]->textColour = colour;
}

void MessagePopup::ReplaceRow(int32_t row, Font* font, uint16_t colour, int32_t rowWidth) {
  if (!IsRow(row)) return;
  delete rows[row];
  rows[row] = MakeRow(font, colour, rowWidth);
}

void MessagePopup::UpperCaseRow(int32_t row) {
  if (!IsRow(row)) return;
  char copy[kLabelTextSize];
  for (auto* n = rows[row]->GetHead(); n; n = n->next) {
    auto* label = dynamic_cast<TextLabel*>(n->value);
    if (!label) continue;
    CopyString(label->fullText, copy, sizeof copy);
    ToUpperText(copy, label->fullText);
    CopyString(label->shownText, copy, sizeof copy);
    ToUpperText(copy, label->shownText);
  }
}

void MessagePopup::SetRowsText(const char* text) {
  if (!text) return;
  auto part = std::make_unique<char[]>(kPopupPartLength + 1);
  const char* p = text;
  for (int32_t row = 0; row < kTextRows; ++row) {
    const char* end = std::strchr(p, ';');
    const size_t length = end ? static_cast<size_t>(end - p) : std::strlen(p);
    const size_t kept = std::min(length, kPopupPartLength);
    std::memcpy(part.get(), p, kept);
    part[kept] = '\0';
    if (row == 3 || row == 5) {
      auto upper = std::make_unique<char[]>(kPopupPartLength + 1);
      ToUpperText(part.get(), upper.get(), kPopupPartLength + 1);
      rows[row]->AddWrappedTextDefault(upper.get());
    } else {
      rows[row]->AddWrappedTextDefault(part.get());
    }
    if (!end) break;
    p = end + 1;
  }
}

void MessagePopup::Layout(uint16_t tint) {
  std::unique_ptr<Drawable> header;
  int32_t headerHeight = 0;
  if (!headerPath.empty()) {
    header = std::make_unique<Drawable>(headerPath.c_str());
    header->SetPosition(kPopupWidth / 2 - header->GetWidth() / 2, kHeaderTop);
    headerHeight = header->GetHeight();
  }

  int32_t h = kBaseHeight + headerHeight;
  for (int32_t i = 1; i < kPopupRowCount; ++i) h += RowTextHeight(rows[i]) + kRowGap;
  h = std::min(h, kPopupMaxHeight);
  Init(nullptr, kPopupWidth, h, kFrameKind16, tint, tint != 0);

  for (WidgetList* row : rows) row->SetDestination(background);
  if (header) {
    header->SetTarget(background);
    header->Draw(0);
  }
  SetShield(shieldCountry);

  int32_t rowY = headerHeight + kRowsTop;
  for (WidgetList* row : rows) {
    row->SetPosition((kPopupWidth - row->width) / 2, rowY);
    row->Draw(0);
    rowY += RowTextHeight(row) + kRowGap;
  }
}

void MessagePopup::SetShield(Country* country) {
  delete shield;
  shield = nullptr;
  if (!country) return;
  shield = new Drawable(country->GetShieldFile().c_str());
  shield->SetFrameCount(kShieldFrames);
  shield->SetFrame(0);
  shield->SetImagePalette(GetPalette("shield palette.bmp"));
  shield->SetTarget(background);
  shield->MoveToAndDraw(kShieldLeftX, kShieldY);
  shield->MoveToAndDraw(kShieldRightX, kShieldY);
}

PausingPopup::PausingPopup(int32_t type, Country* country) : MessagePopup(country, false), messageType(type) {
  const MessageSetting* setting = TheMessageCenter.GetSetting(type);
  if (TheGameSession && TheGameSession->running && !IsMultiplayerGame() && setting && setting->PausesGame() &&
      !NoAutoPause && LocalPlayerCountry) {
    LocalPlayerCountry->SetPause(true);
    holdsPause = true;
  }
}

PausingPopup::~PausingPopup() {
  if (holdsPause && TheGameSession && !IsMultiplayerGame() && LocalPlayerCountry) LocalPlayerCountry->SetPause(false);
}

PicturePopup::PicturePopup(uint8_t popupFlag, Country* country)
    : MessagePopup(country, false), pictureList(new DrawableList), flag(popupFlag) {}

PicturePopup::~PicturePopup() { delete pictureList; }

void PicturePopup::AddPicture(Button* button) {
  if (!button) return;
  button->solid = true;
  pictureList->AddTail(button);
}

int PicturePopup::HandleEvent(CKQEvent* event) {
  for (auto* n = pictureList->GetHead(); n; n = n->next) {
    auto* picture = static_cast<Button*>(n->value);
    picture->parentOriginX = x;
    picture->parentOriginY = y;
    picture->Enable();
    if (IsPictureSelected(picture->value)) {
      picture->Release();
      picture->ShowDisabled();
    }
    const int result = picture->HandleEvent(event);
    if (picture->clicked) return OnPictureClicked(picture->value);
    if (result != kNotHandled) return result;
  }
  return Dialog::HandleEvent(event);
}

int PicturePopup::Draw(uint32_t arg) {
  for (auto* n = pictureList->GetHead(); n; n = n->next) {
    auto* picture = static_cast<Button*>(n->value);
    picture->parentOriginX = 0;
    picture->parentOriginY = 0;
  }
  pictureList->Draw(arg);
  return Dialog::Draw(arg);
}

const char* PicturePopup::GetTooltip(int32_t px, int32_t py) {
  for (auto* n = pictureList->GetHead(); n; n = n->next) {
    auto* picture = static_cast<Button*>(n->value);
    const int32_t left = x + picture->x - picture->imageOffsetX;
    const int32_t top = y + picture->y - picture->imageOffsetY;
    if (px >= left && px < left + picture->GetWidth() && py >= top && py < top + picture->GetHeight())
      return GetPictureTooltip(picture->value);
  }
  return "";
}

int32_t PicturePopup::PicturesHeight() {
  int32_t total = 0;
  for (auto* n = pictureList->GetHead(); n; n = n->next)
    total += static_cast<Button*>(n->value)->GetHeight() + kPictureGap;
  return total;
}

bool JoinCountryNames(char* out, size_t outSize, const List<uint32_t>& countries, uint32_t exceptA, uint32_t exceptB) {
  if (!out || outSize == 0) return false;
  size_t length = strnlen(out, outSize);
  if (length == outSize) {  // not terminated: the buffer is full
    out[outSize - 1] = '\0';
    length = outSize - 1;
  }
  const bool heldA = countries.Contains(exceptA);
  const bool heldB = countries.Contains(exceptB);
  auto named = [&](uint32_t index) {
    return index != exceptA && index != exceptB && GetCountryByIndex(static_cast<int32_t>(index)) != nullptr;
  };
  // Only the names that will be written count, so the last one never gets a separator.
  int32_t remaining = 0;
  for (auto* n = countries.GetHead(); n; n = n->next)
    if (!n->deleted && named(n->value)) ++remaining;
  for (auto* n = countries.GetHead(); n; n = n->next) {
    if (n->deleted || !named(n->value)) continue;
    --remaining;
    AppendBounded(out, outSize, length, GetCountryName(n->value));
    if (remaining > 1)
      AppendBounded(out, outSize, length, ", ");
    else if (remaining == 1)
      AppendBounded(out, outSize, length, GetText("INVAND"));
  }
  return heldA || heldB;
}
