#pragma once
// The peace offer panel: first the direction of the tribute (provinces offered, none, or
// demanded), then the provinces that change hands, chosen from a list, and in a demand three
// extra terms. It shows the war score, whether each side makes peace alone or for its whole
// side, and the offer's value. The offer is the panel's own until it is deleted.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/TypedId.h"
#include "engine/Widget.h"
#include "ui/diplomacy/DiplomaticActionPanel.h"

class Button;
class CountryGroup;
class GenericButton;
class War;
class WidgetList;

class PeaceProvinceItem : public Widget {
 public:
  PeaceProvinceItem(const char* provinceName, const char* countryName, int32_t value, uint32_t provinceId,
                    WidgetList* ownList, WidgetList* otherList);

  // A click moves the item to the other list; the list it left keeps its view.
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return 10; }
  int32_t GetWidth() override { return 90; }
  const char* GetTooltip(int32_t /*px*/, int32_t /*py*/) override { return provinceName.c_str(); }

  int32_t value = 0;
  WidgetList* ownList = nullptr;    // not owned
  WidgetList* otherList = nullptr;  // not owned
  std::string countryName;
  std::string provinceName;
  uint32_t provinceId = 0;
};

// Before the first item whose name is greater without regard to case; equal names keep the
// order they came in.
void InsertPeaceItemSorted(PeaceProvinceItem* item, WidgetList& list);

class PeaceOfferPanel : public DiplomaticActionPanel {
 public:
  enum Mode { kChoosingTribute = 0, kChoosingProvinces = 1 };
  enum Term { kDisarmament = 0, kAccess = 1, kPuppet = 2 };
  enum Tribute { kOfferTribute = 0, kNoTribute = 1, kDemandTribute = 2 };

  PeaceOfferPanel(uint32_t action, uint32_t target, const char* bitmap);
  ~PeaceOfferPanel() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  bool UsesSendButtons() override { return mode == kChoosingProvinces; }
  bool UsesWideButtonRow() override { return true; }
  Peace* GetPeaceOffer() override { return offer.get(); }

  // 0 (the whole side) while the shield is down, else the country.
  uint32_t GetOwnParty() const;
  uint32_t GetEnemyParty() const;
  void UpdateWarScore(uint32_t ownParty, uint32_t enemyParty);
  void SetMode(int32_t newMode);
  void ClearTerms();
  void Reset();
  void FillProvinceList();
  void ApplyToOffer();
  void RemoveProvinceAt(uint32_t index);
  int32_t GetOfferValue();
  War* GetWar() const;

  std::unique_ptr<Button> ownShield;
  std::unique_ptr<Button> enemyShield;
  uint32_t targetIndex = 0;
  int32_t warScore = 0;
  TypedId war;
  CountryGroup* ownSide = nullptr;    // not owned; read only while the war exists
  CountryGroup* enemySide = nullptr;  // not owned
  std::unique_ptr<Peace> offer;
  std::vector<uint32_t> newOwners;  // by province id
  std::unique_ptr<WidgetList> available;
  std::unique_ptr<WidgetList> chosen;
  int32_t mode = kChoosingTribute;
  bool demand = true;
  bool ownSeparate = false;
  bool enemySeparate = false;
  std::array<std::unique_ptr<Button>, 3> termBoxes;
  std::array<std::unique_ptr<GenericButton>, 3> tributeButtons;

 private:
  void MakeLists();
  void SetShield(Button& shield, uint32_t country);
  // The war score as Reset reckons it: a party only while it makes peace alone.
  void RecomputeWarScore();
  int32_t HandleProvinces(CKQEvent* event, int32_t r);

  static std::string tooltip;
};
