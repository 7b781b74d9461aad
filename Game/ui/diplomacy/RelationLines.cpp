/*
 * Builds the sentences about a country's relations and turns them into lines with icons in a list
 * box. The sentence functions read the alliance and the wars and ask the countries in play about
 * access, guarantees, claims and control; AppendCountryNames joins the names that qualify.
 * RelationLineItem::Add then wraps each sentence and adds one item per line, the first with the
 * sentence's icon and the rest with the continuation frame. Colour codes, an escape byte and a
 * letter, run through the text, so wrapping must keep each pair whole.
 */
#include "ui/diplomacy/RelationLines.h"

#include <utility>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "rules/CountryGroup.h"
#include "rules/War.h"

namespace {

constexpr const char* kRelationFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kIconPicture = "GFX\\Interface\\small_diplomatic_icons_24_bit.bmp";
constexpr int32_t kIconFrames = 8;
constexpr unsigned char kColourEscape = 0xA7;

const char* NameOf(uint32_t index) {
  if (const Country* c = GetCountryByIndex(static_cast<int32_t>(index))) return c->GetName();
  return GetCountryName(index);
}

// The longest head of the word narrower than the limit (at least one byte), never
// parting a colour code from its letter.
size_t FittingHead(const std::string& word, const std::function<int32_t(const std::string&)>& width,
                   int32_t limit) {
  // Starting at 1 makes sure the word in cutLongWord gets shorter with each piece. With 10 per
  // letter and a limit of 35 the head grows to 3 letters, as 4 would measure 40.
  size_t n = 1;
  while (n < word.size()) {
    size_t next = n + 1;
    if (static_cast<unsigned char>(word[n]) == kColourEscape && next < word.size()) ++next;
    if (width(word.substr(0, next)) >= limit) break;
    n = next;
  }
  // This covers a word that begins with a colour code when even the pair is too wide: the letter
  // is taken along all the same.
  if (static_cast<unsigned char>(word[n - 1]) == kColourEscape && n < word.size()) ++n;
  return n;
}

// Names of the countries that qualify, in index order, but the country itself.
std::vector<uint32_t> Qualifying(uint32_t self, bool (*test)(const Country& c, uint32_t self, uint32_t i)) {
  std::vector<uint32_t> found;
  const Country* country = GetCountryByIndex(static_cast<int32_t>(self));
  if (!country) return found;
  // The country itself is tested too; it drops out later, when AppendCountryNames is given it as
  // excluded.
  for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryCount); ++i)
    if (GetCountryByIndex(static_cast<int32_t>(i)) && test(*country, self, i)) found.push_back(i);
  return found;
}

void AddNamed(std::vector<RelationSentence>& out, const char* key, const std::vector<uint32_t>& countries,
              uint32_t self, int32_t icon) {
  if (countries.empty()) return;
  std::string text = GetText(key);
  AppendCountryNames(text, countries, self);
  out.push_back({std::move(text), icon});
}

std::vector<uint32_t> MemberList(const CountryGroup& group) { return MembersOf(&group); }

void AddAll(RelationListBox& list, const std::vector<RelationSentence>& sentences) {
  for (const RelationSentence& s : sentences) RelationLineItem::Add(list, GetRelationFont(), s.text, s.icon);
}

}  // namespace

Font* GetRelationFont() { return GetFont(kRelationFont); }

std::vector<std::string> WrapRelationText(std::string_view text, const std::function<int32_t(const std::string&)>& width,
                                          int32_t limit) {
  std::vector<std::string> lines;
  std::string word, line;
  const auto emit = [&] {
    lines.push_back(line);
    line.clear();
  };
  // The limit is exclusive, and a word carries its trailing space into the measure. At 10 per
  // character and a limit of 50, "ab cde" gives 30 for "ab " and 30 more for "cde", which makes
  // 60, so two lines come out.
  const auto fits = [&] { return width(line) + width(word) < limit; };
  // A word too wide for any line goes out in pieces; what is left starts the next line.
  const auto cutLongWord = [&] {
    while (!word.empty() && width(word) >= limit) {
      const size_t n = FittingHead(word, width, limit);
      lines.push_back(word.substr(0, n));
      word.erase(0, n);
    }
  };
  for (const char ch : text) {
    if (ch == ' ') {
      word += ch;
      if (!fits()) {
        emit();
        cutLongWord();
      }
      line += word;
      word.clear();
    } else if (ch == '\n' || ch == '\r') {
      // Each break character ends a line by itself, so two in a row leave an empty line between. A
      // word that does not fit goes out on a line of its own before the break takes effect.
      if (fits()) {
        line += word;
        emit();
      } else {
        emit();
        cutLongWord();
        line = word;
        emit();
      }
      word.clear();
    } else {
      word += ch;
    }
  }
  if (!fits()) {
    emit();
    cutLongWord();
  }
  line += word;
  // A text that ends in a break gets no empty line after it, and an empty text gives no lines at
  // all, which Add handles apart.
  if (!line.empty()) emit();
  return lines;
}

// ---- Entries

void RelationLineItem::Add(RelationListBox& owner, Font* font, std::string_view text, int32_t iconFrame) {
  // Without a font everything measures 0, so under a positive limit only break characters part the
  // text.
  const auto width = [font](const std::string& s) { return font ? font->GetTextWidth(s.c_str()) : 0; };
  const std::vector<std::string> lines = WrapRelationText(text, width);
  if (lines.empty()) {
    // Nothing to show: the entry is there, without a line.
    auto* item = new RelationLineItem(font, std::string(), iconFrame);
    item->lineCount = 0;
    owner.AddTail(item);
    return;
  }
  for (size_t i = 0; i < lines.size(); ++i)
    owner.AddTail(new RelationLineItem(font, lines[i], i == 0 ? iconFrame : kRelationContinued));
}

RelationLineItem::RelationLineItem(Font* lineFont, std::string text, int32_t iconFrame)
    : font(lineFont), line(std::move(text)) {
  icon = std::make_unique<Drawable>(kIconPicture);
  icon->SetFrameCount(kIconFrames);
  icon->SetFrame(iconFrame);
}

RelationLineItem::~RelationLineItem() = default;

int32_t RelationLineItem::GetHeight() { return lineCount * (font ? font->cellHeight : 14); }

int RelationLineItem::Draw(uint32_t /*arg*/) {
  icon->MoveToAndDraw(x, y);
  if (lineCount && font && Display::backBuffer) font->DrawTextShadowed(line.c_str(), x + 22, y, Display::backBuffer, 0xFFFF);
  return 0;
}

const char* RelationLineItem::GetTooltipAt(int32_t px, int32_t py) {
  if (tooltip.empty() || !icon->HitTest(px, py)) return nullptr;
  return tooltip.c_str();
}

const char* RelationListBox::GetTooltip(int32_t px, int32_t py) {
  // The first item under the point decides, even when it answers null because the point is off its
  // icon.
  for (ListNode<Widget*>* n = GetHead(); n; n = n->next)
    if (auto* item = n->deleted ? nullptr : dynamic_cast<RelationLineItem*>(n->value); item && item->HitTest(px, py))
      return item->GetTooltipAt(px, py);
  return nullptr;
}

// ---- Sentences

void AppendCountryNames(std::string& text, const std::vector<uint32_t>& countries, uint32_t excluded,
                        int32_t widthLimit) {
  // Counts the names still to write, so the joiner fits what follows: three names take a comma
  // after the first and DIAND after the second. The excluded country is taken off beforehand,
  // otherwise the last name would get a joiner too. One match is deducted, so the list must not
  // name it twice.
  size_t remaining = countries.size();
  for (uint32_t c : countries)
    if (c == excluded) {
      --remaining;
      break;
    }
  int32_t estimate = 0;
  for (uint32_t c : countries) {
    if (c == excluded) continue;
    const std::string name = NameOf(c);
    // A rough 10 per byte stands for the width. With a limit of 100, names of 6 and 5 letters make
    // 60 and then 110, so a line break goes before the second and the estimate starts again at 0.
    estimate += 10 * static_cast<int32_t>(name.size());
    if (estimate > widthLimit) {
      text += '\n';
      estimate = 0;
    }
    text += name;
    if (remaining > 2) {
      text += ", ";
      text += static_cast<char>(kColourEscape);
      text += 'Y';
    } else if (remaining == 2) {
      text += GetText("DIAND");
    }
    if (remaining > 0) --remaining;
  }
}

std::string ListGroupMembers(const CountryGroup* group) {
  std::string text;
  if (!group) return text;
  // Index 0 is given as the excluded one, so it is left out if it is a member. A group that exists
  // ends in a line break even without names.
  AppendCountryNames(text, MembersOf(group), 0);
  return text + "\n";
}

void AddAllianceLine(std::vector<RelationSentence>& out, const Country& country, const CountryGroup& alliance) {
  const uint32_t self = country.GetIndex();
  if (!alliance.IsMember(self)) return;
  std::string text;
  if (alliance.GetMembers().GetCount() > 1) {
    text = GetText("DIMIL");
    AppendCountryNames(text, MemberList(alliance), self);
  } else {
    // An alliance with a single member gets a sentence only as one of the three blocs, recognised
    // by its own test or by being the one Globals points to; any other gives none.
    const Globals* g = TheGlobals;
    const char* standing = nullptr;
    if (alliance.IsAxis() || (g && g->axis == &alliance)) standing = "EYR_AXIS";
    else if (alliance.IsComintern() || (g && g->comintern == &alliance)) standing = "EYR_COM";
    else if (alliance.IsAllies() || (g && g->allies == &alliance)) standing = "EYR_ALLIES";
    if (!standing) return;
    text = FormatCheckedArgs("%s %s %s.", {country.GetName(), GetText("DIMIL_LONE"), GetText(standing)});
  }
  out.push_back({std::move(text), kRelationAlliance});
}

void AddWarLine(std::vector<RelationSentence>& out, const Country& country, const CountryGroup& side,
                const CountryGroup& other) {
  const uint32_t self = country.GetIndex();
  // RelationIconSentences calls this for both orders of the sides, and this test lets through the
  // one where the country fights.
  if (!side.IsMember(self)) return;
  std::string text;
  if (side.GetMembers().GetCount() <= 1) {
    text = GetText("DIWARALONE");
  } else {
    text = GetText("DIWAR");
    AppendCountryNames(text, MemberList(side), self);
  }
  text += GetText("DIAGAINST");
  AppendCountryNames(text, MemberList(other), self);
  out.push_back({std::move(text), kRelationWar});
}

std::vector<RelationSentence> RelationIconSentences(const Country& country) {
  std::vector<RelationSentence> out;
  const uint32_t self = country.GetIndex();
  if (country.alliance) AddAllianceLine(out, country, *country.alliance);
  if (TheGlobals)
    for (const ListNode<War*>* n = TheGlobals->wars.GetHead(); n; n = n->next) {
      const War* war = n->deleted ? nullptr : n->value;
      if (!war || !war->GetAttackers() || !war->GetDefenders()) continue;
      AddWarLine(out, country, *war->GetAttackers(), *war->GetDefenders());
      AddWarLine(out, country, *war->GetDefenders(), *war->GetAttackers());
    }
  AddNamed(out, "DIACCESS",
           Qualifying(self, [](const Country& c, uint32_t, uint32_t i) { return c.relations.HasAccess(i); }), self,
           kRelationAccess);
  AddNamed(out, "DIACCESS2", Qualifying(self, [](const Country&, uint32_t s, uint32_t i) {
             return GetCountryByIndex(static_cast<int32_t>(i))->relations.HasAccess(s);
           }),
           self, kRelationAccess);
  return out;
}

std::vector<RelationSentence> RelationGuaranteeSentences(const Country& country) {
  std::vector<RelationSentence> out;
  const uint32_t self = country.GetIndex();
  AddNamed(out, "DIGUAR",
           Qualifying(self, [](const Country& c, uint32_t, uint32_t i) { return c.relations.IsGuaranteeing(i); }),
           self, kRelationGuarantee);
  AddNamed(out, "DIGUAR2", Qualifying(self, [](const Country&, uint32_t s, uint32_t i) {
             return GetCountryByIndex(static_cast<int32_t>(i))->relations.IsGuaranteeing(s);
           }),
           self, kRelationGuarantee);
  AddNamed(out, "WECLAIMSON",
           Qualifying(self, [](const Country& c, uint32_t, uint32_t i) { return c.claims[i] != 0; }), self,
           kRelationClaim);
  // Index 0 is kept out so that a master of 0 names nobody.
  AddNamed(out, "CONTROLSBY",
           Qualifying(self, [](const Country& c, uint32_t, uint32_t i) { return i != 0 && c.relations.master == i; }),
           self, kRelationGuarantee);
  AddNamed(out, "WECONTROLS", Qualifying(self, [](const Country&, uint32_t s, uint32_t i) {
             // Without the test for 0, country 0 would be shown as controlling each country whose
             // master is 0.
             return s != 0 && GetCountryByIndex(static_cast<int32_t>(i))->relations.master == s;
           }),
           self, kRelationGuarantee);
  return out;
}

void RelationIconList(RelationListBox& list, const Country& country) { AddAll(list, RelationIconSentences(country)); }

void RelationGuaranteeList(RelationListBox& list, const Country& country) {
  AddAll(list, RelationGuaranteeSentences(country));
}
