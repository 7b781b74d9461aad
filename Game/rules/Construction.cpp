/*
 * Keeps timed building sites, each a sprite and a progress bar whose fill is worked out from the
 * game date between a start and an end day. A site comes either from ConstructionList::Add, which
 * places it, appends it, tells the province and posts the expiry, or from the empty constructor
 * followed by Load, which posts the expiry itself. The sprite and bar are created on demand
 * through MakeParts, so until then the position and action wait in plain members that Save can
 * also read. Timer ticks forwarded by the list refresh the bar.
 */
#include "rules/Construction.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/Date.h"
#include "core/KeywordIds.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "core/Token.h"
#include "country/CountryTag.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "military/ProgressBarSprite.h"
#include "world/Map.h"
#include "world/Province.h"
#include "world/UnitSprite.h"

namespace {

constexpr int32_t kBarWidth = 44, kBarHeight = 7, kBarBorder = 2;

// A date as a count of 30-day months' days.
int32_t DayCount(const GameDate& d) { return (d.year * 12 + d.month) * 30 + d.day; }

// Text that does not start with a number gives 0, as atoi does.
int32_t Int(const Token& value) { return std::atoi(value.text); }

}  // namespace

Construction::Construction(int32_t action, uint32_t siteFlags, const GameDate& end, uint32_t provinceId,
                           uint32_t countryIndex, int32_t level, uint8_t successFlag)
    : success(successFlag),
      flags(siteFlags),
      startdate(GetGameDate()),
      enddate(end),
      country(countryIndex),
      province(provinceId) {
  // Counted in both constructors and taken back in the destructor, so the live count stays exact.
  ++liveCount;
  // The parts must exist here, because the next lines use figure_ directly.
  MakeParts();
  figure_->SetAction(action);
  if (level != 0) figure_->SetLevel(level);
  AssignNewId();
}

Construction::Construction() { ++liveCount; }

Construction::~Construction() {
  --liveCount;
  delete figure_;
  delete bar_;
}

void Construction::MakeParts() const {
  if (figure_) return;
  figure_ = new UnitSprite();
  bar_ = new ProgressBarSprite(kBarWidth, kBarHeight, kBarBorder);
  // What a site made at once would have been given by now, in the same order.
  if (actionPending_) figure_->SetAction(pendingAction_);
  // The bar is placed from the figure's sprite height, so the figure comes first; a height of 31
  // puts the bar 15 below the point.
  figure_->SetPosition(x_, y_);
  bar_->SetPosition(x_, y_ + figure_->GetSprite()->GetHeight() / 2);
}

UnitSprite& Construction::Figure() const {
  MakeParts();
  return *figure_;
}

ProgressBarSprite& Construction::Bar() const {
  MakeParts();
  return *bar_;
}

// Days are counted in 30-day months and the hour is ignored. From 1 March to 1 June is 90 days, so
// 16 March gives 15 * 100 / 90 = 16. Dates before the start clamp to 0, dates past the end to 100.
int32_t Construction::GetProgress(const GameDate& now) const {
  const int32_t total = DayCount(enddate) - DayCount(startdate);
  if (total <= 0) return 100;
  return std::clamp((DayCount(now) - DayCount(startdate)) * 100 / total, 0, 100);
}

int Construction::HandleEvent(CKQEvent* event) {
  if (!event) return 0;
  if (event->GetType() == CKQEVT_TIMER_TICK_LOOP) {
    // lastPercent starts at -1, so the first tick sets the bar even at 0; after that only a
    // changed percentage does.
    if (const int32_t p = GetProgress(GetGameDate()); p != lastPercent) {
      Bar().SetValueWithCountryColour(p, country);
      lastPercent = p;
    }
  }
  return Figure().HandleEvent(event);
}

std::string Construction::GetTooltip(int32_t x, int32_t y) const {
  const GameDate now = GetGameDate();
  // The end is tested in hours but the remainder is counted in days: 45 days left shows 1 month,
  // 29 days or fewer shows the second text.
  if (!HitTest(x, y) || enddate.ToHours() <= now.ToHours()) return {};
  const int32_t months = (DayCount(enddate) - DayCount(now)) / 30;
  if (months >= 1) return FormatChecked(GetTextOrKey("CONSTRUCTIONREMAIN"), static_cast<long>(months));
  return GetTextOrKey("CONSTRUCTIONREMAIN2");
}

void Construction::SetPosition(int32_t x, int32_t y) {
  x_ = x;
  y_ = y;
  // Without a figure the stored point is enough, since MakeParts applies it later.
  if (!figure_) return;
  figure_->SetPosition(x, y);
  bar_->SetPosition(x, y + figure_->GetSprite()->GetHeight() / 2);
}

bool Construction::HitTest(int32_t x, int32_t y) const { return Bar().HitTest(x, y) || Figure().HitTest(x, y); }

void Construction::Draw() {
  if (TheMap && !(TheMap->GetDrawFlags() & flags)) return;
  Figure().Draw(0);
  Bar().Draw(0);
}

void Construction::PostExpiry() {
  if (!TheScheduler) return;  // a reader outside a game
  // The event carries the province and the site's id, so both, and the end date, must be set
  // before this call.
  PostEventLocalAt(new EventSize24(CKQEVT_EXPIRE_CONSTRUCTION, TypedId(4, province), *GetTypedId(), 0), enddate);
}

int Construction::Load(ScriptReader& reader) {
  int32_t x = 0, y = 0;
  const int32_t result = reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    const Token& value = reader.value;
    switch (reader.key.id) {
      case KW_success: success = std::strcmp(value.text, "yes") == 0 ? 1 : 0; break;
      // A level needs a figure, so this makes the parts at once; MakeParts hands over a pending
      // action first, keeping action before level.
      case KW_level: Figure().SetLevel(Int(value)); break;
      case KW_action:
        // A second action, or one after the level, goes to a figure made now, as it went.
        if (figure_ || actionPending_) {
          Figure().SetAction(Int(value));
        } else {
          actionPending_ = true;
          pendingAction_ = Int(value);
        }
        break;
      // An unknown tag builds for no country.
      case KW_tag: country = FindCountryByTag(value.text); break;
      case KW_startdate:
      case KW_enddate:
        if (value.id != TOK_OPEN_BRACE ||
            Date::Load(reader.key.id == KW_startdate ? startdate : enddate, reader) != 0)
          return -1;
        break;
      case KW_province: {
        const int32_t id = Int(value);
        // Checked while still signed, so a negative number is caught before the cast turns it into
        // a large index.
        if (id < 1 || id >= static_cast<int32_t>(kProvinceCount)) reader.ReportParseError("construction: Out of range province");
        province = static_cast<uint32_t>(id);
        break;
      }
      // strtoul accepts a minus sign, so flags with the top bit set, which Save casts to a
      // negative int, return as the same 32 bits.
      case KW_flags: flags = static_cast<uint32_t>(std::strtoul(value.text, nullptr, 10)); break;
      case KW_x: x = Int(value); break;
      case KW_y: y = Int(value); break;
      case KW_id: {
        TypedId id;
        if (value.id != TOK_OPEN_BRACE || id.Read(reader) != 0) return -1;
        SetId(id);
        break;
      }
      default: reader.ReportParseError("construction: Unexpected field");
    }
    return kReadOn;
  });
  if (result != 0) return -1;
  // A block without an id gets a new one before PostExpiry puts it in the event.
  if (GetTypedId()->IsNull()) AssignNewId();
  SetPosition(x, y);
  // Once the block is whole, so that the province is known whatever the key order.
  PostExpiry();
  return 0;
}

ScriptBlockNode* Construction::Save() const {
  auto* block = new ScriptBlockNode;
  // Once made, the figure holds the current point and action; before that the waiting members do.
  const Point at = figure_ ? figure_->GetPosition() : Point{x_, y_};
  const int32_t action = figure_ ? figure_->GetKey().action : actionPending_ ? pendingAction_ : SpriteKey{}.action;
  auto put = [&](uint32_t key, ScriptNode* value) { block->AddChild(new ScriptAssignmentNode(key, value)); };
  put(KW_id, GetTypedId()->ToScriptNode());
  put(KW_action, new ScriptIntNode(action));
  put(KW_province, new ScriptIntNode(static_cast<int32_t>(province)));
  put(KW_flags, new ScriptIntNode(static_cast<int32_t>(flags)));
  put(KW_startdate, Date::Save(startdate));
  put(KW_enddate, Date::Save(enddate));
  put(KW_x, new ScriptIntNode(at.x));
  put(KW_y, new ScriptIntNode(at.y));
  put(KW_tag, new ScriptStringNode(GetCountryTagRecord(country).tag));
  return block;
}

Construction* ConstructionList::Add(int32_t action, int32_t x, int32_t y, uint32_t flags, const GameDate& end,
                                    uint32_t province, uint32_t country, int32_t level, uint8_t success) {
  auto* site = new Construction(action, flags, end, province, country, level, success);
  site->SetPosition(x, y);
  AddTail(site);
  // The frame tick steps a province's sites only once its byte says it has some.
  if (Province* where = GetProvince(province)) where->NoteSiteAdded();
  site->PostExpiry();
  return site;
}

void ConstructionList::DrawAll() {
  for (auto* n = GetHead(); n; n = n->next)
    if (!n->deleted && n->value) n->value->Draw();
}

void ConstructionList::ForwardEvent(CKQEvent* event) {
  for (auto* n = GetHead(); n; n = n->next)
    if (!n->deleted && n->value) n->value->HandleEvent(event);
}

Construction* ConstructionList::HitTest(int32_t x, int32_t y) const {
  for (auto* n = GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->HitTest(x, y)) return n->value;
  return nullptr;
}

bool ConstructionList::RemoveAndDelete(const Construction* site) {
  for (auto* n = GetHead(); n; n = n->next)
    if (!n->deleted && n->value == site) {
      Construction* gone = n->value;
      // The site leaves the list before it is freed, and the walk ends here because its node may
      // no longer be valid.
      Remove(gone);
      delete gone;
      return true;
    }
  return false;
}

void ConstructionList::DeleteAll() {
  // Nodes marked deleted are skipped, as RemoveAndDelete may already have freed their site.
  for (auto* n = GetHead(); n; n = n->next)
    if (!n->deleted) delete n->value;
  RemoveAll();
}
