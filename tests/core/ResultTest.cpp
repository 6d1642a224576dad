#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Result.h"

namespace pellarine {
namespace {

Result<int> Half(int number) {
    if (number % 2 != 0) return Result<int>::Failed(std::to_wstring(number) + L" is odd");
    return number / 2;
}

Result<std::unique_ptr<int>> Boxed(const Status& why) {
    if (!why) return why;
    return std::make_unique<int>(7);
}

TEST(Result, CarriesAValueOrTheReasonItHasNone) {
    const Result<int> half = Half(8);
    ASSERT_TRUE(half);
    EXPECT_EQ(*half, 4);
    EXPECT_TRUE(half.status());
    EXPECT_EQ(half.detail(), L"");

    const Result<int> odd = Half(5);
    EXPECT_FALSE(odd);
    EXPECT_FALSE(odd.ok());
    EXPECT_EQ(odd.detail(), L"5 is odd");
    EXPECT_FALSE(odd.status());
    EXPECT_EQ(odd.status().detail(), L"5 is odd");
}

TEST(Result, AFailedStatusPassesThroughAndAValueThatOnlyMovesCanBeTakenOut) {
    Result<std::unique_ptr<int>> failed = Boxed(Status::Failed(L"Access is denied. (5)"));
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.detail(), L"Access is denied. (5)");

    Result<std::unique_ptr<int>> boxed = Boxed(Status::Ok());
    ASSERT_TRUE(boxed);
    EXPECT_EQ(**boxed, 7);
    const std::unique_ptr<int> taken = boxed.Take();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 7);
}

}  // namespace
}  // namespace pellarine
