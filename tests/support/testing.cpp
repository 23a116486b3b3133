/*
 * Small helpers for tests, independent of each other: waiting, niceness values and test names.
 */
#include "support/testing.h"

#include <QTest>

#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace tovicut {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience)
{
    return QTest::qWaitFor(condition, static_cast<int>(patience.count()));
}

QString ownNiceness()
{
    // Adding 0 changes nothing and returns the current niceness.
    return QString::number(::nice(0));
}

QString yieldingNiceness()
{
    constexpr int lowestPriority = 19;
    // From 0 this gives 10, from 12 it gives 19.
    return QString::number(std::min(::nice(0) + 10, lowestPriority));
}

std::string testNameOf(const char* words)
{
    std::string name;
    bool wordBegins = true;
    for (const char* letter = words; *letter != '\0'; ++letter) {
        // isalnum() is undefined for negative values, which a plain char may hold.
        const auto character = static_cast<unsigned char>(*letter);
        const bool isWord = std::isalnum(character) != 0;
        if (isWord)
            name += wordBegins ? static_cast<char>(std::toupper(character)) : *letter;
        wordBegins = !isWord;
    }
    return name;
}

} // namespace tovicut
