#pragma once

#include "store_access.h"

#include <utility>

namespace fenn::store {

[[nodiscard]] VoidResult beginTransaction(Store& store);
[[nodiscard]] VoidResult commitTransaction(Store& store);
// Undoes the open transaction; a rollback that fails (none open any more) has nothing to undo.
void rollbackTransaction(Store& store);

// Runs `body` (returning a Result) inside one transaction: committed when it succeeds, rolled
// back when it or the commit fails, so an operation of several statements is never left half
// done. The body must not start a transaction of its own (storeRunBatch does).
template <typename Body> auto inTransaction(Store& store, Body&& body) -> decltype(body())
{
    if (auto begun = beginTransaction(store); !begun)
        return fail(std::move(begun.error()));
    auto result = std::forward<Body>(body)();
    if (!result) {
        rollbackTransaction(store);
        return result;
    }
    if (auto committed = commitTransaction(store); !committed) {
        rollbackTransaction(store);
        return fail(std::move(committed.error()));
    }
    return result;
}

} // namespace fenn::store
