#pragma once
// A country's diplomatic situation as short sentences, each led by a small icon: its
// alliance, its wars, who grants it access, whom it guarantees and claims, who controls it.
// The diplomacy and intelligence panels and the province information list show them in a
// RelationListBox; every display line is an entry of its own, the first carrying the icon.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/List.h"
#include "engine/WidgetList.h"

class Country;
class CountryGroup;
class Drawable;
class Font;

// Lines wider than this are broken; a word wider by itself is cut, never drawn past it.
inline constexpr int32_t kRelationLineWidth = 326;
inline constexpr int32_t kRelationItemWidth = 344;

// Icon frames of small_diplomatic_icons_24_bit.bmp.
enum RelationIcon : int32_t {
  kRelationContinued = 0,
  kRelationGuarantee = 1,
  kRelationAccess = 2,
  kRelationAlliance = 3,
  kRelationWar = 4,
  kRelationPuppet = 5,
  kRelationClaim = 7,
};

// The text broken into display lines at blanks, CR and LF (each of which ends a line, so CR
// LF gives an empty line between), measured by width.
std::vector<std::string> WrapRelationText(std::string_view text, const std::function<int32_t(const std::string&)>& width,
                                          int32_t limit = kRelationLineWidth);

class RelationListBox : public WidgetList {
 public:
  RelationListBox(int32_t width, int32_t height) : WidgetList(width, height, 0, 0) {}
  // The icon tooltip of the first entry under the point.
  const char* GetTooltip(int32_t px, int32_t py) override;
};

class RelationLineItem : public Widget {
 public:
  // Wraps the text and appends itself, then one entry with icon frame 0 for each further
  // line, to the owner list, which owns them all.
  static void Add(RelationListBox& owner, Font* font, std::string_view text, int32_t iconFrame);

  RelationLineItem(Font* font, std::string line, int32_t iconFrame);
  ~RelationLineItem() override;

  int Draw(uint32_t arg) override;
  int32_t GetHeight() override;
  int32_t GetWidth() override { return kRelationItemWidth; }
  const char* GetTooltipAt(int32_t px, int32_t py);

  Font* font = nullptr;
  std::unique_ptr<Drawable> icon;
  std::string tooltip;
  std::string line;
  int32_t lineCount = 1;
};

// Appends the names of the listed countries (but the excluded one) to the text: "A, B and C",
// the names after the first in the colour Y. A line break is put in when the running width
// estimate (10 per character) passes the limit.
void AppendCountryNames(std::string& text, const std::vector<uint32_t>& countries, uint32_t excluded,
                        int32_t widthLimit = 99999);
// The names of every member of the group (but index 0) and a line break; empty without one.
std::string ListGroupMembers(const CountryGroup* group);

// The sentences of one country, as plain texts with their icon frames; the builders below
// add them to a list box.
struct RelationSentence {
  std::string text;
  int32_t icon = 0;
};
void AddAllianceLine(std::vector<RelationSentence>& out, const Country& country, const CountryGroup& alliance);
void AddWarLine(std::vector<RelationSentence>& out, const Country& country, const CountryGroup& side,
                 const CountryGroup& other);
// Alliance, wars, access granted and received.
std::vector<RelationSentence> RelationIconSentences(const Country& country);
// Guarantees given and received, claims, controlled by, controls.
std::vector<RelationSentence> RelationGuaranteeSentences(const Country& country);

void RelationIconList(RelationListBox& list, const Country& country);
void RelationGuaranteeList(RelationListBox& list, const Country& country);
Font* GetRelationFont();
