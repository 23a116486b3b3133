#include "preferences/preferences_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

using namespace tovicut;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The reader looks for ffmpeg beside the application, and for the folders in a scratch home.
    static QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    static QCoreApplication application(*argc, *argv);
    QDir().mkpath(QFileInfo(preferencesPath()).path());
    return 0;
}

// The preferences file is read once at every start, whatever an earlier run or another program left in it, and what
// was read is written at the quit: reading that back must give the same preferences.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QFile file(preferencesPath());
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    Preferences preferences;
    NewJobDefaults defaults;
    LoadPreferences(preferences, defaults);

    SavePreferences(preferences, defaults);
    Preferences again;
    NewJobDefaults againDefaults;
    LoadPreferences(again, againDefaults);
    if (again != preferences || againDefaults != defaults)
        std::abort();
    return 0;
}
