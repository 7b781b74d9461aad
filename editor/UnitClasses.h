#pragma once
// The unit classes the editor knows: 31 model classes and 15 brigade classes, each with
// its service. Unit class indexes put the model classes at 0..30 and brigades at 31..45.
#include <cstdint>
#include <string>

#include "vcl/Classes.h"

enum TModelService : uint8_t { msNone = 0, msArmy = 1, msAirForce = 2, msNavy = 3, msAll = 4 };

// One row of a class table: the upper-case class token, the display name, the model
// file name, the script token the data files use, and the service (its low byte counts).
struct TClassEntry {
  const char* Token;
  const char* Name;
  const char* FileName;
  const char* ScriptToken;
  uint32_t Service;
};

constexpr int kModelClassCount = 31;
constexpr int kBrigadeClassCount = 15;

// Both tables end with a row whose token is null.
extern const TClassEntry kModelClasses[];
extern const TClassEntry kBrigadeClasses[];

int ModelClassCount(TModelService service);
int BrigadeClassCount(TModelService service);
int UnitClassCount(TModelService service);

int ModelClassIndex(const char* name, bool byDisplay);
int ModelClassIndex(const std::string& name, bool byDisplay);
int BrigadeClassIndex(const char* name, bool byDisplay);
int BrigadeClassIndex(const std::string& name, bool byDisplay);
int UnitClassIndex(const char* name, bool byDisplay);
int UnitClassIndex(const std::string& name, bool byDisplay);

std::string ModelClassName(int index, bool display);
std::string BrigadeClassName(int index, bool display);
std::string UnitClassName(int index, bool display);
std::string ModelClassName(const std::string& name, bool display);
std::string BrigadeClassName(const std::string& name, bool display);
std::string UnitClassName(const std::string& name, bool display);

TModelService ModelClassService(int index);
TModelService BrigadeClassService(int index);
TModelService UnitClassService(int index);
TModelService ModelClassService(const char* name, bool byDisplay);
TModelService ModelClassService(const std::string& name, bool byDisplay);
TModelService BrigadeClassService(const char* name, bool byDisplay);
TModelService BrigadeClassService(const std::string& name, bool byDisplay);
TModelService UnitClassService(const char* name, bool byDisplay);
TModelService UnitClassService(const std::string& name, bool byDisplay);

std::string ModelClassServiceName(int index);
std::string BrigadeClassServiceName(int index);
std::string UnitClassServiceName(int index);

int ModelClassGetNames(vcl::TStrings* list, TModelService service);
int BrigadeClassGetNames(vcl::TStrings* list, TModelService service);

bool IsBrigade(int index);
bool IsBrigade(const char* name, bool byDisplay);
bool IsBrigade(const std::string& name, bool byDisplay);

// The entry of a unit class index; null outside both tables.
const TClassEntry* UnitClassEntry(int index);
