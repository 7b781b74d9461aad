#include "platform/ProcessMemory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace {

TEST(ProcessMemory, BackingPagesKeepsWhatTheyHoldAndFreshOnesStayZero) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t bytes = 8 * page;
  void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  auto* p = static_cast<uint8_t*>(mapped);
  // The first half written, the second never touched; the range given starts and ends within a page.
  for (size_t i = 0; i < bytes / 2; ++i) p[i] = static_cast<uint8_t>(i * 31 + 7);
  platform::BackPages(p + 100, p + bytes - 100);
  // An empty or reversed range is nothing to do.
  EXPECT_TRUE(platform::BackPages(p + 10, p + 10));
  EXPECT_TRUE(platform::BackPages(p + page, p));
  for (size_t i = 0; i < bytes / 2; ++i) ASSERT_EQ(p[i], static_cast<uint8_t>(i * 31 + 7)) << i;
  for (size_t i = bytes / 2; i < bytes; ++i) ASSERT_EQ(p[i], 0) << i;
  munmap(mapped, bytes);
}

}  // namespace
