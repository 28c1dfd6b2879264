#pragma once

#include "store/store_access.h"
#include "store/workspace_tree.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <string>

namespace fenn::store {

// A store with nothing open yet and a temporary folder, with helpers that fail the test on an
// unexpected error.
class StoreTestBase : public ::testing::Test
{
protected:
    SqlRows query(const std::string& sql, const SqlParams& params = {});
    void run(const std::string& sql, const SqlParams& params = {});
    std::int64_t count(const std::string& table);

    // Unwraps a result, failing the test (and returning a default value) on an error.
    template <typename T> T ok(Result<T> result)
    {
        EXPECT_TRUE(result.has_value()) << result.error().message;
        return result ? std::move(*result) : T{};
    }
    void ok(VoidResult result) { EXPECT_TRUE(result.has_value()) << result.error().message; }

    test::TempDir dir;
    host::Database database;
    Store store{database};
};

// A store on a fresh, seeded workspace file at `path`.
class StoreFixture : public StoreTestBase
{
protected:
    void SetUp() override;

    std::string path;
};

// The tree as one line: "Name: Series (slug) [Book (slug) [Chapter (slug), ...]], ...".
std::string outline(const WorkspaceTree& tree);

} // namespace fenn::store
