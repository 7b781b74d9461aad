/*
 * Tests a process-wide registry: an object derived from CGLIdentity is entered under an owner and
 * serial, given by SetId or drawn by NewId from a shared source, and LookupIdentity finds it again
 * by that pair. The fixture starts every test with the source at {0, 10}, so the first drawn id is
 * {0, 11}, and sets the registry up afresh afterwards. NetErrorReport is tested apart, by
 * comparing its whole stderr output.
 */
#include "net/CGLIdentity.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "net/LobbyThreads.h"
#include "net/NetErrorReport.h"

namespace {

class Registered : public CGLIdentity {};

class CGLIdentityTest : public testing::Test {
 protected:
  void SetUp() override { InitIdentityRegistry(0, 10); }
  void TearDown() override { InitIdentityRegistry(0, 0); }
};

TEST_F(CGLIdentityTest, IdsInOneBucketAreToldApart) {
  // 65541 is 65536 + 5, so the ids differ in both parts and still share a bucket; otherwise the
  // lookups below would not meet a collision. {0, 5} mixes the owner of one with the serial of the
  // other and must match neither.
  EXPECT_EQ(CGLIdentity::Bucket({1, 5}), CGLIdentity::Bucket({0, 65541}));
  Registered a, b;
  a.SetId(1, 5);
  b.SetId(0, 65541);
  EXPECT_EQ(LookupIdentity({1, 5}), &a);
  EXPECT_EQ(LookupIdentity({0, 65541}), &b);
  EXPECT_EQ(LookupIdentity({0, 5}), nullptr);
}

TEST_F(CGLIdentityTest, NewIdsNeverRepeatAnIdOfTheSourcesOwner) {
  struct Case {
    LobbyId set;
    LobbyId expected;
  };
  // From a source at {0, 10}, setting {0, 40} pushes it up, so the next id is 41. {7, 40} has
  // another owner and {0, 5} lies below 10, so both leave the next id at 11.
  const Case cases[] = {{{0, 40}, {0, 41}}, {{7, 40}, {0, 11}}, {{0, 5}, {0, 11}}};
  for (const Case& c : cases) {
    InitIdentityRegistry(0, 10);
    Registered set, fresh;
    set.SetId(c.set);
    EXPECT_TRUE(fresh.NewId());
    EXPECT_EQ(fresh.GetId(), c.expected) << c.set.owner << "," << c.set.serial;
    EXPECT_EQ(LookupIdentity(c.expected), &fresh);
  }
}

TEST_F(CGLIdentityTest, ANewIdReplacesTheOldRegistration) {
  Registered object;
  EXPECT_TRUE(object.SetId(3333, 666));
  EXPECT_TRUE(object.SetId(3334, 1));
  EXPECT_EQ(LookupIdentity({3333, 666}), nullptr);
  EXPECT_EQ(LookupIdentity({3334, 1}), &object);
  EXPECT_TRUE(object.Unregister());
  EXPECT_TRUE(object.GetId().IsNull());
  EXPECT_FALSE(object.Unregister());
  EXPECT_EQ(LookupIdentity({3334, 1}), nullptr);
}

TEST_F(CGLIdentityTest, OneIdTwoObjectsEachLeavesOnlyItsOwnEntry) {
  auto first = std::make_unique<Registered>();
  Registered second;
  first->SetId(3333, 666);
  second.SetId(3333, 666);
  EXPECT_EQ(LookupIdentity({3333, 666}), &second);  // the last registration
  second.Unregister();
  EXPECT_EQ(LookupIdentity({3333, 666}), first.get());
  second.SetId(3333, 666);
  first.reset();  // leaves on destruction
  EXPECT_EQ(LookupIdentity({3333, 666}), &second);
}

TEST_F(CGLIdentityTest, ANewRegistryForgetsEarlierRegistrations) {
  Registered object;
  object.SetId(3333, 666);
  // object is still alive, but its entry is gone, so Unregister has nothing to remove.
  InitIdentityRegistry(0, 0);
  EXPECT_EQ(LookupIdentity({3333, 666}), nullptr);
  EXPECT_FALSE(object.Unregister());
}

TEST_F(CGLIdentityTest, ThreadsTakeDistinctNewIds) {
  constexpr int kThreads = 4, kEach = 100;
  std::vector<std::unique_ptr<Registered>> objects(kThreads * kEach);
  for (auto& object : objects) object = std::make_unique<Registered>();
  std::vector<std::unique_ptr<PThread>> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it; each thread then works on its own
    // hundred objects, and only the registry and its source are contended.
    threads.push_back(std::make_unique<PThread>([&, t] {
      for (int i = 0; i < kEach; ++i) {
        objects[t * kEach + i]->NewId();
        LookupIdentity(objects[t * kEach + i]->GetId());
      }
    }));
  }
  for (auto& thread : threads) ASSERT_TRUE(thread->Start());
  for (auto& thread : threads) thread->Join();
  std::vector<bool> seen(kThreads * kEach + 11, false);
  for (auto& object : objects) {
    LobbyId id = object->GetId();
    ASSERT_EQ(id.owner, 0u);
    ASSERT_GT(id.serial, 10u);
    ASSERT_LT(id.serial, seen.size());
    EXPECT_FALSE(seen[id.serial]) << id.serial;
    seen[id.serial] = true;
    EXPECT_EQ(LookupIdentity(id), object.get());
  }
  // 10 + 400 = 410: together with the distinct serials above, this shows that none was skipped.
  EXPECT_EQ(GetIdentitySource().serial, 10u + kThreads * kEach);
}

TEST(NetErrorReportTest, PrintsTheSystemErrorAndFiveLabelledLines) {
  errno = ECONNREFUSED;
  testing::internal::CaptureStderr();
  NetErrorReport("setsockopt nodelay", "Unknown method", "Bsocket", 57);
  std::string report = testing::internal::GetCapturedStderr();
  std::string expected = std::string("Perror:        : ") + std::strerror(ECONNREFUSED) +
                         "\n"
                         "ErrorMessage: setsockopt nodelay\n"
                         "Function:     Unknown method\n"
                         "File:         Bsocket\n"
                         "Line:         57\n"
                         "GetLastError:        " +
                         std::to_string(ECONNREFUSED) + "\n\n\n";
  EXPECT_EQ(report, expected);
  // Printing must leave errno as the caller had it.
  EXPECT_EQ(errno, ECONNREFUSED);
}

}  // namespace
