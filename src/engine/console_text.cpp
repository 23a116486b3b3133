#include "engine/console_text.h"

#include <algorithm>

namespace tovicut {

void keepConsoleBounded(QString& console)
{
    constexpr qsizetype largest = 2 << 20;
    constexpr qsizetype longestHead = 64 << 10;
    static const QString gap = "\n[...]\n";
    if (console.size() <= largest)
        return;

    // Once the console has been cut, its head ends where the gap begins.
    qsizetype head = console.indexOf(gap);
    if (head < 0 || head > longestHead) {
        head = console.lastIndexOf('\n', longestHead);
        head = head < 0 ? longestHead : head;
    }
    // Half of it goes at once, so that the text is moved seldom however fast it grows.
    const qsizetype middle = console.size() - largest / 2;
    const auto lineEnd = std::find_if(console.cbegin() + middle, console.cend(),
                                      [](QChar character) { return character == '\n' || character == '\r'; });
    const qsizetype tail = lineEnd == console.cend() ? middle : lineEnd - console.cbegin() + 1;
    // In place, so that the console keeps its room for what comes next.
    console.replace(head, tail - head, gap);
}

} // namespace tovicut
