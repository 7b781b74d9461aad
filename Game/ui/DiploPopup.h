#pragma once
// The base of the diplomatic pop-ups: another country's proposal waiting for the player's
// answer. It waits as an icon in a column at the right edge of the screen, or opens at once
// as a window by its message type's setting; accept and decline post the answer and close
// it. An icon left past its expiry date pulses for a while and then declines by itself; a
// proposal that can no longer be answered declines and goes at once.
//
// The pending list of the local player holds it from creation to destruction; an open one
// is also a window of the game screen. Whichever list deletes it, the destructor takes it out
// of both.
#include <cstdint>
#include <memory>
#include <string>

#include "core/GameDate.h"
#include "ui/GameMessagePopup.h"

class Country;
class Drawable;
class GenericButton;
class LocalPlayer;

class DiploPopup : public PausingPopup {
 public:
  // The icon column: the first icon stands 26 pixels below the origin, each next 26 lower.
  static constexpr int32_t kIconStep = 26;
  static constexpr int32_t kColumnFromRight = 48;
  static constexpr int32_t kColumnTop = 44;
  // Animation ticks an expired icon pulses before it declines.
  static constexpr int32_t kPulseTicks = 320;
  static constexpr int32_t kStripFrames = 10;

  DiploPopup(int32_t messageType, LocalPlayer* player);
  ~DiploPopup() override;

  // 1 to be removed and deleted (answered, void, expired, all windows closed), 3 consumed.
  int HandleEvent(CKQEvent* event) override;
  // The icon at the column's next place while iconified, else the window; nothing while void.
  int Draw(uint32_t arg) override;
  // The window's shield and the icon's waving flag.
  void SetShield(Country* country) override;

  // Post the kind's answer; closing is the caller's.
  virtual void Accept() {}
  virtual void Decline() {}
  // The icon's tooltip; valid until the next call of any pop-up.
  virtual const char* GetRollOverText() = 0;
  virtual bool IsStillValid() { return false; }

  // Rows 0 and 1: "POPDIPLO" and the country's name, when it is in play.
  void SetHeading(uint32_t country);
  // Row 7, the layout in the type's colour, the buttons; opens at once when the type says so.
  void Show();
  bool IsIconHit(int32_t px, int32_t py);
  // The proposer whose shield and flag the window and icon show.
  void SetProposer(uint32_t country);

  LocalPlayer* playerCountry = nullptr;  // not owned
  std::unique_ptr<Drawable> icon;
  std::unique_ptr<Drawable> strip;
  std::unique_ptr<GenericButton> acceptButton;
  std::unique_ptr<GenericButton> declineButton;
  bool iconified = true;
  GameDate expiryDate;
  int32_t pulseCounter = 0;
  std::unique_ptr<Drawable> flag;

 protected:
  // The text (its "%t" filled in unless told otherwise) used as a format with the name; a text
  // that does not take one name is shown as it stands.
  static std::string FormatWithName(const char* key, const char* name, bool expandTitle = true);
  // The roll-over buffer shared by every pop-up.
  static const char* StoreRollOver(const std::string& text);
  // The country of an index while it is in play.
  static Country* InPlay(uint32_t country);
  static const char* NameOf(uint32_t country);
  void SetRowText(int32_t row, const std::string& text);
  // Row 2 formatted with the country's name, rows 3 and 4 as they stand (none for null).
  void SetProposalRows(uint32_t named, const char* row2, const char* row3, const char* row4 = nullptr);
  // The heading, shield and flag of the proposer, the layout, and the kind's strip frame.
  void ShowFor(uint32_t proposer, int32_t stripFrame);
  // The roll-over text formatted with the country's name; empty once it is out of play.
  static const char* RollOverFor(const char* key, uint32_t country);

 private:
  void PlaceButtons(int32_t originX, int32_t originY);
  void DrawIcon();
};

// The kinds' message types.
inline constexpr int32_t kPeaceProposalType = 19;
inline constexpr int32_t kAllianceInvitationType = 22;
inline constexpr int32_t kJoinRequestType = 28;
inline constexpr int32_t kDemandType = 63;
inline constexpr int32_t kTradeOfferType = 79;
inline constexpr int32_t kNonAggressionType = 86;
inline constexpr int32_t kAnnexationType = 93;
inline constexpr int32_t kMilitaryAccessType = 94;
