/*
 * Decodes arbitrary bytes as UTF-8 and runs them through the update feed reader, then puts any
 * application information it yields through the version check and the notification signature.
 */
#include "update/update_feed.h"

using namespace tovicut;

// The feed comes over the network.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto info = readUpdateFeed(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)), "5.0.0");
    if (const auto* application = std::get_if<ApplicationInfo>(&info)) {
        [[maybe_unused]] const bool newer = UpdateIsAvailable(*application);
        [[maybe_unused]] const QString signature = notificationSignature(*application);
    }
    return 0;
}
