// The four cabinet events: change, first appointment, a new candidate, a shadow minister.
#include "core/Log.h"
#include "country/Country.h"
#include "data/Minister.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/SessionState.h"

namespace {

// A position outside the cabinet is dropped with a log line rather than written past it.
const MinisterPayload* CabinetPayload(const CKQEvent* event, const char* what) {
  // Null tells the caller there is nothing to apply; the handlers below then leave the cabinet
  // alone and still return 3.
  const MinisterPayload* p = RecordOf<MinisterPayload>(event);
  if (p && p->position >= static_cast<uint32_t>(kCabinetPositions)) {
    SaveDebugLog("%s: cabinet position %u dropped", what, static_cast<unsigned>(p->position));
    return nullptr;
  }
  return p;
}

}  // namespace

int Country::OnChangeMinister(CKQEvent* event) {
  const MinisterPayload* p = CabinetPayload(event, "CHANGE_MINISTER");
  if (!p) return 3;
  // The outgoing minister is read and pooled before SetMinister fills the position, or his id
  // would be lost. The pool check keeps him from being listed twice.
  const TypedId current = ministers[p->position];
  if (!current.IsNull() && !IsInMinisterPool(current))
    minister_pool.AddTail(new MinisterRecord{current, p->position});
  SetMinister(p->position, p->minister);
  // Only a flagged change in positions 0 to 5 of a democracy costs the point of dissent.
  if (IsDemocratic() && p->flag && p->position < 6) AddDissent(1.0f);
  return 3;
}

// Fills a position only while it is empty, so a later event for the same one changes nothing.
// Dormant ministers and those whose year is still ahead are passed over.
int Country::OnInitMinister(CKQEvent* event) {
  const MinisterPayload* p = CabinetPayload(event, "INIT_MINISTER");
  if (!p) return 3;
  if (dormant_ministers.Contains(p->minister)) return 3;
  // An id that names no minister counts as available.
  if (const Minister* m = dynamic_cast<Minister*>(FindObject(p->minister)); m && m->year > GetGameDate().year)
    return 3;
  if (ministers[p->position].IsNull()) SetMinister(p->position, p->minister);
  return 3;
}

int Country::OnAddMinister(CKQEvent* event) {
  const MinisterPayload* p = CabinetPayload(event, "ADD_MINISTER");
  // The check is on the minister alone: one already pooled is not added again for a different
  // position.
  if (p && !IsInMinisterPool(p->minister)) minister_pool.AddTail(new MinisterRecord{p->minister, p->position});
  return 3;
}

int Country::OnShadowMinister(CKQEvent* event) {
  const ShadowMinisterPayload* p = RecordOf<ShadowMinisterPayload>(event);
  if (!p) return 3;
  // This event has its own record and does not pass through CabinetPayload, so both indices are
  // checked here before the list is picked; lists run from 0 to 4.
  if (p->list >= 5 || p->position >= static_cast<uint32_t>(kCabinetPositions)) {
    SaveDebugLog("SHADOW_MINISTER: list %u, position %u dropped", static_cast<unsigned>(p->list),
            static_cast<unsigned>(p->position));
    return 3;
  }
  shadow_ministers[p->list].AddTail(new MinisterRecord{p->minister, p->position});
  return 3;
}
