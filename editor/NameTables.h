#pragma once
// Look-ups over the editor's compiled-in vocabularies: name tables (texts ended by a
// null pointer), pair tables (stored token and shown text, ended by a null token) and
// class tables (see UnitClasses.h). Every search is linear and stops at the first match.
#include <string>

#include "UnitClasses.h"
#include "vcl/Classes.h"

struct TPairEntry {
  const char* Token;
  const char* Name;
};

int AddTableNames(const char* const* table, vcl::TStrings* list);
int TableIndex(const char* const* table, const char* text);
int TableIndex(const char* const* table, const std::string& text);
int PairTableIndex(const TPairEntry* table, const char* token);
int PairTableIndex(const TPairEntry* table, const std::string& token);
std::string TableEntry(const char* const* table, const std::string& text);
std::string PairTableName(const TPairEntry* table, const std::string& token);
int AddPairTableNames(const TPairEntry* table, vcl::TStrings* list);
int AddClassTableNames(const TClassEntry* table, vcl::TStrings* list, TModelService service);
std::string FirstClassOfService(TModelService service);
std::string PairTableToken(const TPairEntry* table, const std::string& name);
std::string ClassTableToken(const TClassEntry* table, const std::string& name);
