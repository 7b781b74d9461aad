/*
 * Keeps a semicolon-separated text table in memory and writes it back to its file. Load splits the
 * text into column names and rows; each row holds its cells as strings, and the int and bool
 * accessors convert on the way through. Reading beyond a row's end gives an empty cell and writing
 * there lengthens the row, so rows may differ in length. NoHeader and CommentRows decide how the
 * first line and lines starting with '#' are read, so they have to be set before loading.
 */
#include "CsvComponent.h"

#include <algorithm>

#include "vcl/SysUtils.h"

namespace {

std::string CellOf(const vcl::TStringList* cells, int c) {
  return c >= 0 && c < cells->Count() ? (*cells)[c] : std::string();
}

// Fills the gap with empty cells: writing cell 4 of a two-cell row first adds cells 2, 3 and 4. A
// negative index is ignored.
void PutCell(vcl::TStringList* cells, int c, const std::string& s) {
  if (c < 0) return;
  while (cells->Count() <= c) cells->Add(std::string());
  cells->Put(c, s);
}

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// Strips spaces only; tabs stay. A string of nothing but spaces ends with a equal to b and gives
// an empty string.
std::string TrimBlanks(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return s.substr(a, b - a);
}

}  // namespace

// ---------------------------------------------------------------- TCsvObject

TCsvObject::TCsvObject(TCsvComponent* owner, int line)
    : Cells(new vcl::TStringList), AuxCells(new vcl::TStringList), Owner(owner), Line(line) {}

TCsvObject::~TCsvObject() {
  delete Cells;
  delete AuxCells;
}

std::string TCsvObject::GetCell(int c) const { return CellOf(Cells, c); }
std::string TCsvObject::GetAuxCell(int c) const { return CellOf(AuxCells, c); }
// Text that is not a number, and a cell that does not exist, read as 0.
int TCsvObject::GetCellInt(int c) const { return vcl::StrToIntDef(GetCell(c), 0); }
int TCsvObject::GetAuxCellInt(int c) const { return vcl::StrToIntDef(GetAuxCell(c), 0); }
// Any nonzero number is true, so "2" is true and "yes" is false; SetCellBool writes only 1 or 0.
bool TCsvObject::GetCellBool(int c) const { return GetCellInt(c) != 0; }
bool TCsvObject::GetAuxCellBool(int c) const { return GetAuxCellInt(c) != 0; }
void TCsvObject::SetCell(int c, const std::string& s) { PutCell(Cells, c, s); }
void TCsvObject::SetAuxCell(int c, const std::string& s) { PutCell(AuxCells, c, s); }
void TCsvObject::SetCellInt(int c, int n) { SetCell(c, std::to_string(n)); }
void TCsvObject::SetAuxCellInt(int c, int n) { SetAuxCell(c, std::to_string(n)); }
void TCsvObject::SetCellBool(int c, bool b) { SetCellInt(c, b ? 1 : 0); }
void TCsvObject::SetAuxCellBool(int c, bool b) { SetAuxCellInt(c, b ? 1 : 0); }

int TCsvObject::GetInt(int i) const {
  switch (i) {
    case 0: return Line;
    case 1: return IsComment ? 0 : Cells->Count();
    case 2: return IsComment ? 0 : AuxCells->Count();
    default: return 0;
  }
}

bool TCsvObject::GetBool(int i) const {
  switch (i) {
    case 0: return IsComment;
    case 1: return Owner && !Owner->NoHeader;
    case 2: return Owner && Owner->CommentRows;
    default: return false;
  }
}

std::string TCsvObject::GetColName(int c) const { return Owner ? Owner->GetColName(c) : std::string(); }

// Has no effect unless the owner has CommentRows on, so that flag must be set before the call.
void TCsvObject::SetComment(const std::string& s) {
  if (!GetBool(2)) return;
  Comment = s;
  IsComment = true;
}

// ---------------------------------------------------------------- TCsvComponent

TCsvComponent::TCsvComponent(vcl::TComponent* owner)
    : TQorComponent(owner), ColNames(new vcl::TStringList), Rows(new TQorList) {}

TCsvComponent::~TCsvComponent() {
  delete Rows;
  delete ColNames;
}

TCsvObject* TCsvComponent::CreateObject(int line) { return new TCsvObject(this, line); }

// The flags and the file name survive this; once the table is empty, SetBool accepts changes
// again.
void TCsvComponent::Clear() {
  ColNames->Clear();
  Rows->Clear();
}

int TCsvComponent::Load(const std::string& fileName) {
  Clear();
  // The name is set again only after the file has been read, so if reading throws, the table is
  // left empty and Save has no file to write to.
  FileName.clear();
  vcl::TStringList lines;
  lines.LoadFromFile(fileName);
  FileName = fileName;
  if (lines.Count() == 0) return 0;
  int first = 0;
  if (!NoHeader) {
    const std::string& head = lines[0];
    size_t p = 0;
    while (p < head.size() && IsBlankOrTab(head[p])) ++p;
    // A '#' as the first visible character means that the file has no header: both flags are
    // switched on and the line becomes the first row, a comment.
    if (p < head.size() && head[p] == '#') {
      NoHeader = true;
      CommentRows = true;
      TCsvObject* row = CreateObject(0);
      Rows->Add(row);
      row->SetComment(head.substr(p + 1));
    } else if (!head.empty()) {
      size_t start = 0;
      for (;;) {
        // "id; name ;" gives the columns "id", "name" and an empty one, since the text after the
        // last semicolon always counts.
        const size_t semi = head.find(';', start);
        ColNames->Add(TrimBlanks(head.substr(start, semi == std::string::npos ? std::string::npos : semi - start)));
        if (semi == std::string::npos) break;
        start = semi + 1;
      }
    }
    first = 1;
  }
  for (int k = first; k < lines.Count(); ++k) {
    const std::string& line = lines[k];
    TCsvObject* row = CreateObject(k);
    Rows->Add(row);
    size_t p = 0;
    if (CommentRows) {
      while (p < line.size() && IsBlankOrTab(line[p])) ++p;
      if (p < line.size() && line[p] == '#') {
        row->SetComment(line.substr(p + 1));
        continue;
      }
    }
    // The row has already been added, so a blank line keeps its place as a row without cells.
    if (p >= line.size()) continue;
    int c = 0;
    for (;;) {
      // Cells are not trimmed, and "1;;x;" gives four: "1", an empty one, "x" and an empty one.
      const size_t semi = line.find(';', p);
      row->SetCell(c++, line.substr(p, semi == std::string::npos ? std::string::npos : semi - p));
      if (semi == std::string::npos) break;
      p = semi + 1;
    }
  }
  return 0;
}

// Without a file name nothing is written, and the result is 0 just as after a successful save.
// Column names are written as stored, so an unnamed column stays empty in the file.
int TCsvComponent::Save() {
  if (FileName.empty()) return 0;
  vcl::TStringList lines;
  if (!NoHeader) {
    std::string head;
    for (int c = 0; c < ColNames->Count(); ++c) head += (c ? ";" : "") + (*ColNames)[c];
    lines.Add(head);
  }
  for (int r = 0; r < Rows->Count(); ++r) {
    const TCsvObject* row = Row(r);
    if (!row) continue;
    if (row->IsComment) {
      lines.Add("#" + row->Comment);
      continue;
    }
    // Short rows are padded to the header; cells beyond it (the province outlines) stay.
    const int n = NoHeader ? row->Cells->Count() : std::max(ColNames->Count(), row->Cells->Count());
    // With five columns and three cells, n is 5 and GetCell supplies two empty cells, giving
    // "a;b;c;;".
    std::string line;
    for (int c = 0; c < n; ++c) line += (c ? ";" : "") + row->GetCell(c);
    lines.Add(line);
  }
  lines.SaveToFile(FileName);
  return 0;
}

int TCsvComponent::SaveAs(const std::string& fileName) {
  return SaveUnderName(FileName, fileName, [this] { return Save(); });
}

int TCsvComponent::GetInt(int i) const {
  if (i == 0) return ColNames->Count();
  if (i == 1) return Rows->Count();
  return 0;
}

bool TCsvComponent::GetBool(int i) const {
  switch (i) {
    case 0: return NoHeader;
    case 1: return CommentRows;
    case 2: return !FileName.empty();
    default: return false;
  }
}

void TCsvComponent::SetBool(int i, bool b) {
  // Changing a flag under loaded contents would make Save treat them differently from how Load
  // read them, so the call is ignored until the table is empty.
  if (ColNames->Count() > 0 || Rows->Count() > 0) return;
  if (i == 0) NoHeader = b;
  else if (i == 1) CommentRows = b;
}

std::string TCsvComponent::GetColName(int c) const {
  if (c < 0 || c >= ColNames->Count()) return std::string();
  const std::string& name = (*ColNames)[c];
  return name.empty() ? vcl::Format("Column%d", c) : name;
}

void TCsvComponent::SetColName(int c, const std::string& s) {
  if (c >= 0 && c < ColNames->Count()) ColNames->Put(c, s);
}

// The array must end with a null pointer. Existing names are replaced, while the cells of the rows
// stay as they are.
int TCsvComponent::SetupColumnHeaders(const char* const* names) {
  if (NoHeader || !names || !names[0]) return -1;
  ColNames->Clear();
  for (const char* const* p = names; *p; ++p) ColNames->Add(*p);
  return ColNames->Count();
}

TCsvObject* TCsvComponent::GetObjectA(int i) const { return Row(i); }

int TCsvComponent::Add(int n) {
  // Line is -1 because the row comes from no file line.
  TCsvObject* row = CreateObject(-1);
  // The argument n counts only while there are no column names; otherwise the row gets one cell
  // per column.
  const int cells = ColNames->Count() > 0 ? ColNames->Count() : n;
  for (int c = 0; c < cells; ++c) row->Cells->Add(std::string());
  return Rows->Add(row);
}

int TCsvComponent::Delete(int i) {
  if (i >= 0 && i < Rows->Count()) Rows->Delete(i);
  return 0;
}

// A null row becomes index -1, which the other Delete ignores.
int TCsvComponent::Delete(TCsvObject* row) { return Delete(IndexOf(row)); }

int TCsvComponent::IndexOf(const TCsvObject* row) const { return row ? Rows->IndexOf(row) : -1; }

// The target is clamped to the list and the index used is returned: moving to 99 among five rows
// returns 4. A bad source index gives -1 and moves nothing.
int TCsvComponent::Move(int from, int to) {
  if (from < 0 || from >= Rows->Count()) return -1;
  if (to < 0) to = 0;
  if (to > Rows->Count() - 1) to = Rows->Count() - 1;
  Rows->Move(from, to);
  return to;
}

int TCsvComponent::FindColumnName(const char* name) const {
  // A std::string must not be built from a null pointer, so null is turned away before the
  // conversion.
  if (!name || !*name) return -1;
  return FindColumnName(std::string(name));
}

int TCsvComponent::FindColumnName(const std::string& name) const {
  if (name.empty()) return -1;
  for (int c = 0; c < ColNames->Count(); ++c)
    if (vcl::SameTextAscii((*ColNames)[c], name)) return c;
  // The second pass drops spaces from the searched name only: "Sea Zone" finds a column "SeaZone",
  // but not the other way round. It runs last so that a column matching with its spaces wins.
  std::string squeezed;
  for (char ch : name.substr(0, 255))
    if (ch != ' ') squeezed += ch;
  for (int c = 0; c < ColNames->Count(); ++c)
    if (vcl::SameTextAscii((*ColNames)[c], squeezed)) return c;
  return -1;
}

// Returns the first match, ignoring case. A missing cell reads as empty, so searching for an empty
// value also stops at comment rows and short rows.
int TCsvComponent::FindColumnValue(int c, const std::string& value) const {
  for (int r = 0; r < Rows->Count(); ++r)
    if (Row(r) && vcl::SameTextAscii(Row(r)->GetCell(c), value)) return r;
  return -1;
}

// Searching for 0 also matches rows whose cell is missing or not a number, because both read as 0.
int TCsvComponent::FindColumnIntValue(int c, int n) const {
  for (int r = 0; r < Rows->Count(); ++r)
    if (Row(r) && Row(r)->GetCellInt(c) == n) return r;
  return -1;
}

TCsvObject* TCsvComponent::FindStrValue(int c, const std::string& value) const { return Row(FindColumnValue(c, value)); }

TCsvObject* TCsvComponent::FindIntValue(int c, int n) const { return Row(FindColumnIntValue(c, n)); }
