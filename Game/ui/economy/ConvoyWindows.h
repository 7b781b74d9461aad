#pragma once
// The convoy centre of the production screen: the list of the player's convoys, the window of
// one convoy, and the two-pick selection of a new convoy's ports. They change the game only
// by the convoy requests and the create-convoy request.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/TypedId.h"
#include "engine/Drawable.h"
#include "engine/Widget.h"
#include "engine/WidgetList.h"
#include "ui/economy/ProvinceListPanel.h"

class Button;
class Convoy;
class CreateConvoyDialog;
class GenericButton;

// One cargo column of a convoy window: what the convoy ships a day and what it is measured
// against (the start area's output, the end's supply need, or its oil need from home).
struct CargoFigures {
  std::array<float, 5> shipped{};    // oil, rare materials, energy, metal, supplies
  std::array<float, 5> available{};
};
CargoFigures ComputeCargoFigures(const Convoy& convoy);

class ConvoyWindow : public Drawable {
 public:
  ConvoyWindow();
  ~ConvoyWindow() override;
  ConvoyWindow(const ConvoyWindow&) = delete;
  ConvoyWindow& operator=(const ConvoyWindow&) = delete;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  const char* GetTooltip(int32_t px, int32_t py);
  Convoy* GetConvoy() const;

  TypedId convoy;
  std::array<std::unique_ptr<Button>, 5> cargoBox;
  std::unique_ptr<ProvinceListItem> startItem;
  std::unique_ptr<ProvinceListItem> endItem;
  std::unique_ptr<Button> addEscortButton, removeEscortButton, addTransportButton, removeTransportButton;
  std::unique_ptr<GenericButton> deleteButton;
  std::unique_ptr<GenericButton> closeButton;
  CargoFigures figures;

 private:
  std::string tooltip;
};

class ConvoyListItem : public Widget {
 public:
  ConvoyListItem(const Convoy& convoy, CreateConvoyDialog* ownerDialog);
  ~ConvoyListItem() override;
  ConvoyListItem(const ConvoyListItem&) = delete;
  ConvoyListItem& operator=(const ConvoyListItem&) = delete;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return 40; }
  int32_t GetWidth() override { return 200; }
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) override { return nullptr; }
  Convoy* GetConvoy() const;

  TypedId convoy;
  std::unique_ptr<Button> addEscortButton, removeEscortButton, addTransportButton, removeTransportButton;
  std::unique_ptr<Drawable> escortIcon, transportIcon;
  CreateConvoyDialog* ownerDialog = nullptr;
};

// A port of the selector's list; a click makes it the list's current row.
class PortListItem : public ProvinceListItem {
 public:
  explicit PortListItem(int32_t provinceId);
  int HandleEvent(CKQEvent* event) override;
  const char* GetTooltip(int32_t px, int32_t py) override;
};

class ConvoyRouteSelector : public Drawable {
 public:
  static constexpr int kOrdered = 2;
  explicit ConvoyRouteSelector(int32_t kind);
  ~ConvoyRouteSelector() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  const char* GetTooltip(int32_t px, int32_t py);
  void FillPortList();

  int32_t kind = 0;  // 0 supply, 1 resource
  int32_t step = 0;  // 0 start, 1 end, 2 both chosen
  WidgetList portList;
  uint32_t startProvinceId = 0, endProvinceId = 0;
};

class CreateConvoyDialog : public Drawable {
 public:
  CreateConvoyDialog();
  ~CreateConvoyDialog() override;
  CreateConvoyDialog(const CreateConvoyDialog&) = delete;
  CreateConvoyDialog& operator=(const CreateConvoyDialog&) = delete;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  const char* GetTooltip(int32_t px, int32_t py);
  const char* GetTooltipDetail(int32_t px, int32_t py);
  void SetConvoy(const Convoy& convoy);
  void RebuildList();
  // The window of the player's current convoy, in place of any open one.
  void OpenCurrentConvoy();

  std::unique_ptr<WidgetList> convoyList;
  std::unique_ptr<ConvoyRouteSelector> routeSelector;
  std::unique_ptr<ConvoyWindow> convoyWindow;
  std::unique_ptr<GenericButton> createResourceButton, createSupplyButton, closeButton;
  std::unique_ptr<Button> autoResourceBox, autoSupplyBox, autoMaintainBox;

 private:
  std::string shipsTooltip;
};
