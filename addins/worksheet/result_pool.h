// The worksheet add-in's result pool: the cells of the arrays it returns to Excel, released as a
// whole when Excel hands a returned array back through xlAutoFree12. Excel runs the functions on
// its main thread only and releases each returned array before it calls the next function, so at
// most one returned array is alive at a time.
#ifndef TARVEX_WORKSHEET_RESULT_POOL_H
#define TARVEX_WORKSHEET_RESULT_POOL_H

#include <cstdint>

#include "work_pool.h"

namespace tv::worksheet {

void *result_pool_alloc(std::uint64_t bytes);
void result_pool_free_all();
const addin::work_pool &the_result_pool();

}  // namespace tv::worksheet

#endif
