/*
 * Wraps one work pool for result-array cells, with allocation, whole release and read-only access.
 */
#include "result_pool.h"

namespace tv::worksheet {

namespace {
addin::work_pool results;
}

void *result_pool_alloc(std::uint64_t bytes) { return addin::work_pool_alloc(results, bytes); }

void result_pool_free_all() { addin::work_pool_free_all(results); }

const addin::work_pool &the_result_pool() { return results; }

}  // namespace tv::worksheet
