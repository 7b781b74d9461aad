// The country's handlers of the changes of its provinces.
#include "country/Country.h"
#include "events/CKQEvent.h"
#include "events/EventPayloads.h"
#include "world/Province.h"

// The new controller takes the province; a change that is not peaceful is a capture. The
// event comes from the other machines: the id is checked.
int Country::OnProvChangeControl(CKQEvent* event) {
  if (!event || event->GetPayloadCapacity() < sizeof(ProvincePayload)) return 3;
  const auto& record = *reinterpret_cast<const ProvincePayload*>(event->GetPayload());
  Province* province = GetProvince(record.provinceId);
  if (province && province->GetId() != 0 && province->GetId() < kProvinceCount && province->IsLand())
    province->SetController(this, record.peaceful == 0 ? 1 : 0);
  return 3;
}
