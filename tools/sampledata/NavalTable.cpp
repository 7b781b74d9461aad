/*
 * Points the platform's data root at the output folder, lets the map loader run there and checks
 * that it left a distance table behind. Prompts are answered with Ignore and the first text is
 * kept, so a fault does not stop the run but is thrown afterwards. The throws come after the
 * teardown, when the previous root is back in place.
 */
#include "NavalTable.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/ErrorPrompt.h"
#include "platform/PathResolver.h"
#include "world/Geography.h"
#include "world/Map.h"
#include "world/Province.h"

namespace sample {

void WriteNavalDistanceTable(const DataFolder& out) {
  const auto begin = std::chrono::steady_clock::now();
  const std::string previousRoot = platform::GetDataRoot();
  platform::SetDataRoot(out.Root());
  platform::ClearPathCache();
  std::string fault;
  platform::SetPromptHandler([&fault](const std::string&, const std::string& text) {
    if (fault.empty()) fault = text;
    return platform::PromptAnswer::Ignore;
  });
  // The loader builds and writes the table when the folder has none for this data.
  if (auto old = platform::ResolveExisting("map\\navaldist.tbl")) std::remove(old->c_str());
  platform::ClearPathCache();
  CreateProvinceArray();
  {
    Map map;
    map.ReloadProvinces();
  }
  const int32_t navalIndices = NavalIndexCount;
  const bool written = platform::ResolveExisting("map\\navaldist.tbl").has_value();
  ClearGeographyLists();
  DestroyProvinceArray();
  // The handler holds a reference to the local fault, so it must not outlive this function.
  platform::SetPromptHandler(nullptr);
  platform::SetDataRoot(previousRoot);
  platform::ClearPathCache();
  if (!fault.empty()) throw std::runtime_error("naval distances: " + fault);
  if (!written) throw std::runtime_error("naval distances not written");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::printf("naval distances: %d naval provinces, built in %.1f s\n", navalIndices, seconds);
}

}  // namespace sample
