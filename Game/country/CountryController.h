#pragma once
// Whoever leads a country: the computer opponent (Game/ai/country), the local player
// (Game/ui's LocalPlayer) or nobody (a country without a controller: another machine's player,
// or the computer's country on a machine without authority). The country is the record; its
// controller stands beside it, one per country index, made by the country's controller kind
// when the country is made (InstallControllerMaker) and deleted first when it goes.
//
// The model calls up into its controller through this class only, at fixed points of its own
// handlers, and every call below says where. A call's default does nothing, so a controller
// overrides only what its kind does. The model's own handler always runs: a controller answers,
// notes or adds. Calls that post requests do so as a player does (Game/rules/RequestSenders.h).
#include <cstdint>
#include <memory>

class AIObject;
class CKQEvent;
class Country;
class Unit;
struct TypedId;

// The air missions whose value a controller may weigh (Country's Get...Value functions).
enum class WeighedMission : uint8_t { Interdiction, LogisticalStrike, NavalStrike };

// A controller's bend of the air-superiority value at a province: value * factor + addend.
struct AirValueBonus {
  float factor = 1.0f;
  float addend = 0.0f;
};

class CountryController {
 public:
  explicit CountryController(Country& country) : country_(country) {}
  virtual ~CountryController() = default;
  CountryController(const CountryController&) = delete;
  CountryController& operator=(const CountryController&) = delete;

  // The country led; it outlives its controller.
  Country& GetCountry() const { return country_; }

  // --- Questions ---
  // Country::IsComputerControlled: the computer leads the country on this machine.
  virtual bool IsComputer() const { return false; }
  // Country::GetKingAgent / IsKingPresent: the computer's top agent, null once it is gone.
  virtual AIObject* GetKingAgent() const { return nullptr; }
  virtual bool IsKingPresent() const { return false; }

  // --- Life cycle ---
  // Country::StartAI, when the game starts or a country comes under the computer: the agents
  // begin. The result is StartAI's.
  virtual int Start() { return 0; }
  // Country::DetachAI: the computer lets go of the country (a player takes it over); the
  // agents are cancelled and the units freed of them.
  virtual void Detach() {}
  // Country::DestroyAI: the agents are deleted at once (the game's end, a test's world).
  virtual void Destroy() {}
  // Country::NoteCivilWar: a civil war broke out in the country.
  virtual void NoteCivilWar() {}

  // --- The country's events ---
  // Every event the country receives (Country::HandleEvent) comes here first; the default
  // hands it to the country's own dispatch (Country::Dispatch), which a controller that looks
  // at events before or after the model must call itself, once.
  virtual int Receive(CKQEvent* event);

  // --- Proposals to answer (each after or before the model's own handler, as said) ---
  // Diplomatic message (137), after the handler: `result` is the handler's, the return the
  // country's. A proposal (reply 0) from another country is answered here.
  virtual int AnswerDiplomaticMessage(CKQEvent* event, int result) {
    static_cast<void>(event);
    return result;
  }
  // Military access asked (257), before the handler.
  virtual void AnswerMilitaryAccess(CKQEvent* event) { static_cast<void>(event); }
  // Peace offered (192), after the handler; as AnswerDiplomaticMessage.
  virtual int AnswerPeace(CKQEvent* event, int result) {
    static_cast<void>(event);
    return result;
  }
  // Invited into an alliance (215), before the handler.
  virtual void AnswerAllianceInvitation(CKQEvent* event) { static_cast<void>(event); }
  // Asked to let a country into its alliance (216), before the handler.
  virtual void AnswerJoinRequest(CKQEvent* event) { static_cast<void>(event); }
  // Offered annexation (209), before the handler.
  virtual void AnswerAnnexation(CKQEvent* event) { static_cast<void>(event); }
  // A leader killed (145) and one activated (142), before the handler.
  virtual void OnLeaderKilled(CKQEvent* event) { static_cast<void>(event); }
  virtual void OnLeaderActivated(CKQEvent* event) { static_cast<void>(event); }
  // The day (24) and the month (25), before the handler; a province's control changed (124),
  // after it, as AnswerDiplomaticMessage.
  virtual void BeforeDay(CKQEvent* event) { static_cast<void>(event); }
  virtual void BeforeMonth(CKQEvent* event) { static_cast<void>(event); }
  virtual int AfterControlChange(CKQEvent* event, int result) {
    static_cast<void>(event);
    return result;
  }

  // --- Notices ---
  // Country::AddManpower raised the manpower by `added` (> 0).
  virtual void OnManpowerAdded(float added) { static_cast<void>(added); }
  // Country::AddTrackedObject / RemoveTrackedObject, after the list changed: a control area
  // joined or left the country.
  virtual void OnTrackedObjectAdded(const void* object) { static_cast<void>(object); }
  virtual void OnTrackedObjectRemoved(const void* object) { static_cast<void>(object); }
  // Country::DeleteUnit(id), after the model's deletion.
  virtual void OnUnitDeleted(const TypedId& unit) { static_cast<void>(unit); }
  // Country::OnUnitReleased: the unit left the country's hands (the player's selection).
  virtual void OnUnitReleased(Unit* unit) { static_cast<void>(unit); }
  // Country::OnSeriesFinished: a production series entered the force pool.
  virtual void OnSeriesFinished() {}
  // A division joined a unit (107), after the handler.
  virtual void OnDivisionAdded() {}
  // Country::NoteDeclinedDeal: a trade this country offered was declined by the partner.
  virtual void OnDealDeclined(uint32_t partner) { static_cast<void>(partner); }
  // Country::UpdateAirOob: the preferences of the air forces changed.
  virtual void UpdateAirOob() {}
  // Country::OnInterfaceRefresh: the country's pictures and names were made anew.
  virtual void OnInterfaceRefresh() {}

  // --- Air-mission values ---
  // The model's value of a mission at the province (Country::Get...Value), weighed by the
  // controller; the default keeps it.
  virtual float WeighAirMission(WeighedMission mission, float value, uint32_t province) const {
    static_cast<void>(mission);
    static_cast<void>(province);
    return value;
  }
  // The controller's bend of air superiority at the province; false for none.
  virtual bool GetAirSupremacyBonus(uint32_t province, AirValueBonus& bonus) const {
    static_cast<void>(province);
    static_cast<void>(bonus);
    return false;
  }

 private:
  Country& country_;
};

// The maker of a controller kind (0..7) for a country just made, before its tag, name and
// pictures are set; null for none. A maker for another kind is ignored; null removes one.
using ControllerMaker = std::unique_ptr<CountryController> (*)(Country& country);
void InstallControllerMaker(uint32_t kind, ControllerMaker maker);
// CreateCountry's call: the controller of the country's kind, null for none.
std::unique_ptr<CountryController> MakeCountryController(Country& country);
