#include "commandline/state/build_state.h"

#include "base/text.h"
#include "commandline/state/filter_text.h"
#include "commandline/state/output_muxer.h"
#include "platform/private_folder.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tovicut {
namespace {

RunKind kindOf(const BuildState& build)
{
    if (build.is<PreviewRequest>())
        return RunKind::Preview;
    if (build.is<ConcatMergeRequest>() || build.is<ComplexFilterMergeRequest>())
        return RunKind::Merge;
    if (build.is<DvdRequest>())
        return RunKind::DvdImage;
    return build.is<ImagesRequest>() ? RunKind::ImagesToMovie : RunKind::Conversion;
}

} // namespace

BuildState::BuildState(const batchObject& job, const BuildContext& context, const BuildRequest& request)
    : job(job), context(context), request(request), clock(clockOf(job, context, request)), names(job, context.BatchList)
{
    plan.kind = kindOf(*this);
    if (job.EncodeVideoStreamsObjects && !job.VideoStreams.isEmpty())
        video = &*job.EncodeVideoStreamsObjects;
    frame = sourceFrameOf(job);
    allStreams = job.EncodeGeneralObject.EncodeOption_AllwayAllStream && plan.kind != RunKind::Merge;
}

bool BuildState::containerIs(const QString& container) const
{
    return sameText(job.EncodeContainer, container);
}

bool BuildState::writesDv() const
{
    return sameText(QFileInfo(plan.outputFile).suffix(), "dv");
}

bool BuildState::stampsPictureAnew() const
{
    return video && !VideoIsCopied && (is<ConversionRequest>() || is<PreviewRequest>()) && stampsFramesAnew(job);
}

bool BuildState::keepsTimesBelowZero(EarlyStream stream, bool besidePicture) const
{
    // The advanced box "Avoid Negative Timestamps" asks for the move, where it reaches the file: beside a picture.
    if (besidePicture && job.EncodeAdvancedObject.EncodeOption_Avoidnegativetimestamps)
        return false;
    switch (stream) {
    case EarlyStream::SilentLead:
        // The frame of silence ahead begins a frame before the picture. ffmpeg's ASF muxer would move every stream on
        // so that it begins at 0, and then state a length longer by twice that move; ASF's preroll holds times below
        // 0, so they stay where they are.
        return true;
    case EarlyStream::Picture:
        // AVI keeps no times, only a picture's frames one a tick and the sound's packets one after another. Where a
        // sound encoder's first packet comes before 0, as AAC's and MP3's do, ffmpeg would move every stream on by it,
        // the picture by a whole tick or two, and AVI would then hold its first frame alone and as many empty ticks
        // after it: the first picture shown two or three frames long and every later one late, and the picture that
        // much longer than its source. An encoded picture has a tick for each frame, so that one decoded ahead, which
        // begins before 0, keeps its place too. So does a copy of a picture that is shown in the order in which it is
        // decoded, each frame at its decoding time, from the job's one source; a copy decoded ahead may tick finer
        // than its frames and begins before 0 by those that it holds back, and needs the move.
        if (outputMuxerOf(*this) != "avi" || !video)
            return false;
        if (!VideoIsCopied)
            return true;
        return job.PictureShownAsDecoded && (is<ConversionRequest>() || is<PreviewRequest>());
    }
    return false;
}

std::vector<const batchObject*> BuildState::sourcesInOrder() const
{
    std::vector<const batchObject*> sources{&job};
    for (const JobPtr& other : context.BatchList) {
        if (other.get() != &job)
            sources.push_back(other.get());
    }
    return sources;
}

int BuildState::addInput(const QString& path, const QStringList& options)
{
    // An absolute path is neither an option nor one of ffmpeg's protocols, whatever a preset file has put there.
    ExtraInputArgs << options << "-i" << QDir().absoluteFilePath(path);
    return m_inputCount++;
}

void BuildState::addOutput(const QStringList& options, const QString& stem, const QString& extension)
{
    plan.extraOutputs << names.claim(stem, extension);
    ExtraOutputArgs << options << "-vn" << TrimDurationArgs << "-y" << plan.extraOutputs.last();
}

QString BuildState::temporaryFile(const QString& name)
{
    // The name holds the place of the file in the lines that a question reads.
    if (context.question)
        return QDir(QDir::tempPath()).filePath("tovicut-unmade/" + name);
    if (!plan.privateFolder)
        plan.privateFolder = std::make_shared<PrivateFolder>();
    if (!plan.privateFolder->isValid())
        refuse("No temporary folder could be made.", "Check that " + QDir::tempPath() + " can be written to.");
    return plan.privateFolder->filePath(name);
}

void BuildState::addFilterStatus(const QString& name)
{
    plan.StatusFilterText += (plan.StatusFilterText.isEmpty() ? "" : ",") + name;
}

void BuildState::uses(const FFmpegPart& part)
{
    if (!part.name.isEmpty() && std::ranges::find(plan.ffmpegParts, part) == plan.ffmpegParts.end())
        plan.ffmpegParts.push_back(part);
}

void BuildState::usesFiltersOf(const QString& graph)
{
    for (const QString& name : filterNamesIn(graph))
        uses({.kind = FFmpegPart::Kind::Filter, .name = name});
}

void BuildState::refuse(const QString& text, const QString& explanation)
{
    if (!plan.refusal)
        plan.refusal = {text, explanation};
}

void removeOption(QStringList& arguments, const QString& option)
{
    const qsizetype at = arguments.indexOf(option);
    if (at >= 0 && at + 1 < arguments.size())
        arguments.remove(at, 2);
}

QString valueOfOption(const QStringList& arguments, const QString& option)
{
    const qsizetype at = arguments.lastIndexOf(option);
    return at >= 0 ? arguments.value(at + 1) : QString();
}

} // namespace tovicut
