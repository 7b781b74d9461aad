#pragma once
// The boxes and labels of a technology chart, placed in chart coordinates: relative to the
// chart picture of the sheet they stand on. Painting is described here and carried out by
// the widgets, measuring text through a small interface.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CsvComponent.h"
#include "TxtItem.h"
#include "forms/ListHelpers.h"

namespace forms {

class TOverlayControl;

// One chart page: its picture (the reference of every overlay on it) and the overlays it owns.
struct TChartSheet {
  int ImageLeft = 4;
  int ImageTop = 0;
  bool HasImage = true;
  TPicture Background;
  std::vector<std::unique_ptr<TOverlayControl>> Components;  // in creation order

  TChartSheet();
  ~TChartSheet();
  TChartSheet(const TChartSheet&) = delete;
  TChartSheet& operator=(const TChartSheet&) = delete;
  // Frees one overlay of the sheet; false when the sheet does not own it.
  bool Remove(const TOverlayControl* control);
};

// Text widths in the chart font (Arial 8).
class TTextMeasurer {
 public:
  virtual ~TTextMeasurer() = default;
  virtual int TextWidth(const std::string& text) const = 0;
};

class TOverlayControl : public vcl::TObject {
 public:
  static uint64_t NextSerial();
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  TChartSheet* Parent = nullptr;
  const uint64_t Serial = NextSerial();  // tells widgets apart where an address is reused
  std::string Caption;
  std::string Hint;

 protected:
  int ReferenceLeft() const { return Parent && Parent->HasImage ? Parent->ImageLeft : 0; }
  int ReferenceTop() const { return Parent && Parent->HasImage ? Parent->ImageTop : 0; }
};

// What a paint of a box draws: the picture at (0, 0) and the texts.
struct TOverlayPaint {
  struct Text {
    int X;
    int Y;
    std::string Value;
  };
  bool Picture = false;
  bool Transparent = true;
  std::vector<Text> Texts;
};

class TOverlayImage : public TOverlayControl {
 public:
  using TGetShowIds = std::function<void(TOverlayImage* sender, bool& showIds)>;

  explicit TOverlayImage(TChartSheet* owner);
  void SetId(const std::string& id, TTxtObject* obj, const TPicture* pic, int boxWidth, int boxHeight);
  void SetId(const std::string& id, const std::string& id2, TTxtObject* obj, const TPicture* pic, int boxWidth,
             int boxHeight);
  void SetPosition(int x, int y);
  int GetInt(int which) const;
  void SetText(TCsvObject* name, TCsvObject* hint, int lang);
  void SetLanguage(int lang);
  void SetCaption(int line, const std::string& text);
  void SetPicture(const TPicture* pic);
  void SetBool(bool value) { transparent = value; }
  int GetDragImages() const { return dragImages; }
  TOverlayPaint Paint(const TTextMeasurer& font);

  const std::string& Id() const { return id; }
  const std::string& Id2() const { return id2; }
  const TPicture* Picture() const { return picture; }
  int OffsetX() const { return offsetX; }
  int OffsetY() const { return offsetY; }

  std::string shortCaption;
  TTxtObject* dataObject = nullptr;
  TGetShowIds OnGetShowIds;
  int dragImages = -1;  // which image list the owner gave: 0 the application bar, 1 the secret weapon bar

 private:
  void SetCaptionText(const std::string& text);
  std::string id;
  std::string id2;
  const TPicture* picture = nullptr;
  bool transparent = true;
  TCsvObject* nameRow = nullptr;
  TCsvObject* hintRow = nullptr;
  int offsetX = 0;
  int offsetY = 0;
  int id2Width = 0;
};

class TOverlayLabel : public TOverlayControl {
 public:
  explicit TOverlayLabel(TChartSheet* owner);
  void SetText(TCsvObject* row, int lang);
  void SetLanguage(int lang);
  void SetPosition(int x, int y);

  TCsvObject* textRow = nullptr;
  TTxtObject* positionObject = nullptr;
};

// The cell of a name row for a language: that column, else English, else the key; false when
// the row or the column is missing, which leaves the text as it was.
bool RowText(const TCsvObject* row, int lang, std::string& text);

// A control owned by the sheet and placed on it.
template <class T>
T* NewOverlay(TChartSheet* sheet) {
  auto control = std::make_unique<T>(sheet);
  T* raw = control.get();
  sheet->Components.push_back(std::move(control));
  return raw;
}

}  // namespace forms
