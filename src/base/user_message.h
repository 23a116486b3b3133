#pragma once

#include <QString>

namespace tovicut {

/// Something to tell the user. Code without a window returns or signals it, and a window shows it.
struct UserMessage {
    QString text;
    QString explanation;

    bool operator==(const UserMessage&) const = default;
};

} // namespace tovicut
