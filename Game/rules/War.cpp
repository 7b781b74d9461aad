/*
 * Keeps one war between two country groups, scores it, and turns it into script nodes and back.
 * Two kinds of score live side by side: the byte tables answer the attacker and defender score
 * queries, while the war score is worked out afresh from who owns and who controls provinces. Each
 * table borrows the group of its side, so a group must be changed through the setters, which keep
 * both pointers in step.
 */
#include "rules/War.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/FormatArgs.h"
#include "core/KeywordIds.h"
#include "core/Log.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/Date.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "rules/CountryGroup.h"
#include "rules/DiplomaticScript.h"
#include "world/Province.h"

namespace {

constexpr uint32_t kCells = 284;

float PointsWorth(uint32_t province, uint32_t country) {
  const Province* p = GetProvince(province);
  return p && country ? static_cast<float>(p->points) : 0.0f;
}

ProvinceWorthQuery g_worth = PointsWorth;

Country* CountryAt(uint32_t index) { return GetCountryByIndex(static_cast<int32_t>(index)); }

uint32_t MemberCount(const CountryGroup* group) { return group ? group->GetMembers().GetCount() : 0; }

// An empty or absent group leaves the sum whole instead of dividing by zero; otherwise the
// fraction is dropped, so 190 shared by 4 members gives 47.
uint32_t Divided(uint32_t sum, const CountryGroup* other) {
  const uint32_t n = MemberCount(other);
  return n ? sum / n : sum;
}

bool Contains(const std::vector<uint32_t>& list, uint32_t value) {
  for (uint32_t v : list)
    if (v == value) return true;
  return false;
}

// Reads tag-keyed assignments; each name key hands its value to the reader for that index.
template <typename Fn>
int32_t ReadTagged(ScriptReader& reader, Fn&& take) {
  // Keys that are not names are passed over, while an unknown tag ends the reading with -2. A
  // nonzero result from take also ends it and is passed on.
  return reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    if (!diplo::IsNameToken(reader.key.id)) {
      if (reader.value.id == TOK_OPEN_BRACE) reader.SkipBlock();
      return kReadOn;
    }
    const uint32_t index = FindCountryByTag(reader.key.text);
    if (index == 0 || index >= kCells) {
      reader.ReportParseError("illegal tag");
      return -2;
    }
    if (const int32_t got = take(index); got != 0) return got;
    return kReadOn;
  });
}

}  // namespace

// Null puts the points rule back, so g_worth can be called without a check.
void InstallProvinceWorthQuery(ProvinceWorthQuery query) { g_worth = query ? query : PointsWorth; }

float GetProvinceWorth(uint32_t province, uint32_t country) { return g_worth(province, country); }

void WarScoreRecord::Clear() { std::memset(cells, 0, sizeof cells); }

void WarScoreRecord::SetScore(uint32_t column, uint8_t value) {
  cells[column % kCells] = value > kMaxScore ? kMaxScore : value;
}

uint32_t WarScoreRecord::GetTotal() const {
  uint32_t sum = 0;
  for (uint8_t c : cells) sum += c;
  return sum;
}

ScriptBlockNode* WarScoreRecord::Save() const {
  auto* block = new ScriptBlockNode;
  // Zero cells are left out, and Load touches only the cells it finds named, so a record must be
  // clear before loading to come back the same.
  for (uint32_t o = 0; o < kCells; ++o)
    if (cells[o]) block->AddChild(new ScriptAssignmentNode(diplo::TagKey(o), new ScriptIntNode(cells[o])));
  return block;
}

int32_t WarScoreRecord::Load(ScriptReader& reader) {
  return ReadTagged(reader, [&](uint32_t index) {
    cells[index] = static_cast<uint8_t>(std::atoi(reader.value.text));
    return 0;
  });
}

void WarSide::CopyCountry(uint32_t to, uint32_t from) {
  to %= kCells;
  from %= kCells;
  rows[to] = rows[from];
  // This pass covers the freshly copied row too, so to's cell against itself takes the value of
  // from's cell against itself. The cap applies to the bytes written here, not to the row copied
  // above.
  for (WarScoreRecord& r : rows) r.cells[to] = r.cells[from] > WarScoreRecord::kMaxScore ? WarScoreRecord::kMaxScore : r.cells[from];
}

ScriptBlockNode* WarSide::Save() const {
  auto* block = new ScriptBlockNode;
  // Members come from the borrowed group; rows of countries outside it are not written, whatever
  // they hold.
  for (uint32_t m : MembersOf(side))
    block->AddChild(new ScriptAssignmentNode(diplo::TagKey(m), GetRow(m).Save()));
  return block;
}

int32_t WarSide::Load(ScriptReader& reader) {
  return ReadTagged(reader, [&](uint32_t index) -> int32_t {
    // A value without a block is ignored. Rows are filled by tag without asking the group, so the
    // tables can be read before the sides are known, which is the order War::Save writes them in.
    if (reader.value.id != TOK_OPEN_BRACE) return 0;
    return rows[index].Load(reader);
  });
}

War::War(const TypedId& id) {
  if (!id.IsNull()) SetId(id);
}

War::~War() {
  delete attackers;
  delete defenders;
  involved.RemoveAll();
}

void War::SetAttackers(CountryGroup* group) {
  // Setting the group already held must not delete it. The table's pointer has to move along, or
  // it would point at a deleted group; the rows keep their scores.
  if (attackers != group) delete attackers;
  attackers = group;
  attackerScores.side = group;
}

void War::SetDefenders(CountryGroup* group) {
  if (defenders != group) delete defenders;
  defenders = group;
  defenderScores.side = group;
}

WarScoreRecord& War::GetScoreRecord(uint32_t country) {
  if (attackers && attackers->IsMember(country)) return attackerScores.GetRow(country);
  return defenderScores.GetRow(country);
}

namespace {

// Both countries given yield one cell. A member alone yields its row's total shared among the
// other side, an opponent alone its column's sum undivided, and neither yields the whole table's
// sum, divided once at the end.
int32_t TableScore(const WarSide& table, const CountryGroup* other, uint32_t member, uint32_t opponent) {
  if (member && opponent) return table.GetRow(member).GetScore(opponent);
  if (member) return static_cast<int32_t>(Divided(table.GetRow(member).GetTotal(), other));
  uint32_t sum = 0;
  // All 284 rows are walked, not just the members', so any scores held for countries outside the
  // side count as well.
  for (uint32_t m = 0; m < kCells; ++m) sum += opponent ? table.GetRow(m).GetScore(opponent) : table.GetRow(m).GetTotal();
  return static_cast<int32_t>(opponent ? sum : Divided(sum, other));
}

struct ScoreParts {
  float a = 0, b = 0;
  int32_t score = 0;
};

}  // namespace

int32_t War::GetAttackerScore(uint32_t member, uint32_t opponent) const {
  return TableScore(attackerScores, defenders, member, opponent);
}

int32_t War::GetDefenderScore(uint32_t opponent, uint32_t member) const {
  return TableScore(defenderScores, attackers, member, opponent);
}

// The country only settles which side is its own: one not among the attackers sees the war as a
// defender. Example: with 3 enemy provinces held, worth 30 of the enemy's 60, and none lost, a is
// the larger of 3 and 50 and b is 0; if one of the three is a capital, the result is 70.
int32_t War::GetWarScore(uint32_t country, uint32_t own, uint32_t enemy, bool keep) {
  const bool attacker = attackers && attackers->GetMembers().Contains(country);
  const CountryGroup* ownSide = attacker ? attackers : defenders;
  const CountryGroup* enemySide = attacker ? defenders : attackers;
  const std::vector<uint32_t> owns = own ? std::vector<uint32_t>{own} : MembersOf(ownSide);
  const std::vector<uint32_t> enemies = enemy ? std::vector<uint32_t>{enemy} : MembersOf(enemySide);
  WarScoreStatistics s;
  // One side's provinces: their worth, and what the other side controls of them.
  auto walk = [](const std::vector<uint32_t>& holders, const std::vector<uint32_t>& takers, float& total,
                 uint32_t& count, float& taken, uint32_t& takenCount, uint32_t& capitals) {
    if (takers.empty() || !CountryAt(takers.front())) return;
    for (uint32_t e : holders) {
      const Country* c = CountryAt(e);
      if (!c) continue;
      for (const ListNode<uint32_t>* n = c->owned_provinces.GetHead(); n; n = n->next) {
        if (n->deleted) continue;
        const Province* p = GetProvince(n->value);
        // Worth is asked for the owner, not the taker, and added before the controller is looked
        // at, so provinces without a controller still count towards the total.
        const float worth = GetProvinceWorth(n->value, e);
        total += worth;
        ++count;
        if (!p || !p->controller) continue;
        const uint32_t controller = p->controller->GetIndex();
        if (!Contains(takers, controller)) continue;
        taken += worth;
        ++takenCount;
        if (n->value == c->capital) ++capitals;
      }
    }
  };
  walk(enemies, owns, s.enemyTotalValue, s.enemyCount, s.enemyHeldValue, s.enemyHeld, s.enemyCapitalsHeld);
  walk(owns, enemies, s.ownTotalValue, s.ownCount, s.ownLostValue, s.ownLost, s.ownCapitalsLost);
  // A side without provinces, or with worthless ones, would make the shares below divide by zero.
  if (s.enemyTotalValue < 1.0f) s.enemyTotalValue = 1.0f;
  if (s.ownTotalValue < 1.0f) s.ownTotalValue = 1.0f;
  if (s.enemyCount < 1) s.enemyCount = 1;
  if (s.ownCount < 1) s.ownCount = 1;
  const float held = static_cast<float>(s.enemyHeld), lost = static_cast<float>(s.ownLost);
  // Each half is the larger of the lead in provinces and the percentage of worth taken: 12 held
  // against 2 lost, with 5 percent of the worth, gives 10.
  const float a = std::max(held - lost, s.enemyHeldValue * 100.0f / s.enemyTotalValue);
  const float b = std::max(lost - held, s.ownLostValue * 100.0f / s.ownTotalValue);
  float score = a - b + 20.0f * (static_cast<float>(s.enemyCapitalsHeld) - static_cast<float>(s.ownCapitalsLost));
  // Kept before the score is clamped, with the totals already raised to at least 1.
  if (keep) statistics = s;
  score = std::min(100.0f, std::max(-100.0f, score));
  return static_cast<int32_t>(std::lround(score));
}

const char* War::GetWarScoreText(uint32_t country, uint32_t own, uint32_t enemy) {
  // One string serves all wars, so a pointer from an earlier call must not be used after this one,
  // even if it came from another war.
  static std::string text;
  // Replaces the statistics the war kept before; the lines below read the new ones.
  GetWarScore(country, own, enemy, true);
  const WarScoreStatistics& s = statistics;
  const float held = static_cast<float>(s.enemyHeld), lost = static_cast<float>(s.ownLost);
  const float a = s.enemyTotalValue < 1.0f ? 0.0f : std::max(held - lost, s.enemyHeldValue * 100.0f / s.enemyTotalValue);
  const float b = s.ownTotalValue < 1.0f ? 0.0f : std::max(lost - held, s.ownLostValue * 100.0f / s.ownTotalValue);
  const int32_t held20 = 20 * static_cast<int32_t>(s.enemyCapitalsHeld);
  const int32_t lost20 = 20 * static_cast<int32_t>(s.ownCapitalsLost);
  float sum = static_cast<float>(held20 - lost20) - b + a;
  if (sum > 100.0f) sum = 100.0f;
  text = FormatCheckedArgs(GetText("WS_1"), {s.enemyHeldValue, s.enemyTotalValue, a}) + "\n";
  text += FormatCheckedArgs(GetText("WS_2"), {s.ownLostValue, s.ownTotalValue, b}) + "\n";
  text += FormatCheckedArgs(GetText("WS_3"), {static_cast<int>(s.enemyCapitalsHeld), held20}) + "\n";
  text += FormatCheckedArgs(GetText("WS_4"), {static_cast<int>(s.ownCapitalsLost), lost20}) + "\n";
  text += FormatCheckedArgs(GetText("WS_SUM"), {sum}) + "\n";
  // The screens keep the text in a fixed buffer.
  if (text.size() > 8191) text.resize(8191);
  return text.c_str();
}

ScriptBlockNode* War::Save() const {
  auto* block = new ScriptBlockNode;
  diplo::Add(block, KW_id, GetTypedId()->ToScriptNode());
  diplo::Add(block, KW_date, Date::Save(startDate));
  diplo::Add(block, KW_enddate, Date::Save(endDate));
  diplo::Add(block, KW_defenderscore, defenderScores.Save());
  diplo::Add(block, KW_attackerscore, attackerScores.Save());
  if (attackers) diplo::Add(block, KW_attackers, attackers->Save());
  if (defenders) diplo::Add(block, KW_defenders, defenders->Save());
  return block;
}

int32_t War::Load(ScriptReader& reader) {
  const int32_t read = reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    const bool block = reader.value.id == TOK_OPEN_BRACE;
    const uint32_t key = reader.key.id;
    if ((key == KW_attackers || key == KW_defenders || key == KW_attackerscore || key == KW_defenderscore) && !block)
      reader.ReportParseError("no left curly");
    int32_t got = 0;
    switch (key) {
      case KW_id: {
        if (!block) break;
        TypedId id;
        if (id.Read(reader) != 0) return -1;
        SetId(id);
        break;
      }
      case KW_date:
      case KW_enddate:
        if (block && Date::Load(key == KW_date ? startDate : endDate, reader) != 0) return -1;
        break;
      case KW_attackers:
      case KW_defenders: {
        // The war owns the new group before it is read, so a failed read leaks nothing; a repeated
        // block deletes the earlier group and takes its place.
        auto* group = new CountryGroup(kNullId, CountryGroup::kWarSide);
        if (key == KW_attackers)
          SetAttackers(group);
        else
          SetDefenders(group);
        got = group->Load(reader);
        break;
      }
      case KW_attackerscore: got = attackerScores.Load(reader); break;
      case KW_defenderscore: got = defenderScores.Load(reader); break;
      default: reader.ReportParseError("WAR : Unexpected field");
    }
    if (got != 0) return got;
    return kReadOn;
  });
  if (read != 0) return read;
  if (GetTypedId()->IsNull()) AssignNewId();
  if (!attackers || !defenders) ReportCriticalError("War specified without both attacker and defender ");
  return 0;
}

// The country must be set beforehand; one not among the attackers gets the defenders. Both
// pointers are borrowed from the war and must not outlive it.
void WarSideView::GetSideOf(War& war) {
  if (war.GetAttackers() && war.GetAttackers()->GetMembers().Contains(country)) {
    side = war.GetAttackers();
    scores = &war.attackerScores;
  } else {
    side = war.GetDefenders();
    scores = &war.defenderScores;
  }
}
