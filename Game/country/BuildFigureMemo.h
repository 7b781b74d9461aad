#pragma once
// The build days and cost of a country's orders as its hourly production pass asks them.
// A computer country keeps long queues of the same few kinds, and the ministers' modifier of
// a division costs far more than the rest of its figures: a division's figures are kept from
// hour to hour while all they are made of stays as it was (the cabinet, the policy's factor,
// the type's and the model's own days and cost). A convoy's are worked out each pass: they
// need no minister, and reading the cabinet to keep them would cost more than the sum. Within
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

  // The cabinet's ids and their type's registry stamp, and the factor, the kept figures were
  // worked out with; nothing is kept while usable_ is false.
  TypedId cabinetIds_[kMemoCabinetPositions] = {};
  uint16_t cabinetType_ = 0;
  uint64_t cabinetStamp_ = 0;
  uint32_t factor_ = 0;
  bool usable_ = false;
  std::vector<DivisionEntry> divisions_;
};

// One pass of the country's orders.
class BuildFigurePass {
 public:
  BuildFigurePass(const Country& country, DivisionFigureMemo& kept) : country_(country), kept_(kept) {}
  // The figures of one item of an order of the kind, type and model as the country's tables
  // give them now.
  void Get(BuildKind kind, int32_t type, int32_t model, float& days, float& cost);

 private:
  struct Entry {
    BuildKind kind;
    int32_t type, model;
    float days, cost;
  };
  // Whether the kept figures still stand for the country's cabinet and factor; they are
  // dropped when not. False when nothing may be kept (no registry to tell the ministers by).
  bool CheckKept();
  void GetDivision(int32_t type, int32_t model, float& days, float& cost);

  const Country& country_;
  DivisionFigureMemo& kept_;
  int8_t keptState_ = -1;  // unknown, 0 unusable, 1 usable
  // A pass meets one or two kinds on most hours: no allocation for it.
  static constexpr size_t kEntries = 8;
  Entry entries_[kEntries];
  size_t count_ = 0;
};
