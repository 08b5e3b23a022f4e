/*
 * Checks the number helpers: rounding to the nearest integer, parsing integers and decimals from
 * settings text, parsing numbers a user types under a locale, and formatting under a locale. Each
 * test is a table of inputs and expected results, with the input streamed when a check fails.
 */
#include "numbers.h"

#include <QLocale>

#include <gtest/gtest.h>

// Ties go to the even neighbour, so 2.5 gives 2 and -1.5 gives -2, while anything past the half
// rounds away from zero, so -2.6 gives -3.
TEST(Numbers, NearestRoundsHalvesToEven) {
    const std::pair<double, double> cases[] = {{0.5, 0},   {1.5, 2},  {2.5, 2},   {-0.5, 0},
                                               {-1.5, -2}, {0.51, 1}, {-2.6, -3}, {3.49, 3}};
    for (const auto& [x, expected] : cases)
        EXPECT_EQ(nearest(x), expected) << x;
}

TEST(Numbers, IntegersFromText) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> expected;
    };
    // Fractions round as nearest does, so 12.5 gives 12 and 13,5 gives 14, which shows a comma
    // works as a decimal point; 32768 and -32769 lie outside the bounds passed and give no value,
    // as do empty text and text with an inner blank.
    const Case cases[] = {{"12", 12},   {" 7 ", 7},       {"-3", -3},    {"12.5", 12},
                          {"13,5", 14}, {"2.5e1", 25},    {"", {}},      {"abc", {}},
                          {"1 2", {}},  {"32767", 32767}, {"32768", {}}, {"-32769", {}}};
    for (const Case& c : cases)
        EXPECT_EQ(parseInteger(c.text, -32768, 32767), c.expected) << c.text;
}

TEST(Numbers, DecimalsAcceptBothSeparators) {
    EXPECT_EQ(parseDecimal("10,5"), 10.5);
    EXPECT_EQ(parseDecimal("10.5"), 10.5);
    EXPECT_EQ(parseDecimal(" -0,25 "), -0.25);
    // A thousands separator together with a decimal comma is refused rather than guessed.
    EXPECT_EQ(parseDecimal("1.000,5"), std::nullopt);
    EXPECT_EQ(parseDecimal("x"), std::nullopt);
}

TEST(Numbers, UserNumbersFollowTheLocale) {
    const QLocale french(QLocale::French, QLocale::France);
    EXPECT_EQ(parseUserNumber("12,5", french), 12.5);
    // A dot is accepted even under the French locale, whose decimal mark is the comma.
    EXPECT_EQ(parseUserNumber("12.5", french), 12.5);
    EXPECT_EQ(parseUserNumber("12.5", QLocale::c()), 12.5);
    EXPECT_EQ(parseUserNumber("douze", french), std::nullopt);
}

TEST(Numbers, FormatsTheLocaleWay) {
    const QLocale french(QLocale::French, QLocale::France);
    struct Case {
        double value;
        int decimals;
        const char* c;
        const char* fr;
    };
    // Trailing zeros are dropped (45, not 45.00), the tie 0.125 becomes 0.12, -0.001 loses its
    // minus sign, and there is no grouping of thousands; decimals -1 keeps every digit needed, as
    // 0.1 + 0.2 shows.
    const Case cases[] = {{45, 2, "45", "45"},
                          {-45, 2, "-45", "-45"},
                          {9.8, 2, "9.8", "9,8"},
                          {0.125, 2, "0.12", "0,12"},
                          {1234.5, 2, "1234.5", "1234,5"},
                          {-0.001, 2, "0", "0"},
                          {10.5, -1, "10.5", "10,5"},
                          {0.1 + 0.2, -1, "0.30000000000000004", "0,30000000000000004"}};
    for (const Case& c : cases) {
        EXPECT_EQ(formatNumber(c.value, QLocale::c(), c.decimals), c.c) << c.value;
        EXPECT_EQ(formatNumber(c.value, french, c.decimals), QString::fromUtf8(c.fr)) << c.value;
    }
}
