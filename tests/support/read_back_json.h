#pragma once

#include "support/read_back.h"

#include <QByteArray>

// A read-back as JSON, in the shape that the script sweeps and a second reader share: bench/read_back prints it, and
// readBack() takes another reader's word in it.

namespace tovicut {

QByteArray readBackJson(const QString& path, const ReadBack& file);
/// The read-back in `text`; not readable, with the reason, where the text holds none.
ReadBack readBackOfJson(QByteArray text);

} // namespace tovicut
