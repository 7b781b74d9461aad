/*
 * Sizes, places and describes the boxes and labels of a technology chart. SetId fixes a box's size
 * and its centring offsets, SetPosition then turns chart coordinates into control coordinates with
 * them, so SetId has to come first. Texts come from table rows through RowText, and the rows are
 * kept so that SetLanguage can read them again. Paint returns the picture flag and the texts to
 * draw, and caches the shortened caption and one text width.
 */
#include "forms/Overlay.h"

#include <algorithm>

namespace forms {

// Defined here, where TOverlayControl is complete: the header only forward-declares it before the
// sheet, and the owned pointers need the full type to delete it.
TChartSheet::TChartSheet() = default;
TChartSheet::~TChartSheet() = default;

bool TChartSheet::Remove(const TOverlayControl* control) {
  for (auto it = Components.begin(); it != Components.end(); ++it)
    if (it->get() == control) {
      Components.erase(it);
      return true;
    }
  return false;
}

// Counts up before returning, so the first serial is 1 and 0 is not handed out.
uint64_t TOverlayControl::NextSerial() {
  static uint64_t serial = 0;
  return ++serial;
}

bool RowText(const TCsvObject* row, int lang, std::string& text) {
  if (!row || lang < 0 || row->GetInt(1) <= lang) return false;
  text = row->GetCell(lang);
  if (text.empty()) text = row->GetCell(1);
  if (text.empty()) text = row->GetCell(0);
  return true;
}

// ---------------------------------------------------------------- box

TOverlayImage::TOverlayImage(TChartSheet* owner) { Parent = owner; }

// With a picture the box takes the picture's size, and the offsets centre it in the nominal box: a
// 100-pixel picture in a 112 box gives offsetX 6.
void TOverlayImage::SetId(const std::string& newId, TTxtObject* obj, const TPicture* pic, int boxWidth,
                          int boxHeight) {
  id = newId;
  dataObject = obj;
  picture = pic;
  if (pic) {
    Width = pic->Width;
    Height = pic->Height;
    // Integer division truncates toward zero: a 114-pixel picture in a 112 box gives -1.
    offsetX = (boxWidth - pic->Width) / 2;
    offsetY = (boxHeight - pic->Height) / 2;
  } else {
    Width = boxWidth;
    Height = boxHeight;
  }
}

void TOverlayImage::SetId(const std::string& newId, const std::string& newId2, TTxtObject* obj, const TPicture* pic,
                          int boxWidth, int boxHeight) {
  SetId(newId, obj, pic, boxWidth, boxHeight);
  SetCaption(2, newId2);
}

// With ImageLeft 4 and offsetX -1, x = 10 gives Left = 13. GetInt(0) undoes the same sum, 13 + 1 -
// 4 = 10, so the two must change together.
void TOverlayImage::SetPosition(int x, int y) {
  Left = x + offsetX + ReferenceLeft();
  Top = y + offsetY + ReferenceTop();
}

int TOverlayImage::GetInt(int which) const {
  if (which == 0) return Left - offsetX - ReferenceLeft();
  if (which == 1) return Top - offsetY - ReferenceTop();
  return 0;
}

void TOverlayImage::SetText(TCsvObject* name, TCsvObject* hint, int lang) {
  nameRow = name;
  hintRow = hint;
  SetLanguage(lang);
}

void TOverlayImage::SetLanguage(int lang) {
  std::string text;
  if (RowText(nameRow, lang, text)) SetCaptionText(text);
  if (RowText(hintRow, lang, text)) Hint = text;
}

void TOverlayImage::SetCaptionText(const std::string& text) {
  Caption = text;
  shortCaption.clear();
}

void TOverlayImage::SetCaption(int line, const std::string& text) {
  switch (line) {
    case 0:
      SetCaptionText(text);
      break;
    case 1:
      id = text;
      break;
    case 2:
      id2 = text;
      id2Width = 0;
      break;
    default:
      break;
  }
}

// Size and offsets stay as SetId left them.
void TOverlayImage::SetPicture(const TPicture* pic) {
  if (pic != picture) picture = pic;
}

TOverlayPaint TOverlayImage::Paint(const TTextMeasurer& font) {
  TOverlayPaint paint;
  if (!picture) return paint;
  paint.Picture = true;
  paint.Transparent = transparent;
  const int ty = (picture->Height - 16) / 2;
  bool showIds = Caption.empty();
  if (!showIds && OnGetShowIds) OnGetShowIds(this, showIds);
  if (!showIds) {
    if (shortCaption.empty()) {
      // Shortened once and kept until SetCaptionText clears it. It loses one byte at a time until
      // it fits: Width 114 with offsetX -1 leaves 114 - 18 + 2 = 98 pixels.
      shortCaption = Caption;
      while (!shortCaption.empty() && font.TextWidth(shortCaption) > Width - 18 - 2 * offsetX) shortCaption.pop_back();
    }
    paint.Texts.push_back({10, ty, shortCaption});
    return paint;
  }
  // Taking offsetX off cancels the centring, so the id starts 9 pixels inside the nominal box
  // whatever the picture's width.
  paint.Texts.push_back({9 - offsetX, ty, id});
  if (!id2.empty()) {
    // Zero means not measured yet; SetCaption resets it when id2 changes.
    if (id2Width == 0) id2Width = font.TextWidth(id2);
    paint.Texts.push_back({Width - (9 - offsetX) - id2Width, ty, id2});
  }
  return paint;
}

// ---------------------------------------------------------------- label

TOverlayLabel::TOverlayLabel(TChartSheet* owner) { Parent = owner; }

void TOverlayLabel::SetText(TCsvObject* row, int lang) {
  textRow = row;
  SetLanguage(lang);
}

void TOverlayLabel::SetLanguage(int lang) {
  std::string text;
  if (RowText(textRow, lang, text)) Caption = text;
}

void TOverlayLabel::SetPosition(int x, int y) {
  Left = x + ReferenceLeft();
  Top = y + ReferenceTop();
}

}  // namespace forms
