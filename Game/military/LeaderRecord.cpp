// Leader blocks as the unit and country sections meet them: who keeps the leader read.
#include "core/ScriptReader.h"
#include "country/Country.h"
#include "military/Leader.h"

Leader* ReadLeaderBlock(ScriptReader& reader, Country* current) {
  auto* read = new Leader(kNullId);
  Leader* named = nullptr;
  const int32_t result = read->LoadNamed(reader, named);
  if (result == 0) {
    read->SetCountry(current);
    return read;
  }
  delete read;  // the spare: its values went into the leader it named
  return result == kLeaderNamedExisting ? named : nullptr;
}

Leader* LoadCountryLeader(ScriptReader& reader, Country& country) {
  Leader* leader = ReadLeaderBlock(reader, &country);
  if (!leader || leader->unit) return leader;
  if (leader->country && leader->country != &country) leader->country->leaders.Remove(leader);
  leader->SetCountry(&country);
  leader->SetUnit(nullptr);
  if (!country.leaders.Contains(leader)) country.leaders.AddTail(leader);
  return leader;
}
