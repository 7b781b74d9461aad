#include "data/Globals.h"

#include <memory>
#include <vector>

#include "military/DivisionModel.h"
#include "military/DivisionTypes.h"

Globals* TheGlobals = nullptr;

int Globals::HandleEvent(CKQEvent* /*event*/) { return 0; }

namespace {

using ModelList = std::vector<std::unique_ptr<DivisionModel>>;

ModelList& UnitTypeList(int32_t type) {
  static ModelList lists[kDivisionTypeCount];
  return lists[type];
}

ModelList& BrigadeTypeList(int32_t type) {
  static ModelList lists[kBrigadeTypeCount];
  return lists[type];
}

DivisionModel* Entry(const ModelList& list, int32_t n) {
  if (list.empty()) return nullptr;
  if (n < 0 || static_cast<size_t>(n) >= list.size()) return list.front().get();
  return list[static_cast<size_t>(n)].get();
}

bool IsDivisionTypeIndex(int32_t type) { return type >= 0 && type < kDivisionTypeCount; }
bool IsBrigadeTypeIndex(int32_t type) { return type >= 0 && type < kBrigadeTypeCount; }

}  // namespace

DivisionModel* Globals::GetUnitTypeListEntry(int32_t type, int32_t n) {
  return IsDivisionTypeIndex(type) ? Entry(UnitTypeList(type), n) : nullptr;
}

DivisionModel* Globals::GetBrigadeTypeListEntry(int32_t type, int32_t n) {
  return IsBrigadeTypeIndex(type) ? Entry(BrigadeTypeList(type), n) : nullptr;
}

int32_t Globals::GetUnitTypeListCount(int32_t type) {
  return IsDivisionTypeIndex(type) ? static_cast<int32_t>(UnitTypeList(type).size()) : 0;
}

int32_t Globals::GetBrigadeTypeListCount(int32_t type) {
  return IsBrigadeTypeIndex(type) ? static_cast<int32_t>(BrigadeTypeList(type).size()) : 0;
}

void Globals::AppendUnitTypeModel(int32_t type, DivisionModel* model) {
  std::unique_ptr<DivisionModel> owned(model);
  if (IsDivisionTypeIndex(type) && owned) UnitTypeList(type).push_back(std::move(owned));
}

void Globals::AppendBrigadeTypeModel(int32_t type, DivisionModel* model) {
  std::unique_ptr<DivisionModel> owned(model);
  if (IsBrigadeTypeIndex(type) && owned) BrigadeTypeList(type).push_back(std::move(owned));
}

void Globals::ClearUnitModels() {
  for (int32_t t = 0; t < kDivisionTypeCount; ++t) UnitTypeList(t).clear();
  for (int32_t t = 0; t < kBrigadeTypeCount; ++t) BrigadeTypeList(t).clear();
}
