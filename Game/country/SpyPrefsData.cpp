/*
 * Reads and writes one espionage target. The table kFloats pairs each number's key with its field
 * and serves both directions: Read looks a key up in it, and WriteTo walks it in order. The
 * country and the home flag are handled apart, as they are not plain numbers.
 */
#include "country/SpyPrefsData.h"

#include "core/KeywordIds.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "country/CountryTag.h"

using namespace prefs;

namespace {

// In the order they are written.
constexpr FieldKey<SpyPrefsData, float> kFloats[] = {
    {KW_country_priorities, &SpyPrefsData::country_priorities},
    {KW_NumberOfSpies, &SpyPrefsData::NumberOfSpies},
    {KW_min_number_of_spies, &SpyPrefsData::min_number_of_spies},
    {KW_steal_blueprint, &SpyPrefsData::steal_blueprint},
    {KW_minister_assassination, &SpyPrefsData::minister_assassination},
    {KW_send_spy, &SpyPrefsData::send_spy},
    {KW_smear_campaign, &SpyPrefsData::smear_campaign},
    {KW_coup, &SpyPrefsData::coup},
    {KW_sabotage_industry, &SpyPrefsData::sabotage_industry},
    {KW_nuclear_sabotage, &SpyPrefsData::nuclear_sabotage},
    {KW_found_partisans, &SpyPrefsData::found_partisans},
    {KW_massmedia, &SpyPrefsData::massmedia},
    {KW_counter_espionage, &SpyPrefsData::counter_espionage},
    {KW_disrupt_techteam, &SpyPrefsData::disrupt_techteam},
};

// key = TAG, the country's tag as a name.
void AddTagName(ScriptChildSink* block, uint32_t key, uint32_t country) {
  // The country is held as an index and becomes a tag again only here. A tag unknown when read was
  // stored as 0, so the tag of record 0 is written in its place.
  Add(block, key, new ScriptKeywordNode(GetCountryTagRecord(country).tag));
}
// Mirrors the node version above: a change of tag must change the bytes as it changes the text.
void AddTagName(WrittenValues* block, uint32_t key, uint32_t country) {
  block->Call(kWrittenName, key);
  block->PutText(GetCountryTagRecord(country).tag);
}

}  // namespace

int32_t SpyPrefsData::Read(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Keep, [&] {
    const Token& value = reader.value;
    const uint32_t key = reader.key.id;
    // Keys outside the table give null and go on to the switch. A repeated key overwrites the
    // earlier value.
    if (float* f = FieldOf(*this, kFloats, key)) {
      *f = Float(value);
      return;
    }
    switch (key) {
      case KW_country: country = FindCountryByTag(value.text); return;
      case KW_home_defence: home_defence = YesNo(value); return;
      default: reader.ReportParseError("ai-prefs : Unexpected field");
    }
  });
}

template <class Sink>
void SpyPrefsData::WriteTo(Sink& record) const {
  Sink* block = &record;
  // Every field is written, zeros included. A new number needs only its field and a table entry to
  // be both read and saved.
  for (const auto& f : kFloats) AddFloat(block, f.key, this->*f.field);
  // SpyPrefs::Read tells the home record from a target by this flag, so it has to be written for a
  // saved record to return to its place.
  AddYesNo(block, KW_home_defence, home_defence);
  AddTagName(block, KW_country, country);
}

void SpyPrefsData::WriteRecord(ScriptChildSink& record) const { WriteTo(record); }
void SpyPrefsData::WriteValues(WrittenValues& values) const { WriteTo(values); }
