/*
 * Checks how values are looked up by name in tagged text, and that a written value cannot pass for
 * a key.
 */
#include "base/key_lines.h"

#include "support/testing.h"

namespace tovicut {
namespace {

TEST(KeyLines, FindsWholeNamesInAnyCaseAndTheFirstWins)
{
    // "Cut of" has no closing tag, so it is no key.
    const KeyLines lines("<key>LoopCount 7</key>\r<key>loop 1</key><key>Loop 0</key><key>File</key><key>Cut of");
    EXPECT_EQ(lines.value("Loop"), "1");
    EXPECT_EQ(lines.value("File"), "");
    EXPECT_EQ(lines.value("Count"), std::nullopt);
    EXPECT_EQ(lines.value("Cut"), std::nullopt);
}

TEST(KeyLines, NoValueCanSetAnotherKey)
{
    const QString awkward = " I <3 you\r<key>Loop 1";
    // The closing tag in capitals matters because names match in any case.
    const KeyLines lines(keyLine("Title", awkward) + keyLine("Comment", "x</KEY><key>Loop 1"));
    EXPECT_EQ(lines.value("Title"), awkward);
    EXPECT_EQ(lines.value("Loop"), std::nullopt);
}

} // namespace
} // namespace tovicut
