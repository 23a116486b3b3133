#include "engine/ffmpeg_engine.h"

#include "base/command_words.h"
#include "base/numbers.h"
#include "commandline/state/trimming.h"
#include "commandline/streams/subtitle_cut.h"
#include "engine/console_text.h"
#include "engine/program_ending.h"
#include "engine/run_steps.h"
#include "media/packet_count.h"
#include "media/probe.h"
#include "media/report_parser.h"
#include "platform/private_folder.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace tovicut {

using Console = StepRules::Console;
using Role = StepRules::Role;

namespace {

/// What the run writes in the user's folders. What it writes in its temporary folder is private already.
QStringList filesToStage(const RunPlan& plan)
{
    QStringList files = plan.outputs();
    // A file that the user's line names is written where it says.
    if (plan.outputIsUsers)
        files.removeOne(plan.outputFile);
    for (const QString& file : plan.VOBFiles) {
        if (!files.contains(file))
            files << file;
    }
    if (plan.privateFolder)
        files.removeIf([&](const QString& file) { return file.startsWith(plan.privateFolder->path() + '/'); });
    return files;
}

bool isConcatList(const QStringList& arguments)
{
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "-f" && arguments[i + 1] == "concat")
            return true;
    }
    return false;
}

/// A recorder adds to its file every moment or so: a source written this lately may be written still.
constexpr qint64 settleMilliseconds = 2000;

QStringList stagedPaths(const OutputStaging& staging, const QStringList& files)
{
    QStringList staged;
    for (const QString& file : files)
        staged << staging.stagedPath(file);
    return staged;
}

} // namespace

FFmpegEngine::FFmpegEngine(JobPtr job, RunPlan plan, const Preferences& preferences)
    : m_job(std::move(job)),
      m_plan(std::move(plan)),
      m_ffmpegPath(preferences.SelectedFFmpegBinary),
      m_meter(*m_job, m_plan.expectedSeconds)
{
    if (!m_plan.privateFolder && (m_plan.kind == RunKind::Preview || m_plan.kind == RunKind::DvdImage))
        m_plan.privateFolder = std::make_shared<PrivateFolder>();
    if (!m_plan.privateFolder || m_plan.privateFolder->isValid())
        m_steps = stepsOf(m_plan, preferences);
}

void FFmpegEngine::start()
{
    clearConsole();
    m_staging = OutputStaging(filesToStage(m_plan), {m_plan.passLogPrefix});
    advanceSoon();
}

void FFmpegEngine::stop()
{
    m_isStopping = true;
    if (m_isChecking)
        m_look->stop();
    else if (!m_current)
        advanceSoon();
    else if (m_current->rules.isFFmpeg())
        m_current->child->stop("q\n"); // This lets it close the file, so that what it has written can be played.
    else
        m_current->child->stop();
}

void FFmpegEngine::setPaused(bool paused)
{
    m_isPaused = paused;
    if (!m_current)
        advanceSoon();
    else if (!paused)
        m_current->child->resume();
    else if (!m_isStopping && m_current->rules.role != Role::Player)
        m_current->child->pause();
}

void FFmpegEngine::advanceSoon()
{
    QMetaObject::invokeMethod(this, &FFmpegEngine::advance, Qt::QueuedConnection);
}

void FFmpegEngine::advance()
{
    if (m_current || m_isChecking || m_hasEnded || (m_isSettling && !m_isStopping))
        return;

    if (m_isStopping) {
        end(Outcome::Canceled);
    } else if (const QString reason = obstacle(); !reason.isEmpty()) {
        print(reason + '\n');
        end(Outcome::Failed);
    } else if (m_nextStep == m_steps.size() && m_plan.promise && !m_hasChecked) {
        checkOutput();
    } else if (m_nextStep == m_steps.size()) {
        end(Outcome::Ready);
    } else if (!m_isPaused) {
        begin(m_steps[m_nextStep++]);
    }
}

/// Known before the first step, so that nobody waits for an encoding only to hear that the next program is missing.
QString FFmpegEngine::obstacle() const
{
    if (m_steps.empty())
        return "A temporary folder could not be made.";
    if (!m_staging.problem().isEmpty())
        return m_staging.problem();

    const auto lacking = std::ranges::find_if(m_steps, [](const Step& step) { return step.program.path.isEmpty(); });
    return lacking == m_steps.end() ? QString() : QString("No %1 binary found.").arg(lacking->program.name);
}

void FFmpegEngine::begin(const Step& step)
{
    const StepRules rules = rulesOf(step.kind);
    // What ffmpeg counts as it writes the output is what the output is held against, and it tells that only at the
    // verbose level; the user sees what the usual level shows.
    const bool tellsCounts = (m_plan.promise && step.outputs.contains(m_plan.outputFile))
                             || (step.kind == StepKind::DvdSource && !m_plan.VOBPromises.empty());
    QStringList arguments = m_staging.arguments(step.arguments(m_plan, m_scans));
    if (tellsCounts)
        arguments = statisticsOptions() + arguments;
    Command command{step.program.path, arguments, step.environment};
    command.outputIsData = step.kind == StepKind::SoundOrderScan;
    if (rules.isFFmpeg()) {
        command.inputs = ffmpegInputsOf(arguments);
        // A list of files to join tells ffmpeg of its sources, each of which it opens only as it reaches it.
        if (isConcatList(arguments))
            command.laterInputs = m_plan.AllSourceFiles;
        command.filterInputs = m_plan.filterFiles;
    }
    auto* child = new ChildProcess(command, this);
    connect(child, &ChildProcess::textReceived, this, &FFmpegEngine::readText);
    connect(child, &ChildProcess::lineReceived, this, &FFmpegEngine::readLine);
    connect(child, &ChildProcess::finished, this, &FFmpegEngine::endStep);
    m_current = {.step = step, .rules = rules, .child = child, .tellsCounts = tellsCounts, .sourceBytes = sourceSize()};

    if (!step.statusText.isEmpty())
        m_job->StatusText = step.statusText;
    m_meter.beginStep(rules);
    m_outputs.watch(stagedPaths(m_staging, step.outputs));
    child->start();
    // The look at the output starts beside the last step, so that ffmpeg has loaded by the time the file is finished.
    if (m_plan.promise && m_nextStep == m_steps.size())
        m_look.emplace(m_ffmpegPath, m_staging.stagedPath(m_plan.outputFile), this);

    if (rules.console == Console::Replaced)
        clearConsole();
    if (rules.console != Console::Continued) {
        readText(joinWords(QStringList{command.program} + command.arguments) + "\n\n");
        m_current->hasSpoken = false;
    }
}

void FFmpegEngine::readText(const QString& text)
{
    m_current->hasSpoken = true;
    show(m_current->tellsCounts ? m_current->console.shown(text) : text);
}

void FFmpegEngine::show(const QString& text)
{
    // A player writes its clock for as long as it is open, and only the start of that explains a failure.
    constexpr qsizetype hiddenTextLimit = 100'000;

    if (m_current->rules.console != Console::Hidden)
        print(text);
    else if (m_current->hiddenText.size() < hiddenTextLimit)
        m_current->hiddenText += text;
}

void FFmpegEngine::readLine(QStringView whole)
{
    StepState& state = *m_current;
    if (!state.rules.isFFmpeg())
        return;

    const LoggedLine logged = withoutLevel(whole);
    // The statistics are told in the text, whoever said them.
    if (state.tellsCounts)
        state.counts.read(logged.text);
    // What ffmpeg says only at the verbose level was never weighed as an error.
    if (logged.isVerbose)
        return;
    const QStringView line = logged.whole(m_line);

    if (const auto progress = parseProgressLine(line))
        m_meter.show(*progress);

    if (state.step.kind == StepKind::CropScan)
        m_scans.crop = parseCropLine(line).value_or(m_scans.crop);
    else if (state.step.kind == StepKind::LoudnessScan)
        state.peak = std::max(state.peak, parsePeakLine(line));
    else
        state.errors.read(line);
}

void FFmpegEngine::endStep(const ProcessResult& result)
{
    if (m_current->tellsCounts)
        show(m_current->console.rest());
    const StepState state = *std::exchange(m_current, std::nullopt);
    state.child->deleteLater();

    if (state.rules.role == Role::Encoding || state.rules.role == Role::Statistics) {
        if (m_writing.damage.isEmpty())
            m_writing.damage = state.errors.damage();
        m_writing.guessedLength |= state.errors.guessedLength();
        m_writing.timedInputs = state.errors.timedInputs();
        m_writing.sourceIsWholeMp3 |= state.errors.firstInputIsWholeMp3();
        m_writing.madeUpShowingTimes |= state.errors.madeUpShowingTimes();
    }
    if (state.tellsCounts) {
        // An encoder says nothing of the timestamps that its frames are given: where a trim's sound stood still or
        // stepped back, only the samples that it took beyond the trim tell it.
        const OutputPromise* promise = m_plan.promise ? &*m_plan.promise : nullptr;
        m_pushedSoundForward = (pushesSoundForward(state) && !(promise && playsEveryPacketInPlace(*promise)))
                               || (promise && soundOutrunsTheTrim(*promise, state.counts));
        m_writing.counts = state.counts;
        m_writing.counts.keepOutputNamed(m_staging.stagedPath(m_plan.outputFile));
        m_writing.progressShowsNothing = state.errors.progressShowsNothing();
        m_writing.sourceBytesAtStart = state.sourceBytes;
        m_writing.sourceBytes = sourceSize();
    }

    if (m_isStopping) {
        end(Outcome::Canceled);
    } else if (hasFailed(state, result)) {
        print(state.hiddenText);
        // ffmpeg wrote all that it could decode: the output is read back as any other, and kept against the
        // preferences only where it holds all that the job asks.
        if (state.rules.role == Role::Encoding && gaveUpAfterDecodingErrors(state, result) && m_plan.promise
            && m_nextStep == m_steps.size() && !m_hasChecked) {
            m_gaveUp = failureOf(state, result);
            checkOutput();
            return;
        }
        fail(failureOf(state, result));
    } else if (state.step.kind == StepKind::DvdSource && !m_plan.VOBPromises.empty()) {
        judgeTitle(state);
    } else {
        takeScanResult(state, result);
        if (!m_hasEnded)
            advance();
    }
}

/// A muxer that writes the sound's packets without times of their own, as AVI does, plays each of them after the one
/// before, wherever ffmpeg stamped them. ffmpeg ends a copy of part of the source by the source's own timestamps,
/// which fall behind its samples, and such a copy holds more than the trim asks whatever the muxer.
bool FFmpegEngine::playsEveryPacketInPlace(const OutputPromise& promise)
{
    const auto timed = [](const PromisedStream& stream) {
        return stream.kind == PromisedStream::Kind::Audio && !stream.playsInOrder;
    };
    return promise.trimSeconds <= 0 && std::ranges::none_of(promise.streams, timed);
}

/// Where the source's sound steps back in time, or its clock stands still, ffmpeg moves each of its packets forward
/// past the one before, and the sound plays bunched up, in a fraction of its length. Where recordings were joined,
/// their sound steps back by a frame at each join, which costs nothing: only a share of the packets moved tells the one
/// from the other.
bool FFmpegEngine::pushesSoundForward(const StepState& state)
{
    const FileCount* output = state.counts.output(0);
    if (!output)
        return false;
    const auto isSound = [&](int index) {
        return index < static_cast<int>(output->streams.size()) && output->streams[index].type == "audio";
    };
    qint64 moved = state.errors.soundQueuedBackward();
    for (const auto& [pushed, count] : state.errors.pushedStreams())
        moved += pushed.isSound || isSound(pushed.index) ? count : 0;
    qint64 packets = 0;
    for (int index = 0; index < static_cast<int>(output->streams.size()); ++index)
        packets += isSound(index) ? output->streams[index].packets : 0;
    constexpr qint64 bunchedPercent = 1;
    return moved * 100 > packets * bunchedPercent;
}

/// Where the source's clock of its sound stands still, a muxer that takes equal timestamps writes them as they come,
/// and ffmpeg moves a packet that it stamps a tick later than the one before at no warning: the output plays its sound
/// bunched up, and only its own packets tell it. The program counts those of Matroska and MP4 as the output is looked
/// at, and walks the tags of an FLV.
bool FFmpegEngine::soundStandsStill(const WrittenFile& written) const
{
    const auto bunches = [](const CountedStream& stream) {
        return stream.kind == StreamKind::Audio && isBunched(stream.stepsBack, stream.packets);
    };
    if (std::ranges::any_of(written.counted, bunches))
        return true;
    const QString output = m_staging.stagedPath(m_plan.outputFile);
    if (QFileInfo(output).suffix().compare("flv", Qt::CaseInsensitive) != 0)
        return false;
    FileBytes bytes(output);
    const auto sound = bytes.isOpen() ? flvSoundInOrder(bytes) : std::nullopt;
    return sound && bunches(sound->sound);
}

/// What becomes of a run whose sound ffmpeg bunched up. Beyond the seconds that the probe read, the steps are found
/// only as the output is written: the sound is then stamped anew in a run of its own, from its samples where the line
/// encodes it, packet after packet where it copies it. A copy whose packets tell no length keeps the source's
/// timestamps whatever the line does.
std::optional<QString> FFmpegEngine::bunchedSound()
{
    const auto soundThatIs = [](bool copied) {
        return [copied](const PromisedStream& stream) {
            return stream.kind == PromisedStream::Kind::Audio && stream.copied == copied;
        };
    };
    const auto& promised = m_plan.promise->streams;
    if (!m_pushedSoundForward || m_plan.kind != RunKind::Conversion)
        return std::nullopt;
    if (!m_job->SoundNeedsStamping && std::ranges::any_of(promised, soundThatIs(false))) {
        stampSoundAnew(*m_job);
        m_runsAgain = true;
        return "The source's sound steps back in time, and FFmpeg has bunched it up. It is converted again, its sound "
               "stamped anew from its samples.";
    }
    // A copy of part of the source ends where the source's own timestamps say, which the stamps of a copy do not move.
    const bool trimsBunchedCopy = trimmingRangeOf(*m_job) && !m_job->InputFormat.split(',').contains("ogg");
    if (!m_job->SoundNeedsStamping && !trimsBunchedCopy && std::ranges::any_of(promised, soundThatIs(true))) {
        stampSoundAnew(*m_job);
        m_runsAgain = true;
        return "The source's sound steps back in time, and FFmpeg has bunched up the copy of it. It is converted "
               "again, each packet of its sound stamped where the one before ends.";
    }
    if (std::ranges::any_of(promised, soundThatIs(true))) {
        return "The source's sound steps back in time, and FFmpeg has bunched up the copy of it. Choose a codec for "
               "the "
               "sound, so that it is stamped anew from its samples.";
    }
    return std::nullopt;
}

/// Each title of a disc is held to its own source as it is written: by what ffmpeg counted, or where it counted
/// nothing, by the VOB file's own packets. A source that ended early is not made into a disc that lacks its end. Its
/// picture and sound begin in step where its source's do, from where the title begins in it: the first frames of each
/// are decoded, as a player meets them.
void FFmpegEngine::judgeTitle(const StepState& state)
{
    const auto title = static_cast<std::size_t>(m_titlesWritten++);
    if (title >= m_plan.VOBPromises.size()) {
        advance();
        return;
    }
    const OutputPromise& promise = m_plan.VOBPromises[title];
    const WritingRun run{.counts = state.counts,
                         .damage = state.errors.damage(),
                         .guessedLength = state.errors.guessedLength(),
                         .progressShowsNothing = state.errors.progressShowsNothing()};
    const QString name = QFileInfo(m_plan.AllSourceFiles.value(static_cast<qsizetype>(title))).fileName();
    const auto judged = [this, name](const std::optional<Shortfall>& shortfall) {
        if (shortfall)
            fail(QString("The title of \"%1\": %2").arg(name, shortfall->reason));
        else
            advance();
    };
    const QString vob = m_staging.stagedPath(m_plan.VOBFiles.value(static_cast<qsizetype>(title)));
    const QString source = m_plan.AllSourceFiles.value(static_cast<qsizetype>(title));
    if (run.counts.output(0) && !needsSourceStarts(promise)) {
        judged(countedShortfallOf(promise, run));
        return;
    }
    m_isChecking = true;
    m_look.emplace(m_ffmpegPath, vob, this);
    if (run.counts.output(0)) {
        // What cannot be decoded tells nothing of where it begins, and the counts judge it alone.
        const auto inStep = [this, promise, run, judged](const std::vector<PlayedStart>& starts,
                                                         WritingRun withStarts) {
            m_isChecking = false;
            if (m_isStopping)
                end(Outcome::Canceled);
            else
                judged(countedShortfallOf(promise, starts.empty() ? run : withStarts, starts));
        };
        // The look has started the ffmpeg that reads the file's end, which its read lets go; the counts tell the rest.
        m_look->read([this, vob, source, promise, run, inStep](const WrittenFile&) {
            if (m_isStopping) {
                inStep({}, run);
                return;
            }
            readTitleStarts(
                vob, source, promise,
                [run, inStep](const std::vector<PlayedStart>& starts, const std::vector<PlayedStart>& sourceStarts) {
                    WritingRun withStarts = run;
                    withStarts.sourceStarts = sourceStarts;
                    inStep(starts, starts.empty() ? run : withStarts);
                });
        });
        return;
    }
    // An MPEG file's clock runs from its first timestamp to its last, which may fall a few packets short: the span of
    // its packets, counted to the last one's end, is its length. Its picture and sound are held in step as where ffmpeg
    // counted them: the first frames of the title, and of its source where its index does not tell, are decoded.
    const auto decide = [this, promise, run, judged, vob, source](WrittenFile written) {
        m_isChecking = false;
        if (written.packetSeconds) {
            written.seconds = *written.packetSeconds;
            written.clock = WrittenFile::Clock::Stated;
        }
        if (m_isStopping) {
            end(Outcome::Canceled);
            return;
        }
        if (!written.unread.isEmpty()) {
            judged(Shortfall{"It could not be read back: " + written.unread});
            return;
        }
        if (!needsOutputStarts(promise, written)) {
            judged(shortfallOf(promise, run, written));
            return;
        }
        m_isChecking = true;
        const auto inStep = [this, promise, run, judged](const WrittenFile& written, const WritingRun& withStarts) {
            m_isChecking = false;
            if (m_isStopping)
                end(Outcome::Canceled);
            else
                judged(shortfallOf(promise, withStarts, written));
        };
        readTitleStarts(vob, source, promise,
                        [run, written, inStep](const std::vector<PlayedStart>& starts,
                                               const std::vector<PlayedStart>& sourceStarts) {
                            WrittenFile withStarts = written;
                            withStarts.starts = starts;
                            WritingRun fromSource = run;
                            fromSource.sourceStarts = sourceStarts;
                            inStep(withStarts, fromSource);
                        });
    };
    m_look->read([this, decide](const WrittenFile& written) {
        if (!m_isStopping && written.unread.isEmpty())
            m_look->countEveryPacket(written, decide);
        else
            decide(written);
    });
}

/// Where a title's picture and sound begin as it plays, and its source's where the source's index does not tell, read
/// one after the other: none of the source's where the title's first frames could not be decoded, or the run stops.
void FFmpegEngine::readTitleStarts(
    const QString& vob, const QString& source, const OutputPromise& promise,
    std::function<void(const std::vector<PlayedStart>&, const std::vector<PlayedStart>&)> done)
{
    m_look->readStarts(
        vob, [this, source, promise, done = std::move(done)](const std::vector<PlayedStart>& starts, const QString&) {
            if (m_isStopping || starts.empty() || !needsSourceStarts(promise)) {
                done(starts, {});
                return;
            }
            m_look->readStarts(
                source,
                [starts, done](const std::vector<PlayedStart>& sourceStarts, const QString&) {
                    done(starts, sourceStarts);
                },
                promise.readsSourceWith);
        });
}

qint64 FFmpegEngine::sourceSize() const
{
    // Only a conversion reads its source as its first input; a merge reads a list of them.
    return m_plan.kind == RunKind::Conversion ? QFileInfo(m_plan.AllSourceFiles.value(0)).size() : 0;
}

/// How the program ended, and why where ffmpeg named what the system refused it.
QString FFmpegEngine::failureOf(const StepState& state, const ProcessResult& result)
{
    const QString& name = state.step.program.name;
    QString reason = endingOf(name, result);
    if (const QString& refused = state.errors.refusal(); !refused.isEmpty()) {
        reason += reason.isEmpty() ? QString("%1 could not write the output: %2.").arg(name, refused)
                                   : QString(" It could not write the output: %1.").arg(refused);
    }
    // A source cut short or damaged stops a copy of it at the first packet that cannot be handed on whole.
    if (const QString& damage = state.errors.damage(); !damage.isEmpty() && !result.succeeded())
        reason += QString(" It could not read all of the source, which may be damaged: %1").arg(damage.trimmed());
    if (gaveUpAfterDecodingErrors(state, result)) {
        reason += QString(" It could not decode %1 packets of the source's stream %2, and then gives up although it "
                          "wrote all the rest. To convert the file, leave that stream out or copy it as it is, or "
                          "choose a later FFmpeg in the preferences.")
                      .arg(QString::number(state.errors.undecodedPackets()), state.errors.undecodedStream());
    }
    if (!reason.isEmpty() && !state.hasSpoken && result.started())
        reason += " It wrote nothing of why.";
    if (!state.step.failure.isEmpty())
        reason += (reason.isEmpty() ? "" : " ") + state.step.failure;
    return reason;
}

bool FFmpegEngine::gaveUpAfterDecodingErrors(const StepState& state, const ProcessResult& result)
{
    constexpr int tooManyDecodingErrors = 69;
    return result.ending == ProcessResult::Ending::Exited && result.exitCode == tooManyDecodingErrors
           && state.errors.undecodedPackets() > 0;
}

bool FFmpegEngine::hasFailed(const StepState& state, const ProcessResult& result)
{
    // A read of the sound that could not end, as one of more than a program reads from a child, leaves it to the run.
    if (state.step.kind == StepKind::SoundOrderScan)
        return false;
    if (state.rules.role == Role::Scan)
        return result.ending != ProcessResult::Ending::Exited;
    // The output that the verdict reads is judged by what it holds, not by a progress line that may be the first.
    const bool wroteNothing =
        state.errors.saidOutputIsEmpty() || (state.errors.progressShowsNothing() && !state.tellsCounts);
    return !result.succeeded() || state.errors.hasError() || (state.rules.role == Role::Encoding && wroteNothing);
}

void FFmpegEngine::takeScanResult(const StepState& state, const ProcessResult& result)
{
    if (state.peak)
        m_scans.gain = -*state.peak;

    if (state.step.kind == StepKind::SoundOrderScan) {
        const std::optional<bool> bunched =
            result.succeeded() ? soundBunchedIn(QString::fromUtf8(result.data)) : std::nullopt;
        m_job->SoundOrderUnread = !bunched;
        if (bunched.value_or(false)) {
            // Built anew from the start, with nothing of this run kept, and converted once.
            stampSoundAnew(*m_job);
            m_runsAgain = true;
            fail("The source's sound steps back in time. It is converted with its sound stamped anew.");
            return;
        }
    }
    if (state.step.kind == StepKind::SubtitleExtraction) {
        const SubtitleExtraction& extraction = *m_plan.subtitleExtraction;
        m_scans.subtitleExtractionFailed = !result.succeeded() || QFileInfo(extraction.file).size() == 0;
        if (m_scans.subtitleExtractionFailed)
            emit messageRaised(extraction.failure);
    }
    if (state.step.kind == StepKind::SubtitleCut) {
        // Every file is tried: each that cannot be read is left without cues, so that the lines find it.
        const SubtitleCut& cut = *m_plan.subtitleCut;
        const auto unread =
            std::ranges::count_if(cut.files, [&](const QString& file) { return !keepCuesWithin(file, cut.seconds); });
        if (unread > 0)
            emit messageRaised(cut.failure);
    }
}

/// ffmpeg ends well after it has written a file that no reader can open, or none at all, and after a source that ends
/// early: only the file tells.
void FFmpegEngine::checkOutput()
{
    m_hasChecked = true;
    // The files are judged where ffmpeg wrote them, and take their names only once they are judged.
    for (const QString& extra : m_plan.extraOutputs) {
        if (QFileInfo(m_staging.stagedPath(extra)).size() == 0) {
            fail(QString("FFmpeg has not written %1.").arg(QFileInfo(extra).fileName()));
            return;
        }
    }
    const QString output = m_staging.stagedPath(m_plan.outputFile);
    if (!QFileInfo(output).isFile()) {
        fail("FFmpeg ended as if all were well, but has not written the output.");
        return;
    }
    // What ffmpeg has written is finished, and whatever ends the run from now on takes nothing of it.
    m_keepsOutputs = true;
    m_isChecking = true;
    if (!m_look)
        m_look.emplace(m_ffmpegPath, output, this);
    // Told first, so that the next job's ffmpeg starts before this one's end is told: a file that is counted here is
    // judged at once, and its end (its name, its notice) then waits behind that start rather than holding it up.
    emit checkingOutput();
    const auto judge = [this](const WrittenFile& written) {
        m_isChecking = false;
        if (m_isStopping)
            end(Outcome::Canceled);
        else
            judgeOutput(written);
    };
    // Where no index tells where the output's picture and sound begin, or the source's, their first frames are
    // decoded as a player meets them, so that the two are held in step: the source's, or the first of a join's, from
    // where the output begins in it. Frames that cannot be decoded tell nothing of that, and the other rules judge such
    // a file.
    const auto readStarts = [this, judge](const WrittenFile& written) {
        const OutputPromise& promise = *m_plan.promise;
        const bool readsOutput = needsOutputStarts(promise, written);
        const bool readsSource =
            needsSourceStarts(promise) && (m_plan.kind == RunKind::Conversion || m_plan.kind == RunKind::Merge);
        if (m_isStopping || !written.unread.isEmpty() || (!readsOutput && !readsSource)) {
            judge(written);
            return;
        }
        const QString source = m_plan.AllSourceFiles.value(0);
        const auto ofSource = [this, judge, source, readsSource,
                               from = promise.readsSourceWith](const WrittenFile& written) {
            if (m_isStopping || !readsSource) {
                judge(written);
                return;
            }
            m_look->readStarts(
                source,
                [this, judge, written](const std::vector<PlayedStart>& starts, const QString&) {
                    m_writing.sourceStarts = starts;
                    judge(written);
                },
                from);
        };
        if (!readsOutput) {
            ofSource(written);
            return;
        }
        m_look->readStarts(
            m_staging.stagedPath(m_plan.outputFile),
            [ofSource, written = WrittenFile(written)](const std::vector<PlayedStart>& starts, const QString&) mutable {
                written.starts = starts;
                ofSource(written);
            });
    };
    // Streams that the line pads to the job's end tell nothing of what they hold: without ffmpeg's counts, the source's
    // own packets are counted as the output's are.
    const auto countSource = [this, judge = readStarts](const WrittenFile& written) {
        if (m_isStopping || !written.unread.isEmpty() || !isMedia(written)
            || !needsSourceCount(*m_plan.promise, m_writing)) {
            judge(written);
            return;
        }
        m_look->countPacketsOf(
            m_plan.AllSourceFiles.value(0),
            [this, judge, written = WrittenFile(written)](const PacketLengths& lengths, const QString& unread) mutable {
                if (!unread.isEmpty())
                    written.unread = "Its source's packets could not be counted: " + unread;
                m_writing.sourcePackets = lengths;
                judge(written);
            });
    };
    m_look->read([this, countSource](const WrittenFile& written) {
        if (!m_isStopping && written.unread.isEmpty() && needsPacketCount(*m_plan.promise, m_writing, written))
            m_look->countEveryPacket(written, countSource);
        else
            countSource(written);
    });
}

void FFmpegEngine::judgeOutput(const WrittenFile& written)
{
    // A reading that did not end by itself tells nothing of the file.
    if (!written.unread.isEmpty()) {
        fail(QString("The output could not be read back: %1 It is kept as FFmpeg wrote it.").arg(written.unread));
        return;
    }
    if (m_gaveUp) {
        judgeGivenUpOutput(written);
        return;
    }
    m_pushedSoundForward = m_pushedSoundForward || soundStandsStill(written);
    if (const auto bunched = bunchedSound()) {
        m_keepsOutputs = false;
        fail(*bunched);
        return;
    }
    // A recorder that goes on writing the source adds to it while the output is looked at too, as it may not have in
    // the moments that ffmpeg took to read what there was.
    if (m_writing.sourceBytes > 0)
        m_writing.sourceBytes = std::max(m_writing.sourceBytes, sourceSize());
    const auto shortfall = shortfallOf(*m_plan.promise, m_writing, written);
    if (!shortfall) {
        awaitSettledSource();
        return;
    }
    m_keepsOutputs = false;
    m_foundUnreadable = !shortfall->keepsOutput;
    fail(shortfall->reason);
}

/// The verdict on an output that ffmpeg wrote all of that it could decode before it gave up: only one that holds all
/// that the job asks is kept whatever the preferences say of a failed output, and the words say why.
void FFmpegEngine::judgeGivenUpOutput(const WrittenFile& written)
{
    if (const auto shortfall = shortfallOf(*m_plan.promise, m_writing, written)) {
        m_keepsOutputs = false;
        m_foundUnreadable = !shortfall->keepsOutput;
        fail("Read back, the output is not whole: " + shortfall->reason);
        return;
    }
    fail("Read back, the output holds all that the job asks: it is kept.");
}

/// The output holds all that ffmpeg read, and the source may still be growing however slowly: a recorder that writes a
/// little every moment may not have written while ffmpeg read and the output was looked at, nor since the source was
/// probed, so that the file looks as it did. A source written this lately is looked at once more when it has stood
/// still for a moment, and must then be what the output was held against.
void FFmpegEngine::awaitSettledSource()
{
    const QString path = m_plan.kind == RunKind::Conversion ? m_plan.AllSourceFiles.value(0) : QString();
    const QFileInfo source(path);
    if (path.isEmpty() || m_job->ProbedBytes < 0 || !source.isFile()) {
        advance();
        return;
    }
    // The size that the verdict saw, where it counted what ffmpeg read.
    const qint64 held = m_writing.sourceBytes > 0 ? m_writing.sourceBytes : source.size();
    const auto holdToSource = [this, path, held, modified = source.lastModified()] {
        const QFileInfo now(path);
        if (m_isStopping || (now.size() == held && now.lastModified() == modified)) {
            advance();
            return;
        }
        m_keepsOutputs = false;
        fail(now.size() > held ? QString("The source grew from %1 to %2 after FFmpeg had read it: it is still being "
                                         "written. Convert it once it is finished.")
                                     .arg(FormatByteSize(held), FormatByteSize(now.size()))
                               : QString("The source was written again after FFmpeg had read it: it is still being "
                                         "written. Convert it once it is finished."));
    };
    const qint64 age = source.lastModified().msecsTo(QDateTime::currentDateTime());
    if (age >= settleMilliseconds) {
        holdToSource();
        return;
    }
    m_isSettling = true;
    const auto wait = std::chrono::milliseconds(settleMilliseconds - std::max<qint64>(age, 0));
    QTimer::singleShot(wait, this, [this, holdToSource] {
        m_isSettling = false;
        if (!m_hasEnded)
            holdToSource();
    });
}

void FFmpegEngine::fail(const QString& reason)
{
    // Why ffmpeg gave up comes first, before what its output was found to hold.
    const QString told = m_gaveUp ? *m_gaveUp + (reason.isEmpty() ? "" : " ") + reason : reason;
    if (!told.isEmpty())
        print('\n' + told + '\n');
    end(Outcome::Failed);
}

void FFmpegEngine::end(Outcome outcome)
{
    m_hasEnded = true;
    m_look.reset();
    m_plan.privateFolder.reset();
    emit finished(outcome);
}

void FFmpegEngine::print(const QString& text)
{
    if (text.isEmpty())
        return;
    m_job->EncodeTerminalOutput += text;
    keepConsoleBounded(m_job->EncodeTerminalOutput);
    emit consoleTextAdded(text);
}

void FFmpegEngine::clearConsole()
{
    m_job->EncodeTerminalOutput.clear();
    emit consoleCleared();
}

} // namespace tovicut
