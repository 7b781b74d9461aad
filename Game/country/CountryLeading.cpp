// The country's side of its controller: the makers by controller kind and the calls the
// model makes up into whoever leads the country (CountryController.h).
#include "country/Country.h"
#include "country/CountryController.h"

namespace {

constexpr uint32_t kControllerKinds = 8;
ControllerMaker ControllerMakers[kControllerKinds] = {};

}  // namespace

void InstallControllerMaker(uint32_t kind, ControllerMaker maker) {
  if (kind < kControllerKinds) ControllerMakers[kind] = maker;
}

// The controller of a country just made, by its index's kind; null for none.
std::unique_ptr<CountryController> MakeCountryController(Country& country) {
  const uint32_t index = country.GetIndex();
  const uint32_t kind = index < static_cast<uint32_t>(kCountryCount) ? CountryControllerTable[index] : kControllerKinds;
  return kind < kControllerKinds && ControllerMakers[kind] ? ControllerMakers[kind](country) : nullptr;
}

int CountryController::Receive(CKQEvent* event) { return country_.Dispatch(event); }

void Country::SetCountryController(std::unique_ptr<CountryController> controller) {
  controller_ = std::move(controller);
}

void Country::DetachAI() {
  if (controller_) controller_->Detach();
}

int Country::StartAI() { return controller_ ? controller_->Start() : 0; }

void Country::DestroyAI() {
  if (controller_) controller_->Destroy();
}

AIObject* Country::GetKingAgent() const { return controller_ ? controller_->GetKingAgent() : nullptr; }

bool Country::IsKingPresent() const { return controller_ && controller_->IsKingPresent(); }

void Country::UpdateAirOob() {
  if (controller_) controller_->UpdateAirOob();
}

void Country::NoteCivilWar() {
  if (controller_) controller_->NoteCivilWar();
}

void Country::OnInterfaceRefresh() {
  if (controller_) controller_->OnInterfaceRefresh();
}

void Country::OnUnitReleased(Unit* unit) {
  if (controller_) controller_->OnUnitReleased(unit);
}

bool Country::IsComputerControlled() const { return controller_ && controller_->IsComputer(); }

void Country::AddTrackedObject(const void* object) {
  tracked_objects.AddTail(object);
  if (controller_) controller_->OnTrackedObjectAdded(object);
}

void Country::RemoveTrackedObject(const void* object) {
  tracked_objects.Remove(object);
  if (controller_) controller_->OnTrackedObjectRemoved(object);
}

void Country::NoteDeclinedDeal(uint32_t partner) {
  if (controller_) controller_->OnDealDeclined(partner);
}

void Country::OnSeriesFinished() {
  if (controller_) controller_->OnSeriesFinished();
}
