/*
 * Fills a setup from the constants of the build and the path of the running executable; the user's
 * choices keep their defaults.
 */
#include "update/update_setup.h"

#include "base/build_settings.h"
#include "update/bundle.h"

#include <QCoreApplication>

namespace tovicut {

UpdateSetup UpdateSetup::ofThisProgram()
{
    return {.AppCastURL = BuildSettings::updateFeedUrl,
            .runningVersion = BuildSettings::version,
            .installedBundle = bundleAround(QCoreApplication::applicationFilePath())};
}

} // namespace tovicut
