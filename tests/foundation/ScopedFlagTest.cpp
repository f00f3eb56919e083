/*
 * Checks that a scoped guard raises a bool and puts the old value back on scope exit, by exception
 * or early on request, unless told to keep the new one.
 */
#include "foundation/ScopedFlag.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zav;

TEST(ScopedFlagTest, AnExceptionPutsTheFlagBack)
{
    bool flag = false;
    // The guard lives inside the throwing block, so unwinding has destroyed it by the time the
    // flag is read again.
    EXPECT_THROW(
        {
            const TScopedFlag set(flag);
            EXPECT_TRUE(flag);
            throw std::runtime_error("work failed");
        },
        std::runtime_error);
    EXPECT_FALSE(flag);
}

TEST(ScopedFlagTest, RestoreEndsTheGuardEarly)
{
    bool flag = false;
    {
        TScopedFlag set(flag);
        set.Restore();
        EXPECT_FALSE(flag) << "the work after the guarded part sees the old value";
        flag = true; // what that work decided stays
    }
    EXPECT_TRUE(flag);
}

TEST(ScopedFlagTest, KeepLeavesTheNewValue)
{
    bool flag = false;
    {
        TScopedFlag set(flag);
        set.Keep();
    }
    EXPECT_TRUE(flag);
}
