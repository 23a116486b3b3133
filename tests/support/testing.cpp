#include "support/testing.h"

#include <QTest>

#include <unistd.h>

#include <algorithm>

namespace tovicut {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience)
{
    return QTest::qWaitFor(condition, static_cast<int>(patience.count()));
}

QString ownNiceness()
{
    return QString::number(::nice(0));
}

QString yieldingNiceness()
{
    constexpr int lowestPriority = 19;
    return QString::number(std::min(::nice(0) + 10, lowestPriority));
}

} // namespace tovicut
