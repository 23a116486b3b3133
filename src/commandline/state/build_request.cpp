#include "commandline/state/build_request.h"

#include "base/numbers.h"
#include "model/typed_fields.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace tovicut {

QString imagePathOf(const QString& pathBeforeCounter, const ImagesRequest& images, qint64 number)
{
    // ffmpeg pads the number with zeros to the counter's width.
    const int width = images.counterFormat.mid(1).chopped(1).toInt();
    return pathBeforeCounter + QString::number(number).rightJustified(width, '0') + images.extension;
}

std::vector<qint64> imageNumbers(const ImagesRequest& images)
{
    std::vector<qint64> numbers;
    for (qint64 number = images.firstNumber; number <= images.lastNumber; ++number) {
        if (QFileInfo(imagePathOf(images.pathBeforeCounter, images, number)).isFile())
            numbers.push_back(number);
    }
    return numbers;
}

qint64 imageCount(const ImagesRequest& images)
{
    // A folder may lack some numbers of its range, which the movie passes over. Where none is there, the range stands,
    // which ffmpeg is then left to refuse.
    const auto present = static_cast<qint64>(imageNumbers(images).size());
    return std::max<qint64>(present > 0 ? present : qint64{images.lastNumber} - images.firstNumber + 1, 1);
}

std::optional<double> typedImageSeconds(const QString& text)
{
    if (text.trimmed().compare(QString(typed::imageSeconds.standIn), Qt::CaseInsensitive) == 0
        || text.trimmed().isEmpty())
        return 0;
    static const QRegularExpression word(R"(\s*seconds?\s*$)", QRegularExpression::CaseInsensitiveOption);
    QString length = text;
    length.remove(word);
    return typedNumberOf(typed::imageSeconds, length);
}

double movieSeconds(const ImagesRequest& images)
{
    if (images.loop)
        return typedImageSeconds(images.loopLength).value_or(0);
    const double duration = typedImageSeconds(images.frameDuration).value_or(0);
    return static_cast<double>(imageCount(images)) * (duration > 0 ? duration : 1 / defaultImageRate);
}

} // namespace tovicut
