/*
 * Checks the parts that need neither a server nor a window: reading the feed, comparing versions,
 * the stored lines and the rule for addresses. readUpdateFeed returns either an ApplicationInfo or
 * a message, and std::get throws if it holds the other one, so each test also states which it
 * expects.
 */
#include "update/update_feed.h"

#include "support/testing.h"
#include "update/spark_plug_preferences.h"
#include "update/web_addresses.h"

namespace tovicut {
namespace {

TEST(UpdateFeed, TakesOneFamilyOfTheFirstEntryWithOurName)
{
    // The second entry matches although its name is in lower case and comes after some of its
    // fields. Its intel fields are taken as a family, so the signature stays empty and is not
    // filled in with AB from the other one.
    const QString feed = "<SparkPlug><name>Tovicut</name>"
                         "<application><name>Other</name><intel_version>9</intel_version>"
                         "<application><ub_version>8</ub_version><ub_signature>AB</ub_signature><name>tovicut</name>"
                         "<intel_version>\n5.1</intel_version><intel_download>a&amp;b</intel_download>"
                         "<intel_webpage>open<intel_webpage>second</intel_webpage>"
                         "<application><name>Tovicut</name><intel_version>7</intel_version>";

    const auto info = std::get<ApplicationInfo>(readUpdateFeed(feed, "5.0.0"));

    // Values stay as they stand in the feed, with line breaks and entities. One that is not closed
    // ends at the next tag.
    EXPECT_EQ(info.NewestVersion, "\n5.1");
    EXPECT_EQ(info.DownloadURL, "a&amp;b");
    EXPECT_EQ(info.WebpageURL, "open");
    EXPECT_EQ(info.Signature, "");
}

TEST(UpdateFeed, SaysWhyItOffersNothing)
{
    const auto problem = [](const QString& feed) { return std::get<QString>(readUpdateFeed(feed, "5.0.0")); };
    // This entry has the right name, but only fields of a family that is not used here.
    const QString entry = "<application><name>Tovicut</name><ppc_version>6</ppc_version>";

    EXPECT_EQ(problem(" <sparkplug>" + entry), "Invalid AppCast data returned by the server.");
    EXPECT_EQ(problem("<sparkplug>"), "No AppCast data returned by the server.");
    EXPECT_EQ(problem("<sparkplug>" + entry), "No AppCast data returned by the server for the current platform.");
}

TEST(UpdateFeed, VersionsCompareByTheirFirstThreeNumbers)
{
    // Parts compare as numbers, not as text: 10 is greater than 9.
    for (const char* newer : {"5.1", "5.0.10", "6", "\n5.0.11b"})
        EXPECT_TRUE(UpdateIsAvailable({.NewestVersion = newer, .CurrentVersion = "5.0.9"})) << newer;
    // A fourth number is ignored, and the 12 in 5.0b12 does not count as the third, or it would be
    // newer than 5.0.9.
    for (const char* other : {"5.0.9", "5.0.9.1", "4.10.0", "5.0b12", ""})
        EXPECT_FALSE(UpdateIsAvailable({.NewestVersion = other, .CurrentVersion = "5.0.9"})) << other;
}

TEST(SparkPlugLines, AreReadLenientlyAndWrittenWhole)
{
    const QString text = "<a>old</a>\r\n\n  <a> new </other>\n<b>open\n<c>x>y</c>\nno markup";
    // A later line replaces an earlier one of the same name, keeping the spaces in its value and
    // ignoring the name that closes it. Text without a tag ends up under an empty name.
    EXPECT_EQ(sparkPlugLines(readSparkPlugLines(text)), "<></>\n<a> new </a>\n<b>open</b>\n<c>x</c>\n");
}

TEST(WebAddresses, PlainHttpIsSecureOnlyOnThisMachine)
{
    for (const char* address : {"https://host.invalid/a", "http://127.0.0.1:8/a", "http://[::1]/", "HTTP://localhost"})
        EXPECT_TRUE(isSecureAddress(QUrl(address))) << address;
    // The host decides, not how the address begins: in the third one localhost is merely the user
    // name.
    for (const char* address : {"http://host.invalid/", "http://127.0.0.1.invalid/", "http://localhost@host.invalid/",
                                "file://localhost/etc/passwd", "/etc/passwd", ""})
        EXPECT_FALSE(isSecureAddress(QUrl(address))) << address;
}

} // namespace
} // namespace tovicut
