#pragma once

#include "model/source_info.h"

#include <QImage>

#include <functional>

class QObject;

namespace tovicut {

/// Grabs one frame, 150 pixels wide and as high as its display aspect makes it, at a low priority. Where there is none
/// the image is null, and a window shows `No_image` for it.
///
/// `done` is never called from within this call, and not at all when `owner` is destroyed first.
void MakeThumbnail(const QString& ffmpeg, const QString& path, const SourceInfo& source, QObject* owner,
                   std::function<void(const QImage&)> done);

} // namespace tovicut
