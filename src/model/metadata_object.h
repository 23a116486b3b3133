#pragma once

#include <QString>

namespace tovicut {

/// The tags of a job's output. An empty text writes no tag.
struct MetadataObject {
    QString Title;
    QString Author;
    QString Composer;
    QString EpisodeID;
    QString Comment;
    QString Description;
    QString Date;
    QString Tracknumber;
    QString Album;
    QString Genre;
    QString Language;
    QString Copyright;
    QString Show;
    QString ServiceName;
    QString ServiceProvider;
    bool Copy = false;   ///< Takes over the source's tags
    bool Remove = false; ///< Discards the source's tags

    bool operator==(const MetadataObject&) const = default;
};

} // namespace tovicut
