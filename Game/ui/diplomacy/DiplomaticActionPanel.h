#pragma once
// The panel an action of the diplomacy panel opens at (376, 104): a picture with the action's
// title, explanation lines, for some actions the chance that the other country agrees, and
// the question whether the player is sure. The panels post nothing: the diplomacy panel asks
// them what was composed and sends the request.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Drawable.h"

class Country;
class Font;
class Peace;
class Treaty;
class Unit;
struct Deal;

class DiplomaticActionPanel : public Drawable {
 public:
  DiplomaticActionPanel(uint32_t action, uint32_t target, const char* bitmap);
  ~DiplomaticActionPanel() override;

  // The picture and the three question lines.
  int Draw(uint32_t arg) override;

  virtual const char* GetTooltip(int32_t /*px*/, int32_t /*py*/) { return nullptr; }
  virtual const char* GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) { return nullptr; }
  virtual bool CanSend() { return true; }
  virtual bool UsesSendButtons() { return true; }
  virtual bool UsesWideButtonRow() { return false; }
  virtual Unit* GetSelectedUnit() { return nullptr; }
  virtual Deal* GetDeal() { return nullptr; }
  virtual Peace* GetPeaceOffer() { return nullptr; }
  virtual Treaty* GetTradeAgreement() { return nullptr; }

  // None once the target is no longer in play.
  Country* GetTargetCountry() const;

  uint32_t target = 0;
  uint32_t action = 0;
};

// The colour of a chance: red at 0, green at 100; a chance outside is taken at its end.
uint16_t ChanceColour(int32_t chance);
// "%s: %d" with the text of "T_CHANCE".
std::string FormatChanceLine(int32_t chance);
// The action panels' question, "DWMLORD" and the two "DWAREYOUSURE" lines, centred under the
// panel's picture, lowered by the offset.
void DrawSureQuestion(Drawable& panel, int32_t offset);
// Texts wrapped in a 320 x 140 list at the point, made, drawn and deleted within one frame:
// nothing is kept between frames. No font: the list's own.
void DrawWrapped(Font* font, uint16_t colour, bool centred, int32_t px, int32_t py,
                 const std::vector<std::string>& texts, uint32_t arg);

// The panel of the action toward the target; none for action 23 and any number above 27.
std::unique_ptr<DiplomaticActionPanel> CreateDiplomaticActionPanel(uint32_t action, uint32_t target);

// The panels that only show texts: a title with the target's name, for two of them lines
// below it, and for some the chance that the target agrees.
class TextActionPanel : public DiplomaticActionPanel {
 public:
  TextActionPanel(uint32_t action, uint32_t target, const char* bitmap);
  int Draw(uint32_t arg) override;
  // The chance shown, when the panel shows one now.
  bool GetChance(int32_t& chance) const;
};

// Text-panel classes by the action they serve.
#define QOR_TEXT_ACTION_PANEL(Name)         \
  class Name : public TextActionPanel {     \
   public:                                  \
    using TextActionPanel::TextActionPanel; \
  };
QOR_TEXT_ACTION_PANEL(DeclareWarPanel)
QOR_TEXT_ACTION_PANEL(OfferAlliancePanel)
QOR_TEXT_ACTION_PANEL(InviteToAlliancePanel)
QOR_TEXT_ACTION_PANEL(JoinAlliancePanel)
QOR_TEXT_ACTION_PANEL(LeaveAlliancePanel)
QOR_TEXT_ACTION_PANEL(BanFromAlliancePanel)
QOR_TEXT_ACTION_PANEL(InfluenceNationPanel)
QOR_TEXT_ACTION_PANEL(CoupNationPanel)
QOR_TEXT_ACTION_PANEL(AskMilitaryAccessPanel)
QOR_TEXT_ACTION_PANEL(CancelMilitaryAccessPanel)
QOR_TEXT_ACTION_PANEL(RevokeMilitaryAccessPanel)
QOR_TEXT_ACTION_PANEL(AssumeMilitaryControlPanel)
QOR_TEXT_ACTION_PANEL(CancelMilitaryControlPanel)
QOR_TEXT_ACTION_PANEL(GuaranteeIndependencePanel)
QOR_TEXT_ACTION_PANEL(AnnexNationPanel)
QOR_TEXT_ACTION_PANEL(PuppetNationPanel)
QOR_TEXT_ACTION_PANEL(DemandTerritoryPanel)
QOR_TEXT_ACTION_PANEL(OfferNonAggressionPanel)
QOR_TEXT_ACTION_PANEL(CancelNonAggressionPanel)
QOR_TEXT_ACTION_PANEL(ReleasePuppetPanel)
#undef QOR_TEXT_ACTION_PANEL
