#include "core/List.h"

#include <gtest/gtest.h>

template class List<int>;
template class List<TypedId>;
template class List<DatedId>;
template class List<ListPair>;
template class List<float>;
template class List<uint16_t>;

TEST(List, Placeholder) { List<int> l; EXPECT_TRUE(l.IsEmpty()); }
