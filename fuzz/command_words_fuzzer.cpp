#include "base/command_words.h"

#include <cstdlib>

using namespace tovicut;

// Whatever the user types, the words must survive a round trip through their own text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList words = splitWords(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (splitWords(joinWords(words)) != words)
        std::abort();
    return 0;
}
