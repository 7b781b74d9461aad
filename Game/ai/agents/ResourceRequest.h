#pragma once
// A plan's open request to its King: money, manpower, a pool, armies, fleets, air units or a
// province near a target. The King queues them by the plan's priority and serves them in its
// reviews; a request without requester is dead and the next review deletes it.
#include <cstdint>

class CAIAgent;
class CAIPlan;
class King;
class Province;

class ResourceRequest {
 public:
  static constexpr int kMoney = 0;
  static constexpr int kManpower = 1;
  static constexpr int kPool2 = 2;
  static constexpr int kPool3 = 3;
  static constexpr int kPool4 = 4;
  static constexpr int kArmies = 5;
  static constexpr int kFleets = 6;
  static constexpr int kAirUnits = 7;
  static constexpr int kProvince = 8;
  static constexpr int kPortProvince = 9;
  static constexpr int kKinds = 10;

  virtual ~ResourceRequest() = default;
  // The request class of the kind; null outside 0..9.
  static ResourceRequest* Create(CAIPlan* requester, int kind);

  virtual bool IsSatisfied() const { return amount <= 0.000001f; }
  bool IsUnitRequest() const { return kind >= kArmies && kind <= kAirUnits; }
  virtual void Clear() { amount = 0.0f; }
  float GetAmount() const { return amount; }
  // Never negative.
  void SetAmount(float value) { amount = value > 0.0f ? value : 0.0f; }
  void AddAmount(float value) { SetAmount(amount + value); }
  // Pools and provinces: what the source agent can give.
  virtual void TakeFrom(King& king, CAIAgent& source) {
    (void)king;
    (void)source;
  }
  // Units: pulled from the whole country.
  virtual void FulfilFromCountry(King& king) { (void)king; }
  // The governing plan's priority; 0 without requester.
  float GetRequesterPriority() const;
  // The request dies: its plan's slot, while it names this request, is cleared with it, so
  // the plan's next request of the kind is a new one and never this one once it is freed.
  void DropRequester();

  const int kind;
  CAIPlan* requester;
  float amount = 0.0f;
  Province* target = nullptr;
  uint32_t extra = 0;       // stored, not read
  int32_t transports = 0;   // fleets only: transport ships still wanted

 protected:
  ResourceRequest(CAIPlan* plan, int requestKind) : kind(requestKind), requester(plan) {}
};
