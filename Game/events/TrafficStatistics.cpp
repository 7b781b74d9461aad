/*
 * Adds up messages and bytes, in total and per event type, and writes the per-type sums to a file
 * when the total is large enough. No function here locks NetlogMutex, so the caller must hold it.
 */
#include "events/TrafficStatistics.h"

#include <cstdio>

#include "events/EventCatalogue.h"
#include "platform/PathResolver.h"

std::mutex NetlogMutex;

TrafficStatistics Traffic;

void TrafficStatistics::Count(uint16_t type, uint32_t length) {
  totalBytes += length;
  ++totalMessages;
  // A type beyond the table counts in the totals alone.
  if (type < kEventTypeCount) {
    bytesPerType[type] += length;
    ++messagesPerType[type];
  }
}

void TrafficStatistics::ReportOnceWhenDue() {
  if (totalBytes <= kReportThreshold || reportWritten) return;
  WriteReport();
  reportWritten = 1;
}

bool TrafficStatistics::WriteReport() const {
  auto path = platform::ResolveForWrite("traffic.csv");
  if (!path) return false;
  std::FILE* file = std::fopen(path->c_str(), "wb");
  if (!file) return false;
  for (uint32_t type = 0; type < kEventTypeCount; ++type)
    std::fprintf(file, "%s;%d;%d\n", GetEventName(type), static_cast<int>(bytesPerType[type]),
                 static_cast<int>(messagesPerType[type]));
  std::fclose(file);
  return true;
}
