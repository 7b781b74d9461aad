// The editor's table reader on arbitrary text: a table is saved, read back with the same
// columns and cells, and saved again byte for byte the same.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "CsvComponent.h"
#include "FuzzSupport.h"

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string source = fuzzsupport::WriteInput("table.csv", data, size);
  const std::string first = fuzzsupport::WorkFolder() + "/first.csv";
  const std::string second = fuzzsupport::WorkFolder() + "/second.csv";
  TCsvComponent original(nullptr);
  // The first byte decides whether the table has a header line, as the editor's callers do.
  original.SetBool(0, size && (data[0] & 1));
  original.Load(source);
  original.SaveAs(first);
  TCsvComponent reread(nullptr);
  reread.SetBool(0, original.GetBool(0));
  reread.Load(first);
  // A header of one empty name is an empty line, which reads as no columns.
  const bool oneEmptyName = original.GetInt(0) == 1 && (*original.ColNames)[0].empty();
  if ((reread.GetInt(0) != original.GetInt(0) && !oneEmptyName) || reread.GetInt(1) != original.GetInt(1))
    std::abort();
  for (int r = 0; r < original.GetInt(1); ++r) {
    const TCsvObject* a = original.GetObjectA(r);
    const TCsvObject* b = reread.GetObjectA(r);
    if (a->GetComment() != b->GetComment()) std::abort();
    for (int c = 0; c < a->GetInt(1); ++c)
      if (a->GetCell(c) != b->GetCell(c)) std::abort();
  }
  reread.SaveAs(second);
  if (Slurp(first) != Slurp(second)) std::abort();
  return 0;
}
