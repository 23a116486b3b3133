#pragma once

#include <QStringList>

// Tiny media files in the scratch home. Each maker returns the file's path; the extension chooses the container.

namespace tovicut {

struct Clip {
    double seconds = 0.4;
    QString size = "64x48";
    QString rate = "25";
    QString picture = "testsrc2"; ///< A lavfi source, with filters behind it if need be; empty for no video
    QStringList sounds = {"sine=frequency=440:sample_rate=48000"}; ///< One lavfi source for each audio stream
    QStringList subtitleFiles;                                     ///< One subtitle stream for each
    QStringList options;                                           ///< Further output options
    double pictureStart = 0;    ///< Seconds after which the picture begins, as after a camera's start
    double soundStart = 0;      ///< The same for every sound
    double soundEndsEarly = 0;  ///< Seconds before the end of the picture at which every sound ends
    bool droppedFrames = false; ///< Every ninth frame is missing, as in a recording of variable frame rate
};

QString makeClip(const QString& name, const Clip& clip = {});

/// An SRT file with one cue.
QString makeSubtitles(const QString& name, const QString& text = "Hello", double from = 0, double to = 1);

/// A picture of one colour.
QString makePicture(const QString& name, const QString& colour = "red", int width = 16, int height = 16);

} // namespace tovicut
