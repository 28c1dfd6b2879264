#pragma once

// Waiting inside GoogleTest tests. Qt's QTRY_* macros report through QTest and merely return
// from a gtest body on timeout, so a failed wait would pass silently; these fail the test.

#include <QTest>
#include <gtest/gtest.h>

#define FENN_EXPECT_EVENTUALLY(condition)                                                          \
    EXPECT_TRUE(QTest::qWaitFor([&]() -> bool { return static_cast<bool>(condition); }, 5000))     \
        << "still false after 5 s: " #condition

#define FENN_ASSERT_EVENTUALLY(condition)                                                          \
    ASSERT_TRUE(QTest::qWaitFor([&]() -> bool { return static_cast<bool>(condition); }, 5000))     \
        << "still false after 5 s: " #condition

#define FENN_EXPECT_EVENTUALLY_WITHIN(condition, milliseconds)                                     \
    EXPECT_TRUE(                                                                                   \
        QTest::qWaitFor([&]() -> bool { return static_cast<bool>(condition); }, (milliseconds)))   \
        << "still false after " << (milliseconds) << " ms: " #condition
