#pragma once

#include "commandline/limits/option_reach.h"
#include "commandline/state/build_state.h"

#include <functional>
#include <limits>
#include <optional>
#include <vector>

/// The terms in which the tables of advanced options are written.
namespace tovicut::option_table {

using A = AdvancedObject;

/// What a job gives an option. With an empty text the option is left out.
using Value = std::function<QString(const BuildState&)>;
/// The jobs that a row is for. An encoder only warns of an option that it lacks, so most rows are for all.
using Condition = std::function<bool(const BuildState&)>;

struct Option {
    QString name;
    Value value;
    Condition applies = {};
};

/// One word in a set of flags.
struct Flag {
    bool A::*box;
    QString word;
    Condition applies = {};
};

/// How a stored number becomes an option's. `unless`, `from` and `to` speak of the stored one.
struct NumberRule {
    std::optional<double> unless = {};
    double from = std::numeric_limits<double>::lowest();
    double to = std::numeric_limits<double>::max();
    double offset = 0;
    double divisor = 1;
    double atMost = std::numeric_limits<double>::max(); ///< A larger result is cut down to this
};

/// The value of the chosen row.
[[nodiscard]] Value menu(int A::*field, const QStringList& rows);
/// "1" for a ticked box.
[[nodiscard]] Value ticked(bool A::*box);
/// "1" or "0", for what the encoder does unless it is told not to.
[[nodiscard]] Value onOrOff(bool A::*box);
/// The words of the ticked boxes: "+loop+aic".
[[nodiscard]] Value flags(const std::vector<Flag>& rows);
[[nodiscard]] Value number(int A::*field, const NumberRule& rule);
[[nodiscard]] Value number(double A::*field, const NumberRule& rule);
/// A typed count, such as a length in frames. "Auto" and the "-" of an emptied field are none, and so is a text that is
/// no count, which `refuseUntypedOptions` refuses the job for.
[[nodiscard]] Value typedCountOf(QString A::*field);
/// A typed text that is neither empty nor one of the stand-ins of an emptied field, "Auto" and "-".
[[nodiscard]] QString typedTextOf(const BuildState& build, QString A::*field);

/// A typed mux rate in bits a second, from the kbit/s that the field asks for.
[[nodiscard]] std::optional<qint64> muxRateBits(const QString& text);

/// Refuses the job for each typed option that reaches it and that the reader of its kind does not take.
void refuseUntypedOptions(BuildState& build);

[[nodiscard]] Condition only(const QStringList& encoders);
[[nodiscard]] Condition allBut(const QStringList& encoders);

[[nodiscard]] const AdvancedObject& advancedOf(const BuildState& build);

/// The name and the value of each row that has something to say.
[[nodiscard]] QStringList argumentsFor(const BuildState& build, const std::vector<Option>& table);
/// The same as "name=value".
[[nodiscard]] QStringList parametersFor(const BuildState& build, const std::vector<Option>& table);

} // namespace tovicut::option_table
