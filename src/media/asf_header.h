#pragma once

#include "media/byte_reader.h"

#include <optional>

namespace tovicut {

/// Where the file properties of an ASF file's header begin; nothing where its header holds none.
[[nodiscard]] std::optional<std::int64_t> asfFilePropertiesAt(ByteReader& bytes);

/// How long an ASF file plays, from its start, as its header states it: the play time less the preroll that every
/// time in it is written after. Nothing where the header states none.
[[nodiscard]] std::optional<double> asfPlayedSeconds(ByteSource& source);

} // namespace tovicut
