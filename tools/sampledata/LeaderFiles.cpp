/*
 * Produces a list of random surnames per country tag and one leaders file each for GER and ENG.
 * All names come from one seeded syllable function, so every run gives the same output. The
 * surname list is written through the data folder, but the leaders files are opened by relative
 * path, so the global data root is pointed at that folder first and put back afterwards.
 */
#include "LeaderFiles.h"

#include <cstdio>
#include <string>

#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/TypedId.h"
#include "military/Leader.h"
#include "platform/PathResolver.h"

namespace sample {

namespace {

// Invented surnames from syllables: deterministic, never a real person's.
std::string Surname(int seed) {
  static const char* const kFirst[] = {"Bar", "Kel", "Dor", "Mav", "Tor", "Lin", "Ves", "Hal", "Ram", "Sud"};
  static const char* const kSecond[] = {"ock", "ein", "avel", "undt", "orre", "ash", "ivar", "emon"};
  // The last digit picks the first syllable and the tens the second, so seed 14 gives "Torein".
  // Names repeat after 80 seeds, and a seed must not be negative, since it indexes the arrays.
  return std::string(kFirst[seed % 10]) + kSecond[(seed / 10) % 8];
}

void WriteRandomNames(DataFolder& out) {
  std::string text;
  struct Country {
    const char* tag;
    int count;
  };
  // A few dozen for the majors, some for minors.
  const Country countries[] = {{"GER", 36}, {"ENG", 32}, {"FRA", 30}, {"ITA", 24}, {"SOV", 30},
                               {"USA", 30}, {"JAP", 26}, {"POL", 8},  {"HOL", 6},  {"BEL", 6}};
  // The seed runs on across countries. Its step of 7 shares no factor with 80, so no name repeats
  // within a country of up to 80 entries.
  int seed = 0;
  for (const Country& c : countries)
    for (int i = 0; i < c.count; ++i, seed += 7) text += std::string(c.tag) + ";" + Surname(seed) + "\r\n";
  out.WriteText("db\\randomleaders.csv", text);
}

// Traits that suit the leader's service and the years from which he may hold each rank.
void AddCareer(Leader& leader, int i) {
  static const int kTraits[3][2] = {{7, 2}, {10, 12}, {15, 14}};  // land, naval, air
  // The category is used as an index here, so it must be set to 0, 1 or 2 before this call.
  leader.AddTrait(kTraits[leader.category][i % 2]);
  if (i % 2 == 0) leader.AddTrait(leader.category == 0 ? 1 : 13);
  // Higher indices get earlier years: for i = 2 they are 1947, 1944, 1941 and 1938.
  for (int r = 0; r < 4; ++r) leader.rankYear[r] = 1945 - 3 * r + i;
}

// The leaders of a country as the game's leader table writes them.
void WriteLeadersFile(const char* tag, uint32_t firstId, int seed) {
  LeaderTable table;
  for (int i = 0; i < 5; ++i) {
    auto* leader = new Leader(TypedId(kLeaderIdType, firstId + static_cast<uint32_t>(i)));
    leader->SetName((std::string(i % 2 ? "Adm. " : "Gen. ") + Surname(seed + 11 * i)).c_str());
    leader->SetCategory(i % 3);
    leader->rank = i % 4;
    leader->maxSkill = 3 + i;
    leader->SetSkill(1 + i % 4);
    leader->startYear = 1933 + i;
    leader->endYear = 1950 + i;
    if (i == 1) leader->AddTrait(13);
    AddCareer(*leader, i);
    if (i == 4) leader->dormant = 1;
    table.AddTail(leader);
  }
  ScriptBlockNode* block = table.Write();
  block->AddRef();
  ScriptFileRef file;
  file.Open((std::string("db\\leaders\\leaders") + tag).c_str(), "w");
  // Only the children are written, at indent 0, so the enclosing block leaves no trace in the
  // file.
  for (ListNode<ScriptNode*>* n = block->children.GetHead(); n; n = n->next) n->value->Write(file, 0);
  file.Close();
  block->Release();
}

}  // namespace

void WriteLeaderFiles(DataFolder& out) {
  WriteRandomNames(out);
  const std::string previousRoot = platform::GetDataRoot();
  platform::SetDataRoot(out.Root());
  platform::ClearPathCache();
  WriteLeadersFile("GER", 3001, 3);
  WriteLeadersFile("ENG", 1001, 5);
  platform::SetDataRoot(previousRoot);
  platform::ClearPathCache();
}

}  // namespace sample
