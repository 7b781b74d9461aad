#pragma once
// A member of a country's government or of one of its shadow cabinets: a registered record
// (id type 9) with a personality, a loyalty, ideologies, a position and cabinet memberships.
#include <cstdint>
#include <string>

#include "core/Identity.h"
#include "core/List.h"
#include "core/NamedObject.h"

class ScriptBlockNode;
class ScriptChildSink;
class ScriptReader;

inline constexpr uint16_t kMinisterIdType = 9;
inline constexpr int32_t kPersonalityCount = 81;  // 0..80; 0 is none
inline constexpr int32_t kPositionCount = 10;
inline constexpr int32_t kMinisterPictureSize = 64;
// The owner a minister has before any country takes it.
inline constexpr int32_t kNoMinisterOwner = 164;
inline constexpr int32_t kDiplomaticActionCount = 28;
inline constexpr int32_t kSpyActionCount = 15;

// Cabinet codes.
enum MinisterCabinet : int32_t {
  kCabinetRuling = 0,
  kCabinetA = 1,
  kCabinetB = 2,
  kCabinetShadowFascist = 3,
  kCabinetShadowCommunist = 4,
  kCabinetShadowCE = 5,
  kCabinetShadowRS = 6,
  kCabinetShadowLC = 7,
  kCabinetReplacement = 8,
};

class Minister : public NamedObject, public RegisteredObject {
 public:
  Minister() = default;
  ~Minister() override = default;
  using NamedObject::HandleEvent;

  // Reads a minister block after its opening brace: 0 at the consumed closing brace, -1 when
  // the input ends inside it (the block is then dropped unfinished). The owner becomes the
  // country whose block is read; outside a country block the owner stays as it was.
  int Load(ScriptReader& reader) override;
  // Read through the country section that the reader is in; none: globaldata.
  int Load(ScriptReader& reader, int32_t currentCountry);
  virtual ScriptBlockNode* ToScriptNode() const;
  // The children of its block, as ToScriptNode has them.
  void WriteRecord(ScriptChildSink& block) const;
  virtual void AfterSave(void*) {}

  // 0..80: the personality table's size (81 entries).
  void SetPersonality(int32_t value);
  void SetIdeology(int32_t value) { ideology = value; }
  void SetLoyalty(int32_t value);
  // Kept only when shorter than 64 characters.
  void SetPicture(const char* text);
  void AddIdeology(int32_t category);
  bool HasIdeology(int32_t category) const { return ideologies.Contains(category); }

  const char* GetIdeologyName() const;
  bool IsDemocratic() const;
  bool IsLeftAuthoritarian() const;
  bool IsRightAuthoritarian() const;
  // The personality's name text; none (null) outside 0..80.
  const char* GetPersonalityName() const;
  // The personality's description text; empty outside 0..80.
  const char* GetPersonalityDescription() const;
  // The description followed by the effect lines; empty for personality 0.
  std::string Describe() const;
  // What the personality does in the rules, a line each; empty when the owning country
  // does not exist.
  std::string DescribePersonalityEffects() const;

  int32_t personality = 0;
  int32_t loyalty = 5;
  int32_t year = 0;
  int32_t ideology = 4;
  char picture[kMinisterPictureSize] = {};
  List<int32_t> ideologies;  // the main one first
  int32_t ownerCountry = kNoMinisterOwner;
  int32_t position = 0;
  List<int32_t> cabinets;
  List<int32_t> aYears;
  List<int32_t> bYears;
};

// An id for a minister the game makes while it runs, alike on every machine (each holds the
// same ministers; a machine's own id counter would differ): one above the highest minister id
// of the list, past any id already in use.
TypedId NewSharedMinisterId(const List<Minister*>& ministers);

// The position's text; none (null) outside 0..9.
const char* GetPositionName(int32_t position);
// 0..9 by the position keywords; 10 for any other keyword.
int32_t PositionFromKeyword(uint32_t keyword);
// The position's keyword; tag outside 0..9.
uint32_t PositionToKeyword(int32_t position);
int32_t CabinetFromKeyword(uint32_t keyword);
uint32_t CabinetToKeyword(int32_t cabinet);
// By the table words, without regard to case; "none" and "NA" give 0; any other text is
// reported and gives 0.
int32_t ParsePersonality(const char* text);
// "Very Low" 0 .. "Very High" 4, "Undying" 5, "NA" 0; any other text is reported, gives 0.
int32_t ParseMinisterLoyalty(const char* text);
bool IsForeignMinisterPersonality(int32_t personality);
// 3, 4, 7, 6, 5 for 0..4; 0 otherwise.
int32_t ShadowCabinetCode(int32_t i);
// The relative change one minister's personality makes to the cost of a diplomatic action.
float GetDiplomaticPersonalityModifier(int32_t personality, int32_t action, bool sameGroup, bool smallTarget);
// 1 for personality 1; 2 for personality 4 with action 6 or 17; 3 otherwise.
int32_t GetDiplomaticModifierCase(int32_t personality, int32_t action);
// The personality's key suffix ("NONE" .. "CORPORATE_SUIT"); null outside 0..80.
const char* GetPersonalityKeySuffix(int32_t personality);
