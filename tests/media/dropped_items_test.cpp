/*
 * Checks how dropped paths are sorted into one kind of drop with its list of files, and that the
 * filter for media files matches in any case. The kind follows from the first path, the place of
 * the drop and whether the chosen ffmpeg exists.
 */
#include "media/dropped_items.h"

#include "media/input_file_types.h"
#include "support/programs.h"
#include "support/testing.h"

#include <QDir>
#include <QFile>

namespace tovicut {
namespace {

using Kind = Drop::Kind;

TEST(DroppedItems, TheFirstItemDecides)
{
    const Preferences ready{.SelectedFFmpegBinary = testFFmpeg()};
    const Preferences vanished{.SelectedFFmpegBinary = scratchPath("gone")};
    makeFile("ffmpeg-clips/a.mov");
    struct Case {
        QString first;
        DropTarget target;
        const Preferences& preferences;
        Kind kind;
        int files;
    };
    // "/b.mov" is dropped second in each case, so a count of 2 means that it was taken along. A
    // missing ffmpeg stops a subtitle, but not the drop of a new executable.
    for (const Case& test : {
             Case{"Player.APP", DropTarget::Window, ready, Kind::Nothing, 0},
             Case{"my-FFmpeg", DropTarget::Window, vanished, Kind::FFmpegExecutable, 1},
             Case{"ffmpeg.old", DropTarget::Window, ready, Kind::Files, 2},
             Case{"ffmpeg-clips", DropTarget::Window, ready, Kind::Files, 2},
             Case{"a.srt", DropTarget::JobRow, vanished, Kind::FFmpegMissing, 0},
             Case{"a.SRT", DropTarget::JobRow, ready, Kind::Subtitle, 1},
             Case{"a.ass", DropTarget::Window, ready, Kind::Files, 2},
         }) {
        const Drop drop = sortDroppedItems({scratchPath(test.first), "/b.mov"}, test.target, test.preferences);
        EXPECT_EQ(drop.kind, test.kind) << test.first;
        EXPECT_EQ(drop.files.size(), test.files) << test.first;
    }
}

TEST(DroppedItems, AFolderArrivesDepthFirstInReverseAndWithoutItsLinks)
{
    const QStringList inOrder{makeFile("f/d.mov"), makeFile("f/b/y"), makeFile("f/b/x.mov"), makeFile("f/a.mov")};
    // The link points back to its own folder, so following it would never end.
    ASSERT_TRUE(QFile::link(scratchPath("f"), scratchPath("f/c")));

    const Drop drop = sortDroppedItems({makeFile("notes"), scratchPath("f")}, DropTarget::Window,
                                       {.SelectedFFmpegBinary = testFFmpeg()});

    // Within a folder "y" is kept without an extension, whereas "notes", dropped by itself, is
    // skipped with a message.
    EXPECT_EQ(drop.files, inOrder);
    EXPECT_EQ(drop.skipped, (std::vector<UserMessage>{{"notes has no extention.", "File is skipped."}}));
}

TEST(InputFileTypes, TheMediaFilterMatchesInAnyCase)
{
    const QString folder = scratchPath("f");
    for (const char* name : {"a.MTS", "b.dvr-ms", "c.Mp4", "d.txt"})
        makeFile(QString("f/") + name);
    // Cuts the patterns out of a filter of the form "Name (*.a *.b)": what follows the bracket,
    // less the closing one, split at spaces.
    const QStringList patterns = AllInputFileTypes().first().section('(', 1).chopped(1).split(' ');

    // QDir is told to heed case, so "a.MTS" is found only if the patterns themselves allow for it.
    EXPECT_EQ(QDir(folder).entryList(patterns, QDir::Files | QDir::CaseSensitive),
              (QStringList{"a.MTS", "b.dvr-ms", "c.Mp4"}));
}

} // namespace
} // namespace tovicut
