#pragma once
// The cells of a ledger row. A cell's string is its four-character colour code followed by
// its text: it is drawn and compared as one. Each kind says how it sorts (ascending), and
// whether a totals row sums it (numeric) or averages it (percent).
#include <cstdint>
#include <memory>

#include "core/List.h"
#include "core/TypedId.h"

class Drawable;

inline constexpr int32_t kLedgerCellTextSize = 252;  // 251 characters and the terminator

class LedgerCell {
 public:
  LedgerCell();
  virtual ~LedgerCell();
  LedgerCell(const LedgerCell&) = delete;
  LedgerCell& operator=(const LedgerCell&) = delete;

  virtual float GetValue() const { return 0.0f; }
  // Sorts before the other in the ascending direction.
  virtual bool IsLess(const LedgerCell* /*other*/) const { return false; }
  virtual bool IsNumeric() const { return false; }
  virtual bool IsPercent() const { return false; }
  // Recomputes the text just before the cell is drawn.
  virtual void Update() {}
  virtual Drawable* GetPicture() { return nullptr; }
  virtual int32_t GetIntValue() const { return 0; }

  // The colour code and the text, as drawn.
  const char* GetString() const { return string; }
  const char* GetText() const { return string + 4; }
  // Cut to 251 characters.
  void SetText(const char* text);
  // Exactly four characters of the text markup ("%000", "\xA7R\xA7R").
  void SetColour(const char* code);

 private:
  char string[4 + kLedgerCellTextSize] = {'%', '0', '0', '0', '\0'};
};

class LedgerTextCell : public LedgerCell {
 public:
  explicit LedgerTextCell(const char* text);
  // Case-blind, colour code included.
  bool IsLess(const LedgerCell* other) const override;
};

// A country's flag and name, coloured by its relation to the local player's country:
// own first, then allies, enemies and the rest when sorted.
class LedgerCountryCell : public LedgerTextCell {
 public:
  explicit LedgerCountryCell(uint32_t country);
  ~LedgerCountryCell() override;
  Drawable* GetPicture() override { return flag.get(); }

  std::unique_ptr<Drawable> flag;
};

// "%.f" of the value; the largest sorts first.
class LedgerNumberCell : public LedgerCell {
 public:
  explicit LedgerNumberCell(float value);
  float GetValue() const override { return number; }
  bool IsLess(const LedgerCell* other) const override;
  bool IsNumeric() const override { return true; }

  float number = 0.0f;

 protected:
  LedgerNumberCell(float value, const char* format);
};

// "%.1f" of the value.
class LedgerOneDecimalCell : public LedgerNumberCell {
 public:
  explicit LedgerOneDecimalCell(float value);
};

// "%.1f" and a percent sign; a totals row averages it.
class LedgerPercentCell : public LedgerNumberCell {
 public:
  explicit LedgerPercentCell(float value);
  bool IsPercent() const override { return true; }
};

// How far the pending model upgrades of a division have come: division and brigade, or
// each ship slot; "---" when nothing can be upgraded or the division is gone.
class LedgerUpgradeCell : public LedgerTextCell {
 public:
  explicit LedgerUpgradeCell(const TypedId& division);
  void Update() override;

  TypedId division;
};

// Ships lost, as "capital ships+screens"; the heaviest losses sort first.
class LedgerShipLossCell : public LedgerCell {
 public:
  LedgerShipLossCell();
  ~LedgerShipLossCell() override;
  // A ship gone from the game counts nowhere; light cruisers and destroyers are screens.
  void AddShip(const TypedId& ship);
  void UpdateText();
  bool IsLess(const LedgerCell* other) const override;

  List<TypedId> capitalShips;
  List<TypedId> screens;
};
