// What the two-program comparisons print where two machines part: the events a machine ran on
// that day for the first record that differs, found by its receiver or by its id in a payload.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/DayRecords.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;

TEST(DayRecords, TheEventsOfADayForARecordAreThoseToItOrHoldingItsIdAtAByte) {
  const fs::path records = qortest::FreshDir() / "host_records.txt";
  // Unit 4712.455: type 0x1268, number 0x1c7, as a payload holds them: 68 12 c7 01 00 00.
  std::ofstream(qortest::DayEventsPath(records, 3), std::ios::binary)
      << "05 23 4712.455 01 0 1700aabb\n"         // to the unit
      << "05 23 4712.4550 01 0 1700aabb\n"        // to another unit whose number begins alike
      << "06 300 2.3 11 0 2c016812c701000000\n"   // an order naming it
      << "06 300 2.3 11 0 2c06812c70100000\n"     // its digits across bytes: no id
      << "07 300 2.3 11 0 2c01ff126812c7010000ff\n"  // named further in
      << "08 23 4712.456 01 0 1700\n";             // another unit
  const std::string lines = qortest::EventsConcerning(qortest::DayEventsPath(records, 3), "unit 4712.455");
  EXPECT_EQ(lines,
            "  05 23 4712.455 01 0 1700aabb\n"
            "  06 300 2.3 11 0 2c016812c701000000\n"
            "  07 300 2.3 11 0 2c01ff126812c7010000ff\n");
  // A record that names no unit, and a day not kept.
  EXPECT_EQ(qortest::EventsConcerning(qortest::DayEventsPath(records, 3), "country GER"), "");
  EXPECT_EQ(qortest::EventsConcerning(qortest::DayEventsPath(records, 4), "unit 4712.455"), "");
  // Past the limit the rest is counted.
  EXPECT_EQ(qortest::EventsConcerning(qortest::DayEventsPath(records, 3), "unit 4712.455", 1),
            "  05 23 4712.455 01 0 1700aabb\n  ... and 2 more\n");
}

// Where two machines' second day parts on a unit, the comparison names the unit's field and
// what each machine ran for the unit that day.
TEST(DayRecords, TheFirstDifferenceNamesTheFieldAndEachMachinesEventsForTheRecord) {
  const fs::path dir = qortest::FreshDir();
  const fs::path host = dir / "host_records.txt", client = dir / "client_records.txt";
  std::ofstream(host, std::ios::binary) << "day 1936-1-2\nunit 4712.455\t1\nday 1936-1-3\nunit 4712.455\t2\n";
  std::ofstream(client, std::ios::binary) << "day 1936-1-2\nunit 4712.455\t1\nday 1936-1-3\nunit 4712.455\t3\n";
  std::ofstream(qortest::DayTextPath(host, 2), std::ios::binary)
      << "@@ unit 4712.455\n{ organisation = 28.4684 }\n";
  std::ofstream(qortest::DayTextPath(client, 2), std::ios::binary)
      << "@@ unit 4712.455\n{ organisation = 28.4384 }\n";
  std::ofstream(qortest::DayEventsPath(host, 2), std::ios::binary) << "05 23 4712.455 01 0 17\n07 300 2.3 01 0 2c\n";
  std::ofstream(qortest::DayEventsPath(client, 2), std::ios::binary) << "05 23 4712.455 01 0 17\n";
  const std::string difference = qortest::FirstDifference(qortest::ReadRecordedDays(host),
                                                          qortest::ReadRecordedDays(client), host, client);
  EXPECT_EQ(difference,
            "day 2, the day before 1936-1-3, ends with different records, first unit 4712.455 (field "
            "{}.organisation: host [{ organisation = 28.4684 }] client [{ organisation = 28.4384 }])\n"
            "the host's events for it that day:\n  05 23 4712.455 01 0 17\n"
            "the client's events for it that day:\n  05 23 4712.455 01 0 17\n");
}

}  // namespace
