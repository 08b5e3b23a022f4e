/*
 * Checks Result, which holds either a value or a failure message. It shows that a QString value is
 * not mistaken for a message, that a value that cannot be copied can be moved out, and that
 * Result<void> is either a success or a message.
 */
#include "result.h"
#include "test_printers.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Both the value and the message are QString, so Result must keep them apart by the Failure
// wrapper alone.
Result<QString> portName(bool found) {
    if (!found)
        return Failure(QStringLiteral("No serial port is given."));
    return QStringLiteral("/dev/ttyUSB0");
}

Result<std::unique_ptr<int>> owned(int n) {
    if (n < 0)
        return Failure(QStringLiteral("negative"));
    return std::make_unique<int>(n);
}

// Returning empty braces gives a success that holds no message.
Result<void> check(bool good) {
    if (!good)
        return Failure(QStringLiteral("the file is read-only"));
    return {};
}

// A text that is the value is never taken for a message, nor the other way round.
TEST(Result, TellsAValueFromAFailureOfTheSameType) {
    const Result<QString> found = portName(true);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, "/dev/ttyUSB0");
    // The arrow reaches the QString that is held; "/dev/ttyUSB0" has 12 characters.
    EXPECT_EQ(found->size(), 12);
    // A success gives an empty error rather than failing when asked for one.
    EXPECT_TRUE(found.error().isEmpty());

    const Result<QString> missing = portName(false);
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "No serial port is given.");
    EXPECT_EQ(found.value_or(QStringLiteral("none")), "/dev/ttyUSB0");
    EXPECT_EQ(missing.value_or(QStringLiteral("none")), "none");
}

TEST(Result, HandsOverAValueThatCannotBeCopied) {
    Result<std::unique_ptr<int>> r = owned(7);
    ASSERT_TRUE(r);
    // Calling value on the moved Result hands the unique_ptr over; copying it instead would not
    // compile.
    const std::unique_ptr<int> taken = std::move(r).value();
    EXPECT_EQ(*taken, 7);
    EXPECT_EQ(owned(-1).error(), "negative");
}

TEST(Result, OfNothingIsASuccessOrAMessage) {
    EXPECT_TRUE(check(true));
    EXPECT_TRUE(Result<void>().ok());
    const Result<void> failed = check(false);
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error(), "the file is read-only");
}

} // namespace
