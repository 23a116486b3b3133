/*
 * Checks that splitting a command line and joining words undo each other, and that a real shell
 * reads the joined line the same way.
 */
#include "base/command_words.h"

#include "support/programs.h"
#include "support/testing.h"

namespace tovicut {
namespace {

TEST(CommandWords, SplittingKnowsQuotesAndBackslashesButNoOperators)
{
    // Inside double quotes \" loses its backslash while \d keeps it. An open quote runs to the
    // end.
    const std::pair<QString, QStringList> cases[] = {
        {" \t\n", {}},
        {R"(-metadata title="a b" '' x\ y)", {"-metadata", "title=a b", "", "x y"}},
        {R"('a\b' "c\"d\e")", {R"(a\b)", R"(c"d\e)"}},
        {"; touch $HOME `id` *", {";", "touch", "$HOME", "`id`", "*"}},
        {"'left open", {"left open"}},
        {R"(end\)", {R"(end\)"}},
    };
    for (const auto& [text, words] : cases)
        EXPECT_EQ(splitWords(text), words) << text;
}

TEST(CommandWords, JoinedWordsMeanTheSameToUsAndToAShell)
{
    const QStringList words{"-i", "it's \"here\".mov", "", "a\nb", "$(id);*", "back\\slash", "größe", "~"};
    EXPECT_EQ(splitWords(joinWords(words)), words);
    // printf repeats its format for each argument, so even the empty word leaves a bar.
    EXPECT_EQ(runAndWait("/bin/sh", {"-c", "printf '%s|' " + joinWords(words)}).data, (words.join('|') + '|').toUtf8());
}

} // namespace
} // namespace tovicut
