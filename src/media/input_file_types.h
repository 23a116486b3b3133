#pragma once

#include <QStringList>

// Name filters for open dialogs. Their patterns match in any case, and the last filter is always for all files.
// Set QFileDialog::HideNameFilterDetails: the patterns are too many to read.

namespace tovicut {

/// For every dialog that asks for a media file.
[[nodiscard]] QStringList AllInputFileTypes();

/// For the dialogs that ask for a subtitle file.
[[nodiscard]] QStringList subtitleFileTypes();

/// For the dialog that asks for a file of colour curves.
[[nodiscard]] QStringList curvesFileTypes();

/// For the dialog that asks for the picture of a watermark.
[[nodiscard]] QStringList watermarkFileTypes();

/// The extensions, without their dots, of the files that Tovicut reads or writes. A name that ends in another, such as
/// "Mr.Bean", has no extension.
[[nodiscard]] QStringList knownFileExtensions();

} // namespace tovicut
