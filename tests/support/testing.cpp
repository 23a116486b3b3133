#include "support/testing.h"

#include <QTest>

namespace tovicut {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience)
{
    return QTest::qWaitFor(condition, static_cast<int>(patience.count()));
}

} // namespace tovicut
