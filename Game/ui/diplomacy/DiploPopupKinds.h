#pragma once
// The simple kinds of diplomatic pop-up: an alliance invitation, a request to join the
// player's alliance, a territorial demand, a non-aggression pact, an offer to be annexed and
// a request for military access. Each states the proposal, knows when it has become void and
// posts its answer to the diplomacy server. Peace and trade offers have files of their own.
#include <cstdint>

#include "core/TypedId.h"
#include "ui/DiploPopup.h"

class CountryGroup;

class InvitationPopup : public DiploPopup {
 public:
  InvitationPopup(LocalPlayer* player, const TypedId& alliance);
  void Accept() override;
  void Decline() override;
  const char* GetRollOverText() override;
  bool IsStillValid() override;

  TypedId alliance;

 private:
  // The alliance while it exists with members.
  CountryGroup* Alliance() const;
};

class DemandPopup : public DiploPopup {
 public:
  DemandPopup(LocalPlayer* player, uint32_t demanding);
  void Accept() override;
  void Decline() override;
  const char* GetRollOverText() override;
  bool IsStillValid() override;

  uint32_t demanding = 0;
};

class JoinRequestPopup : public DiploPopup {
 public:
  JoinRequestPopup(LocalPlayer* player, const TypedId& alliance, uint32_t asking);
  void Accept() override;
  void Decline() override;
  const char* GetRollOverText() override;
  bool IsStillValid() override;

  TypedId alliance;
  uint32_t asking = 0;
};

class NonAggressionPopup : public DiploPopup {
 public:
  NonAggressionPopup(LocalPlayer* player, uint32_t proposer);
  void Accept() override;
  void Decline() override;
  const char* GetRollOverText() override;
  bool IsStillValid() override;

  uint32_t proposer = 0;
};

class AnnexationPopup : public DiploPopup {
 public:
  AnnexationPopup(LocalPlayer* player, uint32_t proposer);
  void Accept() override;
  void Decline() override;
  const char* GetRollOverText() override;
  bool IsStillValid() override;

  uint32_t proposer = 0;
};

class MilitaryAccessPopup : public DiploPopup {
 public:
  MilitaryAccessPopup(LocalPlayer* player, uint32_t asking);
  void Accept() override;
  void Decline() override;
  const char* GetRollOverText() override;
  bool IsStillValid() override;

  uint32_t asking = 0;
};

// The strip frames and sounds the kinds show and play.
inline constexpr int32_t kProposalSound = 31;
inline constexpr int32_t kTradeOfferSound = 24;
