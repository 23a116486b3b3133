/*
 * Turns space-separated lists of extensions into name filters for open dialogs. The dialog
 * functions each pass a label and a list to filtersFor, which joins one pattern from patternFor
 * for each extension. knownFileExtensions shares the media list with them but builds no patterns:
 * it adds further extensions and those of the containers.
 */
#include "media/input_file_types.h"

#include "catalog/menus.h"

namespace tovicut {
namespace {

// Each piece but the last ends in a space, since adjacent literals join without one: "dxa" and
// "eac3" would become "dxaeac3". A doubled space would yield an empty extension.
constexpr char mediaExtensions[] =
    "264 3g2 3gp aac ac3 adts aif aifc aiff amv ape asf ass asx avi avs bwf cavs cdda dca divx dv dvd dvr-ms dxa "
    "eac3 evo flac flc fli flic flv gsm gxf h264 m15 m1a m1s m1v m2t m2ts m4a m4r m4v m75 mj2 mkv mlp mm mod mov "
    "mp1 mp2 mp3 mp4 mpa mpc mpe mpeg mpg mpm mpv mts mtv mvi mxf nsv nuv ogg ogm ogv oma pva qcp r3d rm rmvb "
    "roq smk sox swa swf tod trp ts vdr vfw vob wav wax webm wm wma wmv wmx wv wvx xvid";

/// "*.[mM][pP]4". The dialogs of some desktops heed case, and cameras write their names in capitals.
QString patternFor(const QString& extension)
{
    QString pattern = "*.";
    // Extensions must be listed in lower case, as only the capital is added: "3gp" gives
    // "*.3[gG][pP]", but "GP" would give "[GG][PP]".
    for (const QChar character : extension)
        pattern += character.isLetter() ? QString("[%1%2]").arg(character).arg(character.toUpper()) : character;
    return pattern;
}

QStringList filtersFor(const QString& name, const QString& extensions)
{
    QStringList patterns;
    for (const QString& extension : extensions.split(' '))
        patterns << patternFor(extension);
    return {name + " (" + patterns.join(' ') + ')', "All files (*)"};
}

} // namespace

QStringList AllInputFileTypes()
{
    return filtersFor("Media files", mediaExtensions);
}

QStringList subtitleFileTypes()
{
    return filtersFor("Subtitle files", "ass srt");
}

QStringList curvesFileTypes()
{
    return filtersFor("Curves files", "asv acv");
}

QStringList watermarkFileTypes()
{
    return filtersFor("PNG files", "png");
}

QStringList knownFileExtensions()
{
    // Built on the first call and kept, so container names that changed later would not show.
    static const QStringList known = [] {
        QStringList extensions = QString(mediaExtensions).split(' ');
        extensions << "ass"
                   << "srt"
                   << "ssa"
                   << "sub"
                   << "sup"
                   << "vtt"
                   << "iso";
        for (const QString& container : videoContainerNames()) {
            // Drops the first character, the dot: ".mkv" becomes "mkv".
            for (const QString& extension : SelectContainer(container).extensions)
                extensions << extension.mid(1);
        }
        // "ass", for one, is in the media list and added again above.
        extensions.removeDuplicates();
        return extensions;
    }();
    return known;
}

} // namespace tovicut
