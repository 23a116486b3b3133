/*
 * Turns the advanced settings of a job into ffmpeg arguments by way of tables, and refuses a job
 * whose typed settings cannot be used. Factories such as `menu` and `number` read no job
 * themselves: they return closures that read it later, so a section can keep one static table and
 * run it over many builds. `argumentsFor` runs a table, and an empty text from a closure is the
 * signal to leave the option out. `refuseUntypedOptions` reads typed fields through the same
 * `typedTextOf` as the closures, so it can report a text that `typedCountOf` silently drops.
 */
#include "commandline/advanced/option_table.h"

#include "base/numbers.h"
#include "base/text.h"
#include "base/typed_values.h"
#include "commandline/limits/option_reach.h"
#include "model/stored_text.h"
#include "model/timecode.h"
#include "model/typed_fields.h"

#include <algorithm>
#include <cmath>

namespace tovicut::option_table {
namespace {

// An empty condition stands for all jobs. It has to be tested before the call, because calling an
// empty `std::function` throws.
bool holds(const Condition& condition, const BuildState& build)
{
    return !condition || condition(build);
}

/// A setting that does nothing in this job is left out, just as its control is disabled.
bool reaches(const BuildState& build, const AdvancedSetting& setting)
{
    return tovicut::reaches(build.job, {build.videoEncoder, build.context.capabilities.majorVersion}, setting);
}

// An empty `unless` equals no number, so the first test then holds. Both ends of the range count
// as inside. The range is tested on the stored number but the cut is made on the result: with
// `from` 1 and `offset` -1, a stored 0 gives an empty text, 1 gives "0" and 5 gives "4".
QString textOf(double stored, const NumberRule& rule)
{
    const bool isWritten = stored != rule.unless && stored >= rule.from && stored <= rule.to;
    return isWritten ? numberText(std::min((stored + rule.offset) / rule.divisor, rule.atMost)) : QString();
}

} // namespace

// A row number outside the list, negative ones included, gives an empty text, because
// `QStringList::value` falls back where indexing would fail. The closure captures by value, so it
// may outlive the list that it was made from.
Value menu(int A::*field, const QStringList& rows)
{
    return [=](const BuildState& build) { return reaches(build, field) ? rows.value(advancedOf(build).*field) : ""; };
}

// An unticked box gives an empty text rather than "0", which leaves the choice to the encoder.
// `onOrOff` is for options whose off state has to be written.
Value ticked(bool A::*box)
{
    return [=](const BuildState& build) { return advancedOf(build).*box && reaches(build, box) ? "1" : ""; };
}

Value onOrOff(bool A::*box)
{
    return [=](const BuildState& build) {
        if (!reaches(build, box))
            return "";
        return advancedOf(build).*box ? "1" : "0";
    };
}

// The words are joined in the order of the rows with nothing between them, so each has to bring
// its own "+". With no word left the text is empty and the whole option goes.
Value flags(const std::vector<Flag>& rows)
{
    return [=](const BuildState& build) {
        QString words;
        for (const Flag& flag : rows) {
            if (advancedOf(build).*flag.box && holds(flag.applies, build) && reaches(build, flag.box))
                words += flag.word;
        }
        return words;
    };
}

Value number(int A::*field, const NumberRule& rule)
{
    return [=](const BuildState& build) { return reaches(build, field) ? textOf(advancedOf(build).*field, rule) : ""; };
}

Value number(double A::*field, const NumberRule& rule)
{
    return [=](const BuildState& build) { return reaches(build, field) ? textOf(advancedOf(build).*field, rule) : ""; };
}

QString typedTextOf(const BuildState& build, QString A::*field)
{
    const QString text = (advancedOf(build).*field).trimmed();
    return reaches(build, field) && text != "-" && !sameText(text, Stored::Auto) ? text : QString();
}

// Writes the number that was parsed, not the text that was typed, so the argument has one plain
// form.
Value typedCountOf(QString A::*field)
{
    return [=](const BuildState& build) {
        const QString text = typedTextOf(build, field);
        const std::optional<qint64> count = typedCount(text);
        return !text.isEmpty() && count ? QString::number(*count) : QString();
    };
}

std::optional<qint64> muxRateBits(const QString& text)
{
    // The field asks for kbit/s, and ffmpeg counts bits.
    const std::optional<double> rate = typedKilobits(text);
    if (!rate)
        return std::nullopt;
    // Rounded rather than cut, so that a fraction that a double holds slightly too low does not
    // lose a bit: 1.5 gives 1500.
    return static_cast<qint64>(std::llround(*rate * 1000));
}

// Works in two stages: the table serves fields that one rule can judge, and the blocks after it
// serve those that need more, such as the encoder, the frame rate or a second unit.
void refuseUntypedOptions(BuildState& build)
{
    struct Typed {
        QString A::*field;
        const char* name;
        TypedRule rule;
        bool A::*when = nullptr; ///< The box without which the option is not written
    };
    static const Typed typedOptions[] = {
        {&A::EncodeOption_GOPSize, "GOP length", typed::gopLength},
        {&A::EncodeOption_RCLookAhead, "number of frames to look ahead", typed::lookAhead},
        {&A::EncodeOption_MpegTSPMTStart, "first pid of the PMT", typed::packetId},
        {&A::EncodeOption_MpegTSStart_pid, "first pid", typed::firstPacketId},
        {&A::EncodeOption_MpegTSPayloadSize, "minimum PES packet payload", typed::payloadBytes},
        {&A::EncodeOption_MpegTSResendHeaders, "count of packets between PAT/PMT", typed::packetCount},
        {&A::EncodeOption_MpegTSMuxrate, "mux rate", typed::muxRate},
        {&A::EncodeOption_264Level, "level", typed::level},
        {&A::EncodeOption_ProresVendor, "vendor", typed::vendor},
        {&A::EncodeOption_TimeCodeStart, "initial timecode", typed::timecode, &A::EncodeOption_WriteTimeCode},
    };
    for (const Typed& option : typedOptions) {
        const QString text = typedTextOf(build, option.field);
        if (text.isEmpty() || (option.when && !(advancedOf(build).*option.when)))
            continue;
        const TypedKind kind = option.rule.kind;
        const char* const isNot = kind == TypedKind::Count      ? "is no whole number"
                                  : kind == TypedKind::Timecode ? "is no timecode"
                                  : kind == TypedKind::Level    ? "is no level of H.264"
                                  : kind == TypedKind::Tag      ? "is no tag of four characters"
                                                                : "is not a number of kbit/s";
        // The whole rule is asked first and the bare kind second. A text that fails the first but
        // passes the second is well formed but out of range, and gets the message about what
        // FFmpeg takes; one that fails both gets the wording chosen above.
        if (isTyped(option.rule, text))
            continue;
        if (isTyped(kind, text))
            build.refuse(QString("The %1 %2 lies beyond what FFmpeg takes.").arg(option.name, text.trimmed()),
                         howToType(option.rule));
        else
            build.refuse(QString("The %1 \"%2\" %3.").arg(option.name, text, isNot), howToType(option.rule));
    }
    const auto written = [&build](auto field) {
        return reaches(build.job, {build.videoEncoder, build.context.capabilities.majorVersion}, field);
    };
    // A count of slices beside its word, as the menu writes it; x264 takes a text of partitions without a name that it
    // knows as none at all, and turns every partition off.
    if (const QString slices = typedTextOf(build, &A::EncodeOption_ThreadSlides);
        !slices.isEmpty() && !sameText(slices, typed::sliceCount.standIn)) {
        if (const std::optional<qint64> count = typedSliceCount(slices); !count)
            build.refuse(QString("The number of slices \"%1\" is no whole number.").arg(slices),
                         howToType(typed::sliceCount));
        else if (double(*count) > typed::sliceCount.most)
            build.refuse(QString("The number of slices %1 lies beyond what ffmpeg takes.").arg(*count),
                         howToType(typed::sliceCount));
    }
    if (const QString& parts = advancedOf(build).EncodeOption_264Partitions;
        written(&A::EncodeOption_264Partitions) && !parts.trimmed().isEmpty() && !sameText(parts, Stored::Default)
        && !isTypedPartitions(parts))
        build.refuse(QString("The partitions \"%1\" name none that x264 searches.").arg(parts),
                     "Choose a row of the menu, or type \"all\", \"none\" or names such as parti4x4+partp8x8.");
    // x264 cuts a constant quantizer beyond 69 down to 69 without a word; x265 refuses to start beyond 51.
    if (const bool isX264 = build.videoEncoder == "libx264"; isX264 || build.videoEncoder == "libx265") {
        const int coarsest = isX264 ? 69 : 51;
        const AdvancedObject& advanced = advancedOf(build);
        // Uses the same `from` as the table in `quantizerOptions`, so a stored 0, which writes no
        // option, is not judged either. A 60 passes for x264 and is refused for x265.
        if (const QString qp = number(&A::EncodeOption_QConstant, {.from = 1})(build);
            !qp.isEmpty() && written(&A::EncodeOption_QConstant) && advanced.EncodeOption_QConstant > coarsest)
            build.refuse(QString("%1 takes no constant quantizer of %2.").arg(isX264 ? "x264" : "x265", qp),
                         QString("Choose one from 1 to %1.").arg(coarsest));
    }
    // ffmpeg carries frames beyond a second into the timecode, and writes none at all for a drop-frame one at a rate
    // that drops no frames.
    if (const AdvancedObject& advanced = advancedOf(build);
        advanced.EncodeOption_WriteTimeCode && written(&A::EncodeOption_TimeCodeStart)) {
        const QString typedStart = typedTextOf(build, &A::EncodeOption_TimeCodeStart);
        const QString text =
            typedStart.isEmpty() ? defaultTimecodeStart(advanced.EncodeOption_TimecodeType) : typedStart;
        // The default start is checked too, since it may misfit the frame rate just as a typed one
        // may. The second test keeps a text that is no timecode from being refused twice, as the
        // table above has already dealt with it.
        if (const QString misfit = timecodeMisfit(text, build.clock.frameRate);
            !misfit.isEmpty() && isTyped(typed::timecode, text))
            build.refuse(QString("The initial timecode %1 does not fit the picture's rate.").arg(text), misfit);
    }
    if (const std::optional<qint64> bits = muxRateBits(typedTextOf(build, &A::EncodeOption_MpegTSMuxrate));
        bits && *bits > typed::mostInt)
        build.refuse(QString("The mux rate of %1 bit/s lies beyond what FFmpeg takes.").arg(*bits),
                     QString("Type at most %1 bit/s, which is %2 kbit/s.")
                         .arg(numberText(typed::mostInt), numberText(std::floor(typed::mostInt / 1000))));
}

Condition only(const QStringList& encoders)
{
    return [=](const BuildState& build) { return encoders.contains(build.videoEncoder); };
}

Condition allBut(const QStringList& encoders)
{
    return std::not_fn(only(encoders));
}

const AdvancedObject& advancedOf(const BuildState& build)
{
    return build.job.EncodeAdvancedObject;
}

// The result strictly alternates names and values. A name may stand in several rows if their
// conditions exclude each other; nothing here removes a second one.
QStringList argumentsFor(const BuildState& build, const std::vector<Option>& table)
{
    QStringList arguments;
    for (const Option& option : table) {
        if (const QString value = option.value(build); !value.isEmpty() && holds(option.applies, build))
            arguments << option.name << value;
    }
    return arguments;
}

QStringList parametersFor(const BuildState& build, const std::vector<Option>& table)
{
    const QStringList arguments = argumentsFor(build, table);
    QStringList parameters;
    // Steps by two because `argumentsFor` adds a name and its value together, so `i + 1` always
    // exists.
    for (qsizetype i = 0; i < arguments.size(); i += 2)
        parameters << arguments[i] + '=' + arguments[i + 1];
    return parameters;
}

} // namespace tovicut::option_table
