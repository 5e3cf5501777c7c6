// The special-function digests compared with the table recorded before the entry points' fast
// paths changed (tools/refgen/special_function_digests.c): one failure per entry point whose
// answers differ in any bit, code or errno. Shared by the entry points' test (at the process's own
// x87 precision) and the x87 precision test (at 53 bits).
#ifndef TARVEX_TESTS_SPECIAL_FUNCTION_DIGESTS_CHECK_H
#define TARVEX_TESTS_SPECIAL_FUNCTION_DIGESTS_CHECK_H

#include <gtest/gtest.h>

#include <cstddef>

#include "special_function_digest_cases.h"
#include "special_function_digests.inc"

// after_each runs after each entry point's calls (a check of the state they leave).
template <class F>
void expect_special_function_digests(F &&after_each) {
  const std::size_t entries = sizeof sf_entries / sizeof sf_entries[0];
  ASSERT_EQ(sizeof special_function_digests / sizeof special_function_digests[0], entries);
  for (std::size_t i = 0; i < entries; ++i) {
    SCOPED_TRACE(sf_entries[i].name);
    ASSERT_STREQ(sf_entries[i].name, special_function_digests[i].name);
    int calls = 0;
    const unsigned long long digest = sf_digest(&sf_entries[i], &calls);
    EXPECT_EQ(calls, special_function_digests[i].calls);
    EXPECT_EQ(digest, special_function_digests[i].digest);
    after_each();
  }
}

#endif
