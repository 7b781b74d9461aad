/*
 * Reads ministers from script blocks, writes them back, and translates between the numbers a
 * minister holds and the words that files and tables use for them. Loading accepts a block's
 * entries in any order, turns keywords into codes, and sets the fallback id and the owner only
 * once the block has ended well. Writing turns the codes back and puts the main ideology ahead of
 * the others, because loading takes the first one it meets as the main one. The lookup tables are
 * indexed by code, so a row's place is its meaning. The diplomatic modifiers at the end also feed
 * the cost lines of the effect description.
 */
#include "data/Minister.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/KeywordIds.h"
#include "core/ScriptBlockStream.h"
#include "core/Log.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "data/DomesticPolicy.h"

namespace {

// A row's place in the table is the personality number. That number goes into files as the trait
// and is compared as a literal in the modifier rules, so rows must not be reordered or removed.
struct PersonalityEntry {
  // Completes the text keys: suffix SILENT_LAWYER gives NPERSONALITY_SILENT_LAWYER for the name
  // and DPERSONALITY_SILENT_LAWYER for the description.
  const char* suffix;
  // ParsePersonality compares against these without regard to case and stops at the first match,
  // so a word repeated in a later row would not be reached.
  std::initializer_list<const char*> words;
};

// The personalities by index: key suffix and the words the minister tables use for them,
// misspellings included.
const PersonalityEntry kPersonalities[kPersonalityCount] = {
    {"NONE", {"none", "NA"}},  // 0
    {"BIASED_INTELLECTUAL", {"biased intellectual"}},  // 1
    {"IDEOLOGICAL_CRUSADER", {"ideological crusader"}},  // 2
    {"APOLOGETIC_CLERK", {"apologetic clerk"}},  // 3
    {"IRON_FISTED_BRUTE", {"iron fisted brute", "iron-fisted brute", "ironfisted brute"}},  // 4
    {"GREAT_COMPROMISER", {"great compromiser"}},  // 5
    {"GENERAL_STAFFER", {"general staffer"}},  // 6
    {"THE_CLOAK_N_DAGGER_SCHEMER", {"the cloak n dagger schemer", "the cloak-n-dagger schemer", "cloak-n-dagger schemer", "cloak and dagger schemer"}},  // 7
    {"ADMINISTRATIVE_GENIUS", {"administrative genius"}},  // 8
    {"RESOURCE_INDUSTRIALIST", {"resource industrialist"}},  // 9
    {"LAISSEZ_FAIRES_CAPITALIST", {"laissez faires capitalist", "laissez faire capitalist", "laissez-faires capitalist", "laissez fairez capitalist", "laissez-faire capitalist"}},  // 10
    {"THEORETICAL_SCIENTIST", {"theoretical scientist"}},  // 11
    {"MILITARY_ENTREPRENEUR", {"military entrepreneur", "military entreprenuer", "military entrepeneur"}},  // 12
    {"BATTLE_FLEET_PROPONENT", {"battle fleet proponent"}},  // 13
    {"SUBMARINE_PROPONENT", {"submarine proponent"}},  // 14
    {"TANK_PROPONENT", {"tank proponent"}},  // 15
    {"INFANTRY_PROPONENT", {"infantry proponent"}},  // 16
    {"AIR_TO_GROUND_PROPONENT", {"air to ground proponent", "air-to-ground proponent"}},  // 17
    {"AIR_TO_SEA_PROPONENT", {"air to sea proponent", "air-to-sea proponent"}},  // 18
    {"STRATEGIC_AIR_PROPONENT", {"strategic air proponent"}},  // 19
    {"SILENT_LAWYER", {"silent lawyer"}},  // 20
    {"COMPASSIONATE_GENTLEMAN", {"compassionate gentleman"}},  // 21
    {"CRIME_FIGHTER", {"crime fighter"}},  // 22
    {"PRINCE_OF_TERROR", {"prince of terror"}},  // 23
    {"BACK_STABBER", {"back stabber"}},  // 24
    {"MAN_OF_THE_PEOPLE", {"man of the people"}},  // 25
    {"EFFICIENT_SOCIOPATH", {"efficient sociopath"}},  // 26
    {"TECHNICAL_SPECIALIST", {"technical specialist"}},  // 27
    {"LOGISTICS_SPECIALIST", {"logistics specialist"}},  // 28
    {"POLITICAL_SPECIALIST", {"political specialist"}},  // 29
    {"DISMAL_ENIGMA", {"dismal enigma"}},  // 30
    {"INDUSTRIAL_SPECIALIST", {"industrial specialist"}},  // 31
    {"NAVAL_INTELLIGENCE_SPECIALIST", {"naval intelligence specialist"}},  // 32
    {"SCHOOL_OF_MANOEUVRE", {"school of maneuever", "school of maneuver", "school of manuever", "school of manoeuvre", "school of maneouvre"}},  // 33
    {"SCHOOL_OF_FIRE_SUPPORT", {"school of fire support"}},  // 34
    {"SCHOOL_OF_MASS_COMBAT", {"school of mass combat"}},  // 35
    {"SCHOOL_OF_PSYCHOLOGY", {"school of psychology"}},  // 36
    {"SCHOOL_OF_DEFENCE", {"school of defence", "school of defense"}},  // 37
    {"ELASTIC_DEFENCE_DOCTRINE", {"elastic defence doctrine", "elastic defense doctrine"}},  // 38
    {"STATIC_DEFENCE_DOCTRINE", {"static defense doctrine", "static defence doctrine"}},  // 39
    {"DECISIVE_BATTLE_DOCTRINE", {"decisive battle doctrine"}},  // 40
    {"ARMOURED_SPEARHEAD_DOCTRINE", {"armoured spearhead doctrine"}},  // 41
    {"GUNS_AND_BUTTER_DOCTRINE", {"guns and butter doctrine"}},  // 42
    {"OPEN_SEAS_DOCTRINE", {"open seas doctrine"}},  // 43
    {"DECISIVE_BATTLE_DOCTRINE2", {"decisive naval battle doctrine", "decisive naval doctrine"}},  // 44
    {"POWER_PROJECTION_DOCTRINE", {"power projection doctrine"}},  // 45
    {"INDIRECT_APPROACH_DOCTRINE", {"indirect approach doctrine"}},  // 46
    {"BASE_CONTROL_DOCTRINE", {"base control doctrine"}},  // 47
    {"AIR_SUPERIORITY_DOCTRINE", {"air superiority doctrine"}},  // 48
    {"NAVAL_AVIATION_DOCTRINE", {"naval aviation doctrine", "naval air doctrine"}},  // 49
    {"ARMY_AVIATION_DOCTRINE", {"army aviation doctrine", "army air doctrine"}},  // 50
    {"CARPET_BOMBING_DOCTRINE", {"carpet bombing doctrine"}},  // 51
    {"VERTICAL_ENVELOPMENT_DOCTRINE", {"vertical envelopment doctrine", "vertical envelopement doctrine"}},  // 52
    {"UNDISTINGUISHED_SUIT", {"undistinguished suite", "undistinguished suit", "undistiguished suit"}},  // 53
    {"AIR_SUPERIORITY_PROPONENT", {"air superiority proponent"}},  // 54
    {"CORRUPT_KLEPTOCRAT", {"corrupt kleptocrat"}},  // 55
    {"CROOKED_KLEPTOCRAT", {"crooked kleptocrat", "croocked kleptocrat", "croocked plutocrat", "crooked plutocrat"}},  // 56
    {"POWER_HUNGRY_DEMAGOGUE", {"power-hungry demagogue", "power hungry demagogue", "powerhungry demagogue"}},  // 57
    {"BARKING_BUFFOON", {"barking buffoon", "barking bufoon", "barking buffon"}},  // 58
    {"STERN_IMPERIALIST", {"stern imperialist", "stern imperalist"}},  // 59
    {"RUTHLESS_POWERMONGER", {"ruthless powermonger", "ruthless power monger", "ruthless power-monger"}},  // 60
    {"AUTOCRATIC_CHARMER", {"autocratic charmer"}},  // 61
    {"RESIGNED_GENERALISSIMO", {"resigned generalissimo", "resigned generallissimo", "resigned generallisimo", "resigned generalissomo"}},  // 62
    {"BENEVOLENT_GENTLEMAN", {"benevolent gentleman"}},  // 63
    {"WEARY_STIFF_NECK", {"weary stiff neck", "weary stiffneck", "weary stiff-neck"}},  // 64
    {"INSIGNIFICANT_LAYMAN", {"insignificant layman"}},  // 65
    {"DIE_HARD_REFORMER", {"die-hard reformer", "diehard reformer", "die hard reformer"}},  // 66
    {"PIG_HEADED_ISOLATIONIST", {"pig-headed isolationist", "pigheaded isolationist", "pig headed isolationist"}},  // 67
    {"POPULAR_FIGUREHEAD", {"popular figurehead", "popular figure-head", "popular figure head"}},  // 68
    {"SILENT_WORKHORSE", {"silent workhorse", "silent work horse", "silent work-horse"}},  // 69
    {"NAIVE_OPTIMIST", {"naive optimist"}},  // 70
    {"FLAMBOYANT_TOUGH_GUY", {"flamboyant tough guy", "flamboyant tough-guy", "flamboyant toughguy"}},  // 71
    {"HAPPY_AMATEUR", {"happy amateur"}},  // 72
    {"BACKROOM_BACKSTABBER", {"backroom backstabber", "back room backstabber", "backroom back stabber", "backroom back-stabber"}},  // 73
    {"SMILING_OILMAN", {"smiling oilman", "smiling oil-man", "smiling oil man"}},  // 74
    {"OLD_GENERAL", {"old general"}},  // 75
    {"OLD_ADMIRAL", {"old admiral"}},  // 76
    {"OLD_AIR_MARSHAL", {"old air marshal", "old air-marshal", "old airmarshal"}},  // 77
    {"POLITICAL_PROTEGE", {"political protege"}},  // 78
    {"AMBITIOUS_UNION_BOSS", {"ambitious union boss", "ambitious union-boss", "ambitious unionboss"}},  // 79
    {"CORPORATE_SUIT", {"corporate suit"}},  // 80
};

struct PositionEntry {
  uint32_t keyword;
  const char* textKey;
};
// Row order is the position code: KW_HeadOfState is 0, KW_ChiefOfStaff 6, KW_ChiefOfAir 9. Files
// carry the keyword and not the code, but the position field holds the index.
constexpr PositionEntry kPositions[kPositionCount] = {
    {KW_HeadOfState, "QORG_HEAD_OF_STATE"},
    {KW_HeadOfGovernment, "QORG_HEAD_OF_GOVERNMENT"},
    {KW_ForeignMinister, "QORG_FOREIGN_MINISTER"},
    {KW_ArmamentMinister, "QORG_ARMAMENT_MINISTER"},
    {KW_MinisterOfSecurity, "QORG_MINISTER_OF_SECURITY"},
    {KW_MinisterOfIntelligence, "QORG_MINISTER_OF_INTELLIGENCE"},
    {KW_ChiefOfStaff, "QORG_CHIEF_OF_STAFF"},
    {KW_ChiefOfArmy, "QORG_CHIEF_OF_ARMY"},
    {KW_ChiefOfNavy, "QORG_CHIEF_OF_NAVY"},
    {KW_ChiefOfAir, "QORG_CHIEF_OF_AIR"},
};

// By cabinet code 0..8.
constexpr uint32_t kCabinetKeywords[] = {KW_ruling,         KW_cabinet_a,        KW_cabinet_b,
                                         KW_shadow_fascist, KW_shadow_communist, KW_shadow_CE,
                                         KW_shadow_RS,      KW_shadow_LC,        KW_replacement};

struct LoyaltyEntry {
  const char* word;
  int32_t value;
};
// Both "Very Low" and "NA" give 0, so the word cannot be recovered from the number.
constexpr LoyaltyEntry kLoyalties[] = {{"Very Low", 0}, {"Low", 1},     {"Medium", 2}, {"High", 3},
                                       {"Very High", 4}, {"Undying", 5}, {"NA", 0}};

// Both token kinds are accepted because the callers use atoi, which stops at the decimal point: a
// text of 2.7 is read as 2.
bool IsNumber(const Token& t) { return t.id == TOK_NUMBER || t.id == TOK_FLOAT; }

// Builds a new block with one integer child per list value, in list order; an empty list gives an
// empty block. The caller takes the raw pointer and hangs it into its own tree.
ScriptBlockNode* IntListNode(const List<int32_t>& list) {
  auto* block = new ScriptBlockNode;
  for (auto* n = list.GetHead(); n; n = n->next) block->AddChild(new ScriptIntNode(n->value));
  return block;
}

}  // namespace

// ---- The record.

int Minister::Load(ScriptReader& reader) { return Load(reader, -1); }

// Reads entry by entry through a callback that gets the key and the value's first token. A value
// of an unexpected token kind is passed over for most keys, which leaves the field as it was.
int Minister::Load(ScriptReader& reader, int32_t currentCountry) {
  // Local to one call, so the first category of this block replaces the main ideology whatever the
  // field held before, its default of 4 included.
  bool categorySeen = false;
  const int32_t read = reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    const Token& v = reader.value;
    switch (reader.key.id) {
      case KW_id:
        // The id is a nested block, so its reader must consume it up to its own closing brace
        // before the next entry can be read. A failure there ends the whole minister with -1.
        if (v.id == TOK_OPEN_BRACE) {
          TypedId id;
          if (id.Read(reader) != 0) return -1;
          SetId(id);
        }
        break;
      case KW_name:
        if (v.id == TOK_NAME || v.id == TOK_QUOTE) SetName(v.text);
        break;
      case KW_picture:
        if (v.id == TOK_NAME || v.id == TOK_QUOTE) SetPicture(v.text);
        break;
      case KW_loyalty:
        if (IsNumber(v)) SetLoyalty(std::atoi(v.text));
        break;
      case KW_year:
        if (IsNumber(v)) year = std::atoi(v.text);
        break;
      case KW_trait:
        if (IsNumber(v)) {
          const int32_t trait = std::atoi(v.text);
          if (trait < 0 || trait >= kPersonalityCount)
            reader.ReportParseError("unknown personality type in scenario file (minister)");
          personality = trait;
        }
        break;
      case KW_position: {
        // PositionFromKeyword answers kPositionCount for a keyword it does not know, which is why
        // the test is for the upper bound and not for a negative number.
        const int32_t p = PositionFromKeyword(v.id);
        if (p >= kPositionCount) reader.ReportParseError("unknown government position in scenario file (minister)");
        position = p;
        break;
      }
      case KW_category: {
        // The first category becomes the main ideology and also enters the list. Repeated ones are
        // not added again, so the list gains no duplicates from a file.
        const int32_t c = IdeologyFromKeyword(v.id);
        if (!categorySeen) ideology = c;
        categorySeen = true;
        if (!ideologies.Contains(c)) ideologies.AddTail(c);
        break;
      }
      case KW_cabinet:
        // A keyword outside the cabinet table is filed as kCabinetReplacement. Unlike the
        // categories, repeated cabinets are kept as they come.
        cabinets.AddTail(CabinetFromKeyword(v.id));
        break;
      case KW_a_years:
      case KW_b_years:
        // Both keys share this branch, and the key read last decides which list is filled. A value
        // that does not open a brace leaves the lists alone.
        if (v.id == TOK_OPEN_BRACE && reader.ReadIntList(reader.key.id == KW_a_years ? aYears : bYears) != 0)
          return -1;
        break;
      default:
        reader.ReportParseError("unknown lhs in scenario file (minister)");
    }
    return kReadOn;
  });
  // Leaves before the id and the owner are settled, so a block that broke off does not get either
  // from the lines below.
  if (read != 0) return read;
  // A block without an id gets a number from NewTypedId, but under the minister type, so that it
  // is found among the ministers.
  if (GetTypedId()->IsNull()) SetId(TypedId(kMinisterIdType, NewTypedId().id));
  // Outside a country block (the globaldata section) there is no country to take.
  if (currentCountry >= 0) ownerCountry = currentCountry;
  return 0;
}

// Wraps WriteRecord in a block, so the node form and the direct form have the same children in the
// same order.
ScriptBlockNode* Minister::ToScriptNode() const {
  return BlockOf([this](ScriptChildSink& block) { WriteRecord(block); });
}

// The order of the category entries matters to Load; the years depend on the cabinets, which are
// therefore walked first.
void Minister::WriteRecord(ScriptChildSink& block) const {
  // The lists' nodes are read after the id and the texts are written.
  __builtin_prefetch(ideologies.GetHead());
  __builtin_prefetch(cabinets.GetHead());
  block.WillHoldMany();
  block.AddId(KW_id, *GetTypedId());
  block.AddString(KW_name, GetName());
  block.AddString(KW_picture, picture);
  block.AddWord(KW_position, PositionToKeyword(position));
  // Written ahead of the other categories and even if the list lacks it, since Load takes the
  // first category as the main ideology.
  block.AddWord(KW_category, IdeologyToKeyword(ideology));
  // Each list walked once (a save writes every minister of the world), not once a value.
  uint32_t held = 0;
  // Collects the list as one bit per ideology, which needs kIdeologyCount to be at most 32. Values
  // outside the range are left out, as shifting by them would be undefined. A list of 4, 2, 2, 0
  // gives bits 4, 2 and 0, a mask of 21.
  for (auto* n = ideologies.GetHead(); n; n = n->next)
    if (n->value >= 0 && n->value < kIdeologyCount) held |= 1u << n->value;
  // Goes by code and not by list order, and skips the main ideology already written. With main
  // ideology 4 and mask 21 it adds 0 and then 2, and the duplicate 2 is gone.
  for (int32_t c = 0; c < kIdeologyCount; ++c)
    if (c != ideology && (held >> c & 1)) block.AddWord(KW_category, IdeologyToKeyword(c));
  bool inA = false;
  bool inB = false;
  // Writes the memberships in list order and notes on the way whether cabinets A and B are among
  // them, which decides below whether their years are written.
  for (auto* n = cabinets.GetHead(); n; n = n->next) {
    block.AddWord(KW_cabinet, CabinetToKeyword(n->value));
    inA = inA || n->value == kCabinetA;
    inB = inB || n->value == kCabinetB;
  }
  // The personality goes out as its number and not as a word, so the order of kPersonalities is
  // part of the file format.
  block.AddInt(KW_trait, personality);
  block.AddInt(KW_year, year);
  // Years are tied to membership: they are written only for a cabinet the minister belongs to, and
  // then even if the list is empty.
  if (inA) block.AddChild(new ScriptAssignmentNode(KW_a_years, IntListNode(aYears)));
  if (inB) block.AddChild(new ScriptAssignmentNode(KW_b_years, IntListNode(bYears)));
}

// Out of range values move to the nearest end, so 95 becomes 80 and -3 becomes 0; the result can
// index kPersonalities.
void Minister::SetPersonality(int32_t value) { personality = std::clamp(value, 0, kPersonalityCount - 1); }

void Minister::SetLoyalty(int32_t value) { loyalty = std::clamp(value, 0, 4); }

// The strict comparison leaves room for the terminating zero, so 63 characters fit. A null or
// longer text keeps the previous picture instead of being cut short.
void Minister::SetPicture(const char* text) {
  if (text && std::strlen(text) < kMinisterPictureSize) CopyString(text, picture);
}

// The count is tested before the value is added, so the first ideology of an empty list also
// becomes the main one. Later ones leave the main ideology alone, and duplicates are not filtered
// here.
void Minister::AddIdeology(int32_t category) {
  if (ideologies.GetCount() == 0) ideology = category;
  ideologies.AddTail(category);
}

// The leading :: is needed: without it the name would find this member, which takes no argument,
// instead of the free function.
const char* Minister::GetIdeologyName() const { return ::GetIdeologyName(ideology); }
bool Minister::IsDemocratic() const { return IsDemocraticIdeology(ideology); }
bool Minister::IsLeftAuthoritarian() const { return IsLeftAuthoritarianIdeology(ideology); }
bool Minister::IsRightAuthoritarian() const { return IsRightAuthoritarianIdeology(ideology); }

const char* Minister::GetPersonalityName() const {
  const char* suffix = GetPersonalityKeySuffix(personality);
  if (!suffix) return nullptr;
  return GetText((std::string("NPERSONALITY_") + suffix).c_str());
}

const char* Minister::GetPersonalityDescription() const {
  const char* suffix = GetPersonalityKeySuffix(personality);
  // Empty and not null as in GetPersonalityName, because Describe builds a std::string from the
  // result, which must not be done from null.
  if (!suffix) return "";
  return GetText((std::string("DPERSONALITY_") + suffix).c_str());
}

std::string Minister::Describe() const {
  // Stops before the separator is added, so a minister without a personality shows no blank lines.
  if (personality == 0) return {};
  return std::string(GetPersonalityDescription()) + "\n \n" + DescribePersonalityEffects();
}

// ---- Vocabulary.

TypedId NewSharedMinisterId(const List<Minister*>& ministers) {
  // Starting from 0 makes an empty list, or one without ids of the minister type, begin at number
  // 1.
  uint32_t top = 0;
  for (const ListNode<Minister*>* n = ministers.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) {
      const TypedId id = *n->value->GetTypedId();  // packed: copied before use
      if (id.type == kMinisterIdType && id.id > top) top = id.id;
    }
  // With ids 3, 7 and 5 in the list the search starts at 8, and goes on to 9 if 8 is taken.
  // Nothing is reserved here: the caller must register the minister before asking again, or it
  // gets the same id.
  TypedId id(kMinisterIdType, top + 1);
  while (FindObject(id)) ++id.id;
  return id;
}

const char* GetPositionName(int32_t position) {
  return position >= 0 && position < kPositionCount ? GetText(kPositions[position].textKey) : nullptr;
}

int32_t PositionFromKeyword(uint32_t keyword) {
  for (int32_t i = 0; i < kPositionCount; ++i)
    if (kPositions[i].keyword == keyword) return i;
  return kPositionCount;
}

uint32_t PositionToKeyword(int32_t position) {
  // KW_tag stands for a position outside the table and is not a position keyword itself.
  return position >= 0 && position < kPositionCount ? kPositions[position].keyword : KW_tag;
}

int32_t CabinetFromKeyword(uint32_t keyword) {
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kCabinetKeywords)); ++i)
    if (kCabinetKeywords[i] == keyword) return i;
  return kCabinetReplacement;
}

uint32_t CabinetToKeyword(int32_t cabinet) {
  // An unknown code is written as KW_replacement, the counterpart of what CabinetFromKeyword does
  // with an unknown keyword.
  if (cabinet < 0 || cabinet >= static_cast<int32_t>(std::size(kCabinetKeywords))) return KW_replacement;
  return kCabinetKeywords[cabinet];
}

int32_t ParsePersonality(const char* text) {
  // Null is turned into an empty text so that the comparison and the report both get a valid
  // string.
  if (!text) text = "";
  for (int32_t i = 0; i < kPersonalityCount; ++i)
    for (const char* word : kPersonalities[i].words)
      if (CompareNoCase(text, word) == 0) return i;
  ReportCriticalError("Unknown minister personality: %s", text);
  return 0;
}

int32_t ParseMinisterLoyalty(const char* text) {
  if (!text) text = "";
  for (const LoyaltyEntry& e : kLoyalties)
    if (CompareNoCase(text, e.word) == 0) return e.value;
  ReportCriticalError("Unknown minister loyalty: %s", text);
  return 0;
}

// These personalities are described through computed cost lines. Others with a modifier, such as
// 64, 69 and 73, take their text from the effect table.
bool IsForeignMinisterPersonality(int32_t personality) { return personality >= 1 && personality <= 7; }

int32_t ShadowCabinetCode(int32_t i) {
  // This order is not the order of the codes: index 2 gives 7 and index 4 gives 5. The 0 for a bad
  // index equals kCabinetRuling, so a caller must keep the index within 0..4 itself.
  constexpr int32_t kCodes[] = {kCabinetShadowFascist, kCabinetShadowCommunist, kCabinetShadowLC,
                                kCabinetShadowRS, kCabinetShadowCE};
  return i >= 0 && i < 5 ? kCodes[i] : 0;
}

const char* GetPersonalityKeySuffix(int32_t personality) {
  return personality >= 0 && personality < kPersonalityCount ? kPersonalities[personality].suffix : nullptr;
}

// ---- Diplomatic modifiers.

float GetDiplomaticPersonalityModifier(int32_t personality, int32_t action, bool sameGroup, bool smallTarget) {
  // These two apply to every action and are answered before the switch. The result is a share
  // added to 1: 0.1 turns a base cost of 50 into 55, and a negative value makes the action
  // cheaper.
  if (personality == 64) return 0.1f;
  if (personality == 69) return 0.2f;
  const int32_t p = personality;
  switch (action) {
    case 1:
    case 2:
    case 3:
    case 14:
      // Personality 5 has the reduction with everyone, personality 1 only towards a country
      // outside its own group.
      if (p == 5 || (p == 1 && !sameGroup)) return -0.5f;
      break;
    case 4:
    case 5:
      if (p == 5) return -0.4f;
      break;
    case 6:
      if (p == 3) return 0.333f;
      if (p == 2 || p == 4) return -0.333f;
      break;
    case 7:
      if (p == 7) return -0.333f;
      if (p == 73) return -0.1f;
      break;
    case 8:
      if (p == 6) return -0.5f;
      break;
    case 9:
    case 10:
      // A modifier of -1 brings the cost to 0, since the base is multiplied by 1 plus the
      // modifier.
      if (p == 3) return -1.0f;
      break;
    case 11:
      if (p == 6) return -0.3333f;
      break;
    case 15:
      if (p == 4) return 0.5f;
      break;
    case 16:
      // A modifier of 1 doubles the cost.
      if (p == 7) return 1.0f;
      break;
    case 17:
      // The one place where smallTarget counts; with the flag off, personality 4 pays the full
      // cost here.
      if (p == 4 && smallTarget) return -0.3333f;
      break;
    case 18:
    case 21:
      // The two personalities mirror each other: 2 gains within the same group, 1 outside it.
      if ((p == 2 && sameGroup) || (p == 1 && !sameGroup)) return -0.75f;
      break;
    case 24:
      if (p == 3 || (p == 1 && !sameGroup)) return -1.0f;
      break;
    default:
      break;
  }
  return 0.0f;
}

// Tells the effect description which flags to ask the modifier with: 1 means another group, 2 a
// small target, 3 neither. It has to follow the conditions in GetDiplomaticPersonalityModifier
// when those change.
int32_t GetDiplomaticModifierCase(int32_t personality, int32_t action) {
  if (personality == 1) return 1;
  if (personality == 4 && (action == 6 || action == 17)) return 2;
  return 3;
}
