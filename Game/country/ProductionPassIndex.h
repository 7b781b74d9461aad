#pragma once
// The live orders of a country's production list with what each of them builds, as the
// hour's production pass walks them. The index stands while the list keeps its version (an
// order added, removed or marked moves it on), so that the pass reads neither the list's
// nodes nor the orders' classes every hour.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/List.h"

class Development;

// What an order builds: a division, a brigade, a building, convoy ships, or nothing known.
enum class BuildKind : int8_t { kNone, kDivision, kBrigade, kBuilding, kConvoy };

BuildKind KindOf(const Development& order);

class ProductionPassIndex {
 public:
  struct Entry {
    Development* order;
    BuildKind kind;
    // The order's type and model as it was listed: a building's and a convoy's never change,
    // so the pass asks their figures without reading the order.
    int8_t type = 0, model = 0;
    // The figures the pass last wrote into a building or convoy order (the bits of the
    // floats) and for whom: 0 none yet, 1 a player, 2 the computer.
    uint8_t writer = 0;
    uint32_t days = 0, cost = 0;
  };

  // What a convoy's figures are made of (the bits of the floats): the policy's factor, and for
  // transports and escorts their modifier, build time and cost.
  struct ConvoyInputs {
    uint32_t factor = 0;
    uint32_t modifiers[2] = {}, buildtimes[2] = {}, costs[2] = {};
    bool operator==(const ConvoyInputs&) const = default;
  };

  // The list's live orders in list order; built again when the list has changed since.
  std::vector<Entry>& Of(const List<Development*>& orders);
  // Of the entries of the last Of, those the pass reads itself (all but buildings and
  // convoys), in list order.
  std::vector<Entry>& ReadEntries() { return readEntries_; }
  // Whether the last Of listed convoys of transports or escorts and no other building or
  // convoy order: their figures are told by the ConvoyInputs alone.
  bool ConvoysOnly() const { return convoysOnly_; }
  // Whether every building and convoy entry holds what the writer was last given for the
  // inputs, the list unchanged since: a pass on them would write nothing.
  bool IsSettled(uint8_t writer, const ConvoyInputs& inputs) const {
    return settledWriter_ != 0 && settledWriter_ == writer && settledInputs_ == inputs;
  }
  // After a pass of the writer over every entry at the inputs; dropped when the list changes.
  void Settle(uint8_t writer, const ConvoyInputs& inputs) {
    settledWriter_ = writer;
    settledInputs_ = inputs;
  }
  // Asks for the lines the next pass reads first: the entries and the first orders the pass
  // reads itself (a building's and a convoy's it leaves unread). They are far apart and seldom
  // still cached an hour later. False when the index stands and holds no order. Only orders
  // still alive are asked for: a freed one has left the index.
  bool Prefetch() const;
  // Whether the index held an order the pass reads when it was last built.
  bool HasReadOrders() const { return readCount_ > 0; }
  // The order is being freed: the index holds it no longer, and the next Of builds anew when
  // it was listed.
  void Forget(const Development* order);

 private:
  static constexpr size_t kPrefetchedEntries = 16, kReadOrders = 4;
  // What every pass reads first side by side: the list's version, the flags and the entries.
  uint64_t version_ = 0;
  bool valid_ = false;
  bool convoysOnly_ = false;
  // The writer (0 none) every building and convoy entry was last settled for.
  uint8_t settledWriter_ = 0;
  // The first orders the pass reads, beside the entries: they are asked for without waiting
  // for the entries' lines.
  uint8_t readCount_ = 0;
  std::vector<Entry> entries_;
  std::vector<Entry> readEntries_;
  const Development* read_[kReadOrders] = {};
  ConvoyInputs settledInputs_;
};
