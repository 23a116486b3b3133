#include "commandline/state/build_request.h"

#include "base/numbers.h"
#include "model/typed_fields.h"

#include <QDir>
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
    // The folder is read once: a range may reach from below the first image to far beyond the last, which a look-up
    // for each of its numbers would take hours to walk. An end below the start takes the start image alone.
    const qint64 first = images.firstNumber;
    const qint64 last = std::max(images.lastNumber, images.firstNumber);
    const qsizetype slash = images.pathBeforeCounter.lastIndexOf('/');
    const QString folder = images.pathBeforeCounter.left(slash + 1);
    const QString before = images.pathBeforeCounter.mid(slash + 1);
    static const QRegularExpression digits(R"(\A[0-9]{1,10}\z)");
    std::vector<qint64> numbers;
    for (const QFileInfo& entry : QDir(folder.isEmpty() ? "." : folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString name = entry.fileName();
        if (!name.startsWith(before) || !name.endsWith(images.extension)
            || name.size() <= before.size() + images.extension.size())
            continue;
        const QString counter = name.mid(before.size(), name.size() - before.size() - images.extension.size());
        if (!digits.match(counter).hasMatch())
            continue;
        // The counter is the number as its format writes it, zeros before it to its width.
        const qint64 number = counter.toLongLong();
        if (number >= first && number <= last && imagePathOf(folder + before, images, number) == folder + name)
            numbers.push_back(number);
    }
    std::ranges::sort(numbers);
    return numbers;
}

qint64 imageCount(const ImagesRequest& images)
{
    // A folder may lack some numbers of its range, which the movie passes over.
    return std::max<qint64>(static_cast<qint64>(imageNumbers(images).size()), 1);
}

std::optional<double> typedImageSeconds(const QString& text, const TypedRule& rule)
{
    if (text.trimmed().compare(QString(rule.standIn), Qt::CaseInsensitive) == 0 || text.trimmed().isEmpty())
        return 0;
    static const QRegularExpression word(R"(\s*seconds?\s*$)", QRegularExpression::CaseInsensitiveOption);
    QString length = text;
    length.remove(word);
    return typedNumberOf(rule, length);
}

double movieSeconds(const ImagesRequest& images)
{
    if (images.loop)
        return typedImageSeconds(images.loopLength, typed::loopSeconds).value_or(0);
    const double duration = typedImageSeconds(images.frameDuration).value_or(0);
    return static_cast<double>(imageCount(images)) * (duration > 0 ? duration : 1 / defaultImageRate);
}

} // namespace tovicut
