#pragma once
// What the editor knows of a technology's effect commands ("type", "which", "value",
// "where", "when") and of research component skills.
#include <cstdint>
#include <string>

#include "NameTables.h"
#include "vcl/Classes.h"

struct TTechEffectRow {
  const char* Token;
  const char* Name;
  uint8_t Which;  // kind of target of "which"
  uint8_t Value;  // kind of "value"
  uint8_t Where;  // 0 none, 1 may say "relative", 2 names a resource
  uint8_t When;   // 0 none, 1 "now" or "on_upgrade"
};

struct TSkillRow {
  const char* Token;
  const char* Name;
  const char* ShortName;
};

extern const TPairEntry kBranchTable[];
extern const TPairEntry kBuildingTable[];
extern const TPairEntry kIndustryTable[];
extern const TPairEntry kConversionTable[];
extern const TPairEntry kConvoyTable[];
extern const TPairEntry kTaskTable[];
extern const TPairEntry kProvinceSelectorTable[];
extern const TPairEntry kSideTable[];
extern const TPairEntry kResourceTable[];
extern const TPairEntry kRelativeTable[];
extern const TPairEntry kWhenTable[];

int TechEffectCount();
int TechEffectIndex(const char* word);
int TechEffectIndex(const std::string& word);
std::string TechEffectToken(int index);
std::string TechEffectName(int index);
int TechEffectWhichParam(int index);
int TechEffectAllowWhen(int index);
// The kinds of "value" and "where" as the table holds them (0 for no effect type).
int TechEffectValueKind(int index);
int TechEffectWhereKind(int index);
bool TechEffectAllowRelative(int index);
int TechEffectValueParam(int index, bool relative);
std::string TechEffectWhich(int index, const std::string& word);
std::string TechEffectValue(int index, const std::string& text, bool relative, bool percentSign);
std::string TechEffectWhere(int index, const std::string& word);
std::string TechEffectWhen(int index, const std::string& word);
bool TechEffectIsRelative(int index, const std::string& word);
bool TechEffectIsImmediate(int index, const std::string& word);
int TechEffectGetNames(vcl::TStrings* list);
int TechEffectGetWhichNames(int index, vcl::TStrings* list);
int TechEffectGetWhereNames(int index, vcl::TStrings* list);

int ComponentSkillCount();
int ComponentSkillIndex(const char* word);
int ComponentSkillIndex(const std::string& word);
std::string ComponentSkillToken(int index);
std::string ComponentSkillName(int index);
std::string ComponentSkillShortName(int index);
std::string ComponentSkillName(const std::string& word);
std::string ComponentSkillShortName(const std::string& word);
int ComponentSkillGetNames(vcl::TStrings* list);
