#pragma once
#include <mutex>
// What this program has sent over the network, per event type; kept for the whole run and
// reported once in traffic.csv when the bytes sent first pass 1,000,000.
#include <cstdint>

#include "events/EventPayload.h"

struct TrafficStatistics {
  static constexpr uint32_t kReportThreshold = 1000000;

  uint32_t totalBytes = 0;  // sum of the length prefixes, padding not counted
  uint32_t totalMessages = 0;
  uint32_t bytesPerType[kEventTypeCount] = {};
  uint32_t messagesPerType[kEventTypeCount] = {};
  uint8_t reportWritten = 0;

  void Count(uint16_t type, uint32_t length);
  // Writes the report the first time the total has passed the threshold.
  void ReportOnceWhenDue();
  // One line "name;bytes;messages" per type; false when the file cannot be made.
  bool WriteReport() const;
};

extern TrafficStatistics Traffic;

// Held while a network message is sent or decoded, so the traffic counters and their
// report are never touched by two at once.
extern std::mutex NetlogMutex;
