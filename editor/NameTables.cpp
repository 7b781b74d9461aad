/*
 * Searches and lists constant name tables that end with a null entry, turning tokens into display
 * names and back. Index searches return -1 when nothing matches and text searches an empty string,
 * and comparisons ignore case. The list fillers append to what the list already holds and return
 * how many names they added.
 */
#include "NameTables.h"

#include "vcl/SysUtils.h"

int AddTableNames(const char* const* table, vcl::TStrings* list) {
  if (!table || !list) return 0;
  int n = 0;
  for (; table[n]; ++n) list->Add(table[n]);
  return n;
}

int TableIndex(const char* const* table, const char* text) {
  // Empty text is rejected before the search, so it cannot match an empty entry.
  if (!table || !text || !*text) return -1;
  for (int i = 0; table[i]; ++i)
    if (vcl::StrIComp(table[i], text) == 0) return i;
  return -1;
}

int TableIndex(const char* const* table, const std::string& text) { return TableIndex(table, text.c_str()); }

int PairTableIndex(const TPairEntry* table, const char* token) {
  if (!table || !token || !*token) return -1;
  for (int i = 0; table[i].Token; ++i)
    if (vcl::StrIComp(table[i].Token, token) == 0) return i;
  return -1;
}

int PairTableIndex(const TPairEntry* table, const std::string& token) { return PairTableIndex(table, token.c_str()); }

std::string TableEntry(const char* const* table, const std::string& text) {
  const int i = TableIndex(table, text);
  return i < 0 ? std::string() : table[i];
}

std::string PairTableName(const TPairEntry* table, const std::string& token) {
  // Without a table the token serves as its own name; a token missing from a real table gives an
  // empty string instead.
  if (!table) return token;
  for (int i = 0; table[i].Token; ++i)
    if (vcl::StrIComp(table[i].Token, token.c_str()) == 0) return table[i].Name;
  return std::string();
}

int AddPairTableNames(const TPairEntry* table, vcl::TStrings* list) {
  if (!table || !list) return 0;
  int n = 0;
  for (; table[n].Token; ++n) list->Add(table[n].Name);
  return n;
}

int AddClassTableNames(const TClassEntry* table, vcl::TStrings* list, TModelService service) {
  if (!table || !list) return 0;
  int n = 0;
  for (const TClassEntry* e = table; e->Token; ++e) {
    // Only the low byte of Service names the service, so the higher bits are masked off before
    // comparing.
    if ((e->Service & 0xFF) != service) continue;
    list->Add(e->Name);
    ++n;
  }
  return n;
}

std::string FirstClassOfService(TModelService service) {
  // The table order decides which class stands for a service. The result is the script token, not
  // the Token that ends the loop.
  for (const TClassEntry* e = kModelClasses; e->Token; ++e)
    if ((e->Service & 0xFF) == service) return e->ScriptToken;
  return std::string();
}

std::string PairTableToken(const TPairEntry* table, const std::string& name) {
  if (!table) return std::string();
  // Several entries may share a display name; the first one wins.
  for (int i = 0; table[i].Token; ++i)
    if (vcl::AnsiSameText(table[i].Name, name)) return table[i].Token;
  return std::string();
}

std::string ClassTableToken(const TClassEntry* table, const std::string& name) {
  if (!table) return std::string();
  for (const TClassEntry* e = table; e->Token; ++e)
    if (vcl::AnsiSameText(e->Name, name)) return e->ScriptToken;
  return std::string();
}
