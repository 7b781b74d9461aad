#pragma once
// The build days and cost of a country's orders as its hourly production pass asks them.
// A computer country keeps long queues of the same few kinds, and the ministers' modifier of
// a division costs far more than the rest of its figures: a division's figures are kept from
// hour to hour while all they are made of stays as it was (the cabinet, the policy's factor,
// the type's and the model's own days and cost). A convoy kind's days are kept too, while the
// policy's factor, the kind's modifier and its build time stay; they need no minister. Within
// one pass, where nothing they are made of can change, an order of a kind already met takes
// its figures.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/TypedId.h"
#include "country/ProductionPassIndex.h"

class Country;
class DivisionModel;

inline constexpr int32_t kMemoCabinetPositions = 10;

// What the country's passes keep from hour to hour.
class DivisionFigureMemo {
 public:
  // The division figures kept.
  size_t GetKeptDivisionCount() const { return divisions_.size(); }
  // Asks for the lines the next pass's check of the kept figures reads: the entries, and the
  // country's and the model's tables the last pass read first.
  void Prefetch(const Country& country) const;

 private:
  friend class BuildFigurePass;
  // A division's figures and what they are made of besides the cabinet and the factor.
  struct DivisionEntry {
    int32_t type, model;
    const DivisionModel* values;
    const DivisionModel* record;
    int32_t buildtime;
    uint32_t basecost;  // the bits of the float
    float days, cost;
  };

  static constexpr size_t kPrefetchedEntries = 8, kHintedDivisions = 2;
  // The cabinet's ids and their type's registry stamp, and the factor, the kept figures were
  // worked out with; nothing is kept while usable_ is false.
  TypedId cabinetIds_[kMemoCabinetPositions] = {};
  uint16_t cabinetType_ = 0;
  uint64_t cabinetStamp_ = 0;
  uint32_t factor_ = 0;
  bool usable_ = false;
  std::vector<DivisionEntry> divisions_;
  // A convoy kind's days (transports, escorts) and what they are made of (bits of the floats).
  struct ConvoyEntry {
    bool known = false;
    uint16_t buildtime = 0;
    uint32_t factor = 0, modifier = 0;
    float days = 0.0f;
  };
  ConvoyEntry convoys_[2];
  // The type and tables of the first divisions the last pass met, to be asked for without
  // waiting for the entries' lines.
  struct Hint {
    int32_t type = -1;
    const DivisionModel* values = nullptr;
    const DivisionModel* record = nullptr;
  };
  Hint hints_[kHintedDivisions];
};

// One pass of the country's orders.
class BuildFigurePass {
 public:
  BuildFigurePass(const Country& country, DivisionFigureMemo& kept) : country_(country), kept_(kept) {}
  // The entries of the country's orders the pass walks for the writer: all of them, or only
  // those it reads itself while the buildings and convoys hold what it would write again.
  std::vector<ProductionPassIndex::Entry>& EntriesToWalk(ProductionPassIndex& index,
                                                         const List<Development*>& orders, uint8_t writer) {
    std::vector<ProductionPassIndex::Entry>& all = index.Of(orders);
    settleAfter_ = false;
    // Most lists hold no convoys, or are empty: nothing more is asked of them.
    return index.ConvoysOnly() ? SettledEntries(index, all, writer) : all;
  }
  // After the walk: the index's buildings and convoys hold the pass's figures for the writer.
  void Walked(ProductionPassIndex& index, uint8_t writer) const {
    if (settleAfter_) index.Settle(writer, convoyInputs_);
  }
  // What a convoy's figures are made of now.
  ProductionPassIndex::ConvoyInputs GetConvoyInputs() const;
  // The figures of one item of an order of the kind, type and model as the country's tables
  // give them now.
  void Get(BuildKind kind, int32_t type, int32_t model, float& days, float& cost) {
    // Within the pass the figures depend on the kind, type and model alone; most orders meet
    // a kind already met.
    for (size_t i = 0; i < count_; ++i)
      if (const Entry& e = entries_[i]; e.kind == kind && e.type == type && e.model == model) {
        days = e.days;
        cost = e.cost;
        return;
      }
    GetFirst(kind, type, model, days, cost);
  }

 private:
  struct Entry {
    BuildKind kind;
    int32_t type, model;
    float days, cost;
  };
  uint32_t Factor() const;
  // EntriesToWalk for an index of convoys only.
  std::vector<ProductionPassIndex::Entry>& SettledEntries(ProductionPassIndex& index,
                                                          std::vector<ProductionPassIndex::Entry>& all,
                                                          uint8_t writer);
  // Get for a kind, type and model not met yet in the pass.
  void GetFirst(BuildKind kind, int32_t type, int32_t model, float& days, float& cost);
  // Whether the kept figures still stand for the country's cabinet and factor; they are
  // dropped when not. False when nothing may be kept (no registry to tell the ministers by).
  bool CheckKept();
  void GetDivision(int32_t type, int32_t model, float& days, float& cost);
  float GetConvoyDays(int32_t kind);

  const Country& country_;
  DivisionFigureMemo& kept_;
  int8_t keptState_ = -1;  // unknown, 0 unusable, 1 usable
  bool settleAfter_ = false;
  // The policy's factor (the bits of the float), asked once: nothing in a pass changes it.
  mutable bool factorKnown_ = false;
  mutable uint32_t factor_ = 0;
  ProductionPassIndex::ConvoyInputs convoyInputs_;
  size_t hinted_ = 0;
  // A pass meets one or two kinds on most hours: no allocation for it.
  static constexpr size_t kEntries = 8;
  Entry entries_[kEntries];
  size_t count_ = 0;
};
