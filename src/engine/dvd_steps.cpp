/*
 * Turns the DVD settings into three steps whose order matters: dvdauthor writes the titles into
 * the folder, runs again with -T to add the disc's table of contents, and genisoimage packs the
 * finished folder into the image.
 */
#include "engine/dvd_steps.h"

#include "platform/special_folders.h"

namespace tovicut {
namespace {

QString shapeOption(DvdShape shape)
{
    switch (shape) {
    case DvdShape::Wide: return "+16:9+nopanscan";
    case DvdShape::Standard: return "+4:3";
    case DvdShape::Panavision: return "+16:9";
    case DvdShape::FullResolution: break;
    }
    return {};
}

/// Points for longer than any disc plays: dvdauthor drops those past the end.
QStringList chapterOption(DvdChapters chapters)
{
    if (chapters == DvdChapters::None)
        return {};

    // Five-minute points run from 0 through 0:05:00 to 18:00:00, 217 in all; minute 65 is written
    // 1:05:00.
    constexpr int lastMinute = 18 * 60;
    const int distance = chapters == DvdChapters::EveryFiveMinutes ? 5 : 10;
    QStringList points{"0"};
    for (int minute = distance; minute <= lastMinute; minute += distance)
        points << QString::asprintf("%d:%02d:00", minute / 60, minute % 60);
    return {"-c", points.join(',')};
}

} // namespace

std::vector<Step> dvdToolSteps(const DvdSettings& dvd, const QStringList& VOBFiles, const QString& folder)
{
    const Program author{"dvdauthor", findProgram("dvdauthor")};
    const Program imageMaker{"genisoimage", findProgram("genisoimage")};
    const QString standard = dvd.DVDPALNTSC == DvdStandard::Pal ? "pal" : "ntsc";

    QStringList title{"-t"};
    // The chapter option applies to the file that follows it, so it is repeated before each one.
    for (const QString& file : VOBFiles)
        title << chapterOption(dvd.DVDChapters) << file;
    // Wide on PAL gives pal+16:9+nopanscan; FullResolution adds nothing and leaves the bare
    // standard.
    title += {"-o", folder, "-v", standard + shapeOption(dvd.DVDSARForce)};

    return {
        {.kind = StepKind::DvdTool, .program = author, .arguments = fixedArguments(title)},
        {.kind = StepKind::DvdTool,
         .program = author,
         .arguments = fixedArguments({"-T", "-o", folder}),
         .environment = {{"VIDEO_FORMAT", standard}}},
        {.kind = StepKind::DvdTool,
         .program = imageMaker,
         .arguments = fixedArguments({"-dvd-video", "-o", dvd.ISOOutputFile, "-V", "video", folder}),
         .outputs = {dvd.ISOOutputFile}},
    };
}

} // namespace tovicut
