#include "commandline/streams/fontconfig_file.h"

#include "platform/files.h"
#include "platform/special_folders.h"

#include <tuple>

namespace tovicut {
namespace {

constexpr char configuration[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>

<!-- This is the default font configuration. Do not edit it: local changes belong in local.conf. -->

<!-- Font directory list -->
<dir>/usr/share/fonts</dir>
<dir>/usr/local/share/fonts</dir>
<dir>/Library/Fonts</dir>
<dir>~/Library/Fonts</dir>
<dir>/Network/Library/Fonts</dir>
<dir>/System/Library/Fonts</dir>
<dir>/usr/X11R6/lib/X11/fonts</dir>
<dir>/opt/local/share/fonts</dir>
<dir prefix="xdg">fonts</dir>
<!-- The following element will be removed in the future -->
<dir>~/.fonts</dir>

<!-- Accept "mono" for "monospace" -->
<match target="pattern">
  <test qual="any" name="family"><string>mono</string></test>
  <edit name="family" mode="assign" binding="same"><string>monospace</string></edit>
</match>

<!-- Accept "sans serif" for "sans-serif" -->
<match target="pattern">
  <test qual="any" name="family"><string>sans serif</string></test>
  <edit name="family" mode="assign" binding="same"><string>sans-serif</string></edit>
</match>

<!-- Accept "sans" for "sans-serif" -->
<match target="pattern">
  <test qual="any" name="family"><string>sans</string></test>
  <edit name="family" mode="assign" binding="same"><string>sans-serif</string></edit>
</match>

<!-- Load the system's own customisations -->
<include ignore_missing="yes">conf.d</include>

<!-- Font cache directory list -->
<cachedir>/var/cache/fontconfig</cachedir>
<cachedir prefix="xdg">fontconfig</cachedir>
<!-- The following element will be removed in the future -->
<cachedir>~/.fontconfig</cachedir>

<config>
  <!-- Scan the configuration again every 30 seconds -->
  <rescan><int>30</int></rescan>
</config>

</fontconfig>
)";

} // namespace

QString fontconfigFolder()
{
    // The file is trusted as it is found, so it cannot lie in the temporary folder that all users share.
    return cacheFolder() + "/fontconfig";
}

QString WriteFontconfigFile()
{
    QString folder = fontconfigFolder();
    if (const QString file = folder + "/fonts.conf"; !isNameOnDisk(file))
        std::ignore = writeFileSafely(file, QByteArray(configuration).replace('\n', '\r'));
    return folder;
}

} // namespace tovicut
