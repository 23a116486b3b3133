/*
 * Picks single facts out of a stream line of ffmpeg's report. One regular expression splits the
 * line into id, labels, kind and fields, and most functions read one of those captures, some after
 * cutting the fields at their commas. A line that does not match gives empty captures, so callers
 * get empty results rather than an error. Nothing is kept between calls but the compiled patterns.
 */
#include "media/stream_line.h"

#include "base/text.h"

#include <QRegularExpression>

#include <algorithm>

namespace tovicut {
namespace {

QRegularExpressionMatch partsOf(const QString& line)
{
    // The labels match lazily, so they end at the first ": word: "; for "#0:1[0x2](eng): Audio:
    // aac" they are "[0x2](eng)".
    static const QRegularExpression form(R"(^\s*Stream #(?<id>\d+:\d+)(?<labels>.*?): (?<kind>\w+): (?<fields>.*))",
                                         QRegularExpression::CaseInsensitiveOption);
    return form.match(line);
}

} // namespace

StreamKind streamKindOf(const QString& line)
{
    const QString kind = partsOf(line).captured("kind");
    if (sameText(kind, "Video"))
        return StreamKind::Video;
    if (sameText(kind, "Audio"))
        return StreamKind::Audio;
    if (sameText(kind, "Subtitle"))
        return StreamKind::Subtitle;
    // The pattern needs at least one letter of a kind, so an empty one means that the line did not
    // match.
    return kind.isEmpty() ? StreamKind::None : StreamKind::Other;
}

QString ParseStreamId(const QString& line)
{
    return partsOf(line).captured("id");
}

QString ParseStreamLanguage(const QString& line)
{
    const QString language = textBetween(partsOf(line).captured("labels"), "(", ")");
    return language.isEmpty() ? QString("(und)") : '(' + language + ')';
}

QStringList streamFieldsOf(const QString& line)
{
    QStringList fields;
    QString field;
    int depth = 0;
    for (const QChar character : partsOf(line).captured("fields")) {
        if (character == ',' && depth == 0) {
            fields << field.trimmed();
            field.clear();
            continue;
        }
        if (character == '(')
            ++depth;
        else if (character == ')')
            depth = std::max(depth - 1, 0);
        field += character;
    }
    if (!field.isEmpty())
        fields << field.trimmed();
    return fields;
}

QString ParseResolution(const QString& line)
{
    static const QRegularExpression size(R"(^\d+[xX]\d+)");
    // The anchor passes over a hexadecimal tag inside the codec's field; "1280x720 [SAR 1:1 DAR
    // 16:9]" gives "1280x720".
    return size.match(streamFieldsOf(line).filter(size).value(0)).captured();
}

QString ParseSARDAR(const QString& line)
{
    // Of two aspects the first, in brackets, is the codec's. The second is the container's, which players follow.
    static const QRegularExpression lastAspect(R"(.*(SAR \d+:\d+ DAR \d+:\d+))",
                                               QRegularExpression::CaseInsensitiveOption);
    // The greedy start runs to the last aspect in the line.
    return lastAspect.match(partsOf(line).captured("fields")).captured(1);
}

bool isCoverPicture(const QString& line)
{
    return containsText(line, "(attached pic)");
}

bool isPictureSubtitle(const QString& line)
{
    const QString codec = streamFieldsOf(line).value(0).section(' ', 0, 0);
    return isAnyOf(codec, {"dvd_subtitle", "dvb_subtitle", "hdmv_pgs_subtitle", "xsub"});
}

QString shownWithoutTag(const QString& text)
{
    // ffmpeg writes the tag and its number in the report as "(avc1 / 0x31637661)".
    static const QRegularExpression tag(R"(\s*\([^()]*/ 0x[0-9a-f]+\))", QRegularExpression::CaseInsensitiveOption);
    // Barring inner brackets keeps "(LC)" when "aac (LC) (mp4a / 0x6134706D)" loses its tag.
    return QString(text).remove(tag).trimmed();
}

QStringList streamsShownOf(const QString& lines)
{
    QStringList shown;
    for (const QString& line : linesOf(lines))
        shown << shownWithoutTag(line);
    return shown;
}

} // namespace tovicut
