/*
 * Lays out the tags that a job can carry, together with the two boxes that deal with the source's
 * own metadata. Each row names the field it edits by a member pointer, so the page itself never
 * touches a job.
 */
#include "base/translations.h"
#include "settingswindow/pages/main_pages.h"
#include "settingswindow/rows.h"

namespace tovicut {
namespace {

using M = MetadataObject;

// Every text row on this page goes through here, which keeps them all left aligned. The field must
// be a QString, so even the track number is kept as text.
Row tag(const QString& name, const QString& caption, QString M::*field)
{
    return textField(name, caption, field).leftAligned();
}

} // namespace

Page metadataPage()
{
    // The separator sets the two service tags apart from the rest.
    return {
        check("Convert_MetadataCopy", Translations::OptioncopyMetadata, &M::Copy),
        check("Convert_MetadataRemove", "Discard all metadata from source.", &M::Remove),
        tag("Convert_MetadataTitle", "Title :", &M::Title),
        tag("Convert_MetadataAlbum", "Album :", &M::Album),
        tag("Convert_MetadataAuthor", "Author :", &M::Author),
        tag("Convert_MetadataComposer", "Composer :", &M::Composer),
        tag("Convert_MetadataDate", "Date :", &M::Date),
        tag("Convert_MetadataGenre", "Genre :", &M::Genre),
        tag("Convert_MetadataLanguage", "Language :", &M::Language),
        tag("Convert_MetadataCopyright", "Copyright :", &M::Copyright),
        tag("Convert_MetadataDescription", "Description :", &M::Description),
        tag("Convert_MetadataComment", "Comment :", &M::Comment),
        tag("Convert_MetadataTracknumber", "Track Number :", &M::Tracknumber),
        tag("Convert_MetadataShow", "Show :", &M::Show),
        tag("Convert_MetadataEpisodeID", "Episode ID :", &M::EpisodeID),
        separator(),
        tag("Convert_MetadataServiceName", "Service Name :", &M::ServiceName),
        tag("Convert_MetadataServiceProvider", "Service Provider :", &M::ServiceProvider),
    };
}

} // namespace tovicut
