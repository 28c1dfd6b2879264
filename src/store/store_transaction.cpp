/*
 * Transaction control sent as ordinary statements through the store access layer.
 */
#include "store_transaction.h"

namespace fenn::store {

VoidResult beginTransaction(Store& store)
{
    // IMMEDIATE takes the write lock now, not at the first write.
    return storeRun(store, "BEGIN IMMEDIATE");
}

VoidResult commitTransaction(Store& store)
{
    return storeRun(store, "COMMIT");
}

void rollbackTransaction(Store& store)
{
    static_cast<void>(storeRun(store, "ROLLBACK"));
}

} // namespace fenn::store
