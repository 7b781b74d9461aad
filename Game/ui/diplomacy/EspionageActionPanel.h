#pragma once
// The panel an espionage action of the intelligence panel opens at (376, 104): a picture with
// the action's title, explanation lines, the chance of success and the question whether the
// player is sure. The panels post nothing: the intelligence panel asks them what was chosen
// (an area, a minister) and sends the mission. The target is held by index and looked up at
// every use.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Drawable.h"

class Button;
class Country;
class WidgetList;

class EspionageActionPanel : public Drawable {
 public:
  EspionageActionPanel(uint32_t action, uint32_t target, const char* bitmap);
  ~EspionageActionPanel() override;

  // The picture and the three question lines, lowered for the taller panels.
  int Draw(uint32_t arg) override;

  virtual const char* GetTooltip(int32_t /*px*/, int32_t /*py*/) { return nullptr; }
  virtual const char* GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) { return nullptr; }
  virtual uint32_t GetSelectedArea() { return 0; }
  // The cabinet position 0 to 9 aimed at; 10 for none.
  virtual uint32_t GetSelectedMinister() { return 0; }
  virtual bool CanSend() { return true; }
  virtual bool UsesSendButtons() { return true; }
  virtual bool UsesWideButtonRow() { return false; }

  // None once the target is no longer in play.
  Country* GetTargetCountry() const;
  // The target is the local player's own country.
  bool IsOwnTarget() const;

  uint32_t target = 0;
  uint32_t action = 0;
  int32_t confirmationOffset = 0;

 protected:
  // Title (with the target's name) at y + 36 and the numbered lines of the key in a 320 x 140
  // list at (x + 16, y + 68), read until the first key the texts lack.
  void DrawTitleAndLines(const char* titleKey, const char* lineKey, uint32_t arg);
  // "T_CHANCE: c" of the action (0 for a number outside the table) at y + dy, c at least 0.
  void DrawChance(int32_t dy, int32_t chance);
  int32_t ComputedChance() const;
};

// The numbered texts of a base key ("KEY0", "KEY1", ...) up to the first key the texts lack.
std::vector<std::string> ReadNumberedLines(const char* baseKey);

// The panels that show a title, lines and a chance.
class SpyTextPanel : public EspionageActionPanel {
 public:
  using EspionageActionPanel::EspionageActionPanel;
  int Draw(uint32_t arg) override;
  // The base key of the explanation lines; the own country's where it has its own.
  const char* LineKey() const;

 protected:
  // The chance at y + 200; the own country's funding is sure.
  virtual int32_t ShownChance() const;
};

#define QOR_SPY_TEXT_PANEL(Name)        \
  class Name : public SpyTextPanel {    \
   public:                              \
    using SpyTextPanel::SpyTextPanel;   \
  };
QOR_SPY_TEXT_PANEL(StealTechPanel)
QOR_SPY_TEXT_PANEL(SmearCampaignPanel)
QOR_SPY_TEXT_PANEL(CoupPanel)
QOR_SPY_TEXT_PANEL(SabotageIndustryPanel)
QOR_SPY_TEXT_PANEL(NuclearSabotagePanel)
QOR_SPY_TEXT_PANEL(MassMediaPanel)
QOR_SPY_TEXT_PANEL(DisruptTechTeamPanel)
QOR_SPY_TEXT_PANEL(CounterEspionagePanel)
#undef QOR_SPY_TEXT_PANEL

class IncreaseIntelligencePanel : public SpyTextPanel {
 public:
  using SpyTextPanel::SpyTextPanel;

 protected:
  int32_t ShownChance() const override;
};

// Wakes or puts to sleep the spies in the target; no chance is shown. The title follows the
// flag given at creation.
class SpyModePanel : public SpyTextPanel {
 public:
  SpyModePanel(uint32_t action, uint32_t target, const char* bitmap, bool asleep);
  int Draw(uint32_t arg) override;

  uint8_t spyMode = 0;
};

// Partisans in one of the areas where the target controls a province it owns.
class FoundPartisansPanel : public SpyTextPanel {
 public:
  FoundPartisansPanel(uint32_t action, uint32_t target, const char* bitmap);
  ~FoundPartisansPanel() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  uint32_t GetSelectedArea() override;

  std::unique_ptr<WidgetList> areaList;
};

// Picks a minister of the target's cabinet (positions 2 to 9) from a grid of pictures; the
// local player's target marker shows the pick.
class MinisterAssassinationPanel : public EspionageActionPanel {
 public:
  static constexpr uint32_t kNoMinister = 10;

  MinisterAssassinationPanel(uint32_t action, uint32_t target, const char* bitmap);
  ~MinisterAssassinationPanel() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  uint32_t GetSelectedMinister() override { return selectedPosition; }

  // The grid place of a shown position 2 to 9.
  static Point GridPlace(int32_t position);

  std::array<std::unique_ptr<Button>, 10> pictures;
  uint32_t selectedPosition = kNoMinister;
};

// The panel of the action against the target: none for actions 8 to 10; a number outside the
// table gives a steal-technology panel that keeps it.
std::unique_ptr<EspionageActionPanel> CreateEspionageActionPanel(uint32_t action, uint32_t target, bool spyMode);
