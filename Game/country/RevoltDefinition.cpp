/*
 * Fills the table of revolt definitions from the script file. LoadRevoltDefinitions turns each
 * top-level tag into a table index and hands the block to that entry's Read, which goes through
 * its statements up to the closing brace.
 */
#include "country/RevoltDefinition.h"

#include <cstdlib>

#include "core/Date.h"
#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "country/CountryTag.h"
#include "world/Province.h"

RevoltDefinition RevoltDefinitions[284];

namespace {

// A keyword not listed gives 4, the same value Read sets before it sees any statement.
uint32_t GovernmentOf(uint32_t keyword) {
  switch (keyword) {
    case KW_nazi: return 0;
    case KW_fascist: return 1;
    case KW_paternal_autocrat: return 2;
    case KW_social_conservative: return 3;
    case KW_social_liberal: return 5;
    case KW_social_democrat: return 6;
    case KW_left_wing_radical: return 7;
    case KW_leninist: return 8;
    case KW_stalinist: return 9;
    default: return 4;
  }
}

// The lists name provinces that the revolt hands over: an id off the map names none.
void ReadProvinceList(ScriptReader& reader, List<int32_t>& list) {
  // The ids are read into a list of their own and the valid ones appended, so a repeated statement
  // adds to the target instead of replacing it.
  List<int32_t> read;
  reader.ReadIntList(read);
  for (ListNode<int32_t>* n = read.GetHead(); n; n = n->next)
    if (!n->deleted && n->value > 0 && static_cast<uint32_t>(n->value) < kProvinceCount) list.AddTail(n->value);
}

}  // namespace

uint32_t RevoltDefinition::Read(ScriptReader& reader) {
  // Only these four fields are reset. The dates, lists, capital and noCountry keep what an earlier
  // block for the same index left, which also concerns unknown tags, as they share index 0.
  revolt = 1;
  liberate = 1;
  regularId = 0;
  intrinsicGovType = 4;
  return static_cast<uint32_t>(reader.ReadBlock(CutBlock::Keep, [&] {
    switch (reader.key.id) {
      case KW_date: Date::Load(date, reader); break;
      case KW_expirydate: Date::Load(expiryDate, reader); break;
      case KW_minimum: ReadProvinceList(reader, minimum); break;
      case KW_extra: ReadProvinceList(reader, extra); break;
      case KW_capital: capital = std::atoi(reader.value.text); break;
      case KW_revolt: revolt = reader.value.id == KW_yes; break;
      case KW_liberate: liberate = reader.value.id == KW_yes; break;
      // Here "no" is the statement's key and its value a country tag, not a yes/no answer.
      case KW_no: noCountry = FindCountryByTag(reader.value.text); break;
      case KW_regular_id: regularId = FindCountryByTag(reader.value.text); break;
      case KW_intrinsic_gov_type: intrinsicGovType = GovernmentOf(reader.value.id); break;
      default: reader.ReportParseError("Unknown statement.");
    }
  }));
}

void LoadRevoltDefinitions() {
  ScriptFile file("db\\revolt.txt", "r");
  ScriptReader reader(&file);
  reader.ReadFile([&] {
    const uint32_t country = FindCountryByTag(reader.key.text);
    if (reader.value.id == TOK_OPEN_BRACE) RevoltDefinitions[country].Read(reader);
  });
}
