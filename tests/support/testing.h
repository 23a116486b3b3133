#pragma once

// What every test includes: the framework, readable Qt values in its messages, and waiting without sleeping.

#include "support/scratch.h"

#include <QString>

#include <gmock/gmock.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << testing::PrintToString(bytes.toStdString());
}

inline std::ostream& operator<<(std::ostream& out, const QString& text)
{
    return out << text.toStdString();
}

namespace tovicut {

/// Runs the event loop until the condition holds. False when it still does not after `patience`.
[[nodiscard]] bool waitUntil(const std::function<bool()>& condition,
                             std::chrono::milliseconds patience = std::chrono::minutes(2));

/// The niceness of this process as text, and that of a child that yields to others, which the system keeps at 19 at
/// most: a test may itself run under `nice`.
[[nodiscard]] QString ownNiceness();
[[nodiscard]] QString yieldingNiceness();

/// A case's words as the name of a test: "a 7.1 beside a picture, into AC3" is A71BesideAPictureIntoAC3.
[[nodiscard]] std::string testNameOf(const char* words);

/// Matches a QString that holds `part`, or a QStringList that holds it as an element.
MATCHER_P(Holds, part, "holds " + testing::PrintToString(part))
{
    return arg.contains(part);
}

} // namespace tovicut
