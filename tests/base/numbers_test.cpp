/*
 * Checks reading and printing of plain numbers, byte sizes and clock times. Readers here take what
 * they can from the start of a text and fall back to 0.
 */
#include "base/numbers.h"

#include "base/time_text.h"
#include "support/testing.h"

#include <QLocale>

namespace tovicut {
namespace {

TEST(Numbers, AreReadAndWrittenWithAPointInEveryLocale)
{
    // German writes a decimal comma. The default locale is shared by the whole process, so the
    // test puts it back at its end.
    QLocale::setDefault(QLocale::German);
    const std::pair<QString, double> cases[] = {
        {"25fps PAL", 25}, {" 29.97fps", 29.97}, {"-.5", -0.5}, {"1,5", 1}, {"1280X720", 1280}, {"Auto", 0},
        {"", 0},           {"1e999", 0},         {"nan", 0},    {"3.", 3},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(leadingNumber(text), number) << text;
    // Too large a number stops at the limit instead of wrapping.
    EXPECT_EQ(leadingInt("99999999999"), INT_MAX);
    EXPECT_EQ(numberText(0.07), "0.07");
    EXPECT_EQ(numberText(12'000'000), "12000000");
    QLocale::setDefault(QLocale::c());
}

TEST(Numbers, SizesGoInStepsOf1024)
{
    EXPECT_EQ(FormatByteSize(0), "0 Bytes");
    EXPECT_EQ(FormatByteSize(1023), "1023.00 Bytes");
    EXPECT_EQ(FormatByteSize(1024), "1.00 KB");
    // 3 * 2^19 is 1.5 * 2^20.
    EXPECT_EQ(FormatByteSize(3LL << 19), "1.50 MB");
    EXPECT_EQ(FormatByteSize(1LL << 50), "1024.00 TB");
}

TEST(Numbers, TimesAreReadAsFFmpegPrintsThem)
{
    EXPECT_DOUBLE_EQ(secondsOf("01:02:03.45"), 3723.45);
    // The sign must survive hours of zero.
    EXPECT_DOUBLE_EQ(secondsOf("-00:00:00.07"), -0.07);
    EXPECT_EQ(secondsOf("N/A"), 0);
    // 100 * 3600 + 1, with the fraction dropped.
    EXPECT_EQ(TimeToSeconds("100:00:01.99"), 360'001);
    EXPECT_EQ(shortClockText(3599), "59:59");
    EXPECT_EQ(shortClockText(3600), "01:00:00");
}

} // namespace
} // namespace tovicut
