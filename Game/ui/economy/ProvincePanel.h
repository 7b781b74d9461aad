#pragma once
// Sidebar panel 4: the selected land province with its picture, figures, buildings and
// neighbours; in a province of the player's the units and construction orders there and
// five construction buttons, in another country's the controller's leaders and standing.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/List.h"
#include "ui/PlayerPanel.h"

class Button;
class Country;
class Drawable;
class GenericButton;
class Province;
class WidgetList;

// The victory-point icon's frame, chosen by the player's own country index.
int32_t VictoryPointFrame(uint32_t playerCountry);
// The neighbours a province panel lists, in stored order: land neighbours for the province
// panel, sea neighbours for the sea province panel; hidden provinces never; at most nine.
std::vector<int32_t> ListedNeighbours(const Province& province, bool sea);
// The installation icons drawn, kinds 6..10 with their icon's x: from 240 leftwards, 24
// apart, in kind order. Radar, reactor and rocket site only in a province the player sees.
struct InstallationIcon {
  int32_t kind = 0;
  int32_t x = 0;
};
std::vector<InstallationIcon> LayOutInstallationIcons(const Province& province, bool visible);
// The controlled province after (or before) the current one, wrapping; 0 when the current one
// is not in the list.
uint32_t StepControlledProvince(const List<uint32_t>& provinces, uint32_t current, bool forward);

class ProvincePanel : public PlayerPanel {
 public:
  static constexpr int32_t kOrderKinds[5] = {1, 2, 3, 4, 5};  // industry, coastal fort, land fort, AA, infra

  explicit ProvincePanel(LocalPlayer* owner);
  ~ProvincePanel() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  void Update() override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t px, int32_t py) override;
  bool HasNavigation() override;
  void ShowNext() override;
  void ShowPrevious() override;

  void RebuildUnitList();
  void RebuildDevelopmentList();
  // The selected province; none when nothing valid is selected.
  Province* GetShownProvince() const;

  std::unique_ptr<WidgetList> unitList;
  std::unique_ptr<Drawable> victoryPointIcon;
  std::unique_ptr<Drawable> overlay;
  std::unique_ptr<Drawable> illustration;
  std::unique_ptr<Drawable> antiAirIcon;
  std::unique_ptr<Drawable> landFortIcon;
  std::unique_ptr<Drawable> coastalFortIcon;
  std::unique_ptr<Drawable> industryIcon;
  std::unique_ptr<Drawable> metalIcon;
  std::unique_ptr<Drawable> oilIcon;
  std::unique_ptr<Drawable> rareMaterialsIcon;
  std::unique_ptr<Drawable> energyIcon;
  std::unique_ptr<Drawable> manpowerIcon;
  std::unique_ptr<WidgetList> developmentList;
  std::unique_ptr<WidgetList> adjacencyList;
  std::array<std::unique_ptr<Drawable>, 11> improvementIcons;
  std::unique_ptr<Drawable> partisansIcon;
  std::unique_ptr<Drawable> infrastructureIcon;
  std::unique_ptr<Button> ownerShield;
  std::unique_ptr<Button> controllerShield;
  // Industry, coastal fort, land fort, anti-aircraft, infrastructure: the kinds of kOrderKinds.
  std::array<std::unique_ptr<Button>, 5> orderButtons;
  std::unique_ptr<Button> headOfStatePicture;
  std::unique_ptr<Button> headOfGovernmentPicture;
  std::unique_ptr<Button> controllerFlag;
  uint32_t rememberedController = 0xFFFFFFFFu;  // the controller's index when Update ran
  std::unique_ptr<GenericButton> capitalButton;
  std::unique_ptr<Drawable> stockpileIcon;
  std::unique_ptr<Drawable> beachIcon;

 private:
  void PostConstructionOrder(int32_t kind, uint32_t province);
  void DrawForeignController(const Province& p, const Country& controller);
  void StepProvince(bool forward);
  std::string tooltip;
  // A release whose press came before the panel was shown (the end of a double click that
  // opened it) is no click on it.
  bool pressSeen = false;
};

// The strait indicator's frame for the player: 0 open, 1 closed; -1 for a province that is
// no strait.
int32_t StraitIndicatorFrame(const Province& province, const Country* player);

// Sidebar panel 1: a sea province (or any province without an owner) with the player's units
// there, its sea neighbours and, for a strait, whether it is closed to the player.
class SeaProvincePanel : public PlayerPanel {
 public:
  explicit SeaProvincePanel(LocalPlayer* owner);
  ~SeaProvincePanel() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  void Update() override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t px, int32_t py) override;
  void RebuildUnitList();
  Province* GetShownProvince() const;

  std::unique_ptr<WidgetList> unitList;
  std::unique_ptr<Drawable> illustration;
  std::unique_ptr<WidgetList> adjacencyList;
  std::unique_ptr<Drawable> overlay;
  std::unique_ptr<Drawable> straitIndicator;
  std::unique_ptr<Drawable> guardShield;

 private:
  std::string tooltip;
};
