#include "commandline/advanced/option_table.h"

#include "base/numbers.h"
#include "base/text.h"
#include "base/typed_values.h"
#include "commandline/limits/option_reach.h"
#include "model/stored_text.h"

#include <algorithm>

namespace tovicut::option_table {
namespace {

bool holds(const Condition& condition, const BuildState& build)
{
    return !condition || condition(build);
}

/// A setting that does nothing in this job is left out, just as its control is disabled.
bool reaches(const BuildState& build, const AdvancedSetting& setting)
{
    return tovicut::reaches(build.job, {build.videoEncoder, build.context.capabilities.majorVersion}, setting);
}

QString textOf(double stored, const NumberRule& rule)
{
    const bool isWritten = stored != rule.unless && stored >= rule.from && stored <= rule.to;
    return isWritten ? numberText(std::min((stored + rule.offset) / rule.divisor, rule.atMost)) : QString();
}

} // namespace

Value menu(int A::*field, const QStringList& rows)
{
    return [=](const BuildState& build) { return reaches(build, field) ? rows.value(advancedOf(build).*field) : ""; };
}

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

Value typedCountOf(QString A::*field)
{
    return [=](const BuildState& build) {
        const QString text = typedTextOf(build, field);
        const std::optional<qint64> count = typedCount(text);
        return !text.isEmpty() && count ? QString::number(*count) : QString();
    };
}

void refuseUntypedOptions(BuildState& build)
{
    struct Typed {
        QString A::*field;
        const char* name;
        TypedKind kind;
        bool A::*when = nullptr; ///< The box without which the option is not written
    };
    static const Typed typed[] = {
        {&A::EncodeOption_GOPSize, "GOP length", TypedKind::Count},
        {&A::EncodeOption_RCLookAhead, "number of frames to look ahead", TypedKind::Count},
        {&A::EncodeOption_MpegTSPMTStart, "first pid of the PMT", TypedKind::Count},
        {&A::EncodeOption_MpegTSStart_pid, "first pid", TypedKind::Count},
        {&A::EncodeOption_MpegTSPayloadSize, "minimum PES packet payload", TypedKind::Count},
        {&A::EncodeOption_MpegTSResendHeaders, "count of packets between PAT/PMT", TypedKind::Count},
        {&A::EncodeOption_MpegTSMuxrate, "mux rate", TypedKind::Kilobits},
        {&A::EncodeOption_TimeCodeStart, "initial timecode", TypedKind::Timecode, &A::EncodeOption_WriteTimeCode},
    };
    for (const Typed& option : typed) {
        const QString text = typedTextOf(build, option.field);
        const char* const isNot = option.kind == TypedKind::Count      ? "is no whole number"
                                  : option.kind == TypedKind::Timecode ? "is no timecode"
                                                                       : "is not a number of kbit/s";
        if ((!option.when || advancedOf(build).*option.when) && !isTyped(option.kind, text))
            build.refuse(QString("The %1 \"%2\" %3.").arg(option.name, text, isNot), howToType(option.kind));
    }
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
    for (qsizetype i = 0; i < arguments.size(); i += 2)
        parameters << arguments[i] + '=' + arguments[i + 1];
    return parameters;
}

} // namespace tovicut::option_table
