#pragma once
// The scenario-wide data object. Its start date is the origin of timer-tick dates.
#include <cstdint>

#include "core/GameDate.h"

class CKQEvent;
class DivisionModel;

class Globals {
 public:
  virtual ~Globals() = default;
  // The result is not used by the broadcast.
  virtual int HandleEvent(CKQEvent* event);

  // The model lists the unit model files fill, one per division type and per brigade type;
  // they live from the database load to the end of the program. An entry is the n-th model
  // of the type's list, the first when n lies outside the list; none for a type outside
  // the table or an empty list.
  static DivisionModel* GetUnitTypeListEntry(int32_t type, int32_t n);
  static DivisionModel* GetBrigadeTypeListEntry(int32_t type, int32_t n);
  static int32_t GetUnitTypeListCount(int32_t type);
  static int32_t GetBrigadeTypeListCount(int32_t type);
  // The list takes the record; a type outside the table deletes it.
  static void AppendUnitTypeModel(int32_t type, DivisionModel* model);
  static void AppendBrigadeTypeModel(int32_t type, DivisionModel* model);
  static void ClearUnitModels();

  GameDate startDate;
};

// None before a scenario is loaded.
extern Globals* TheGlobals;
