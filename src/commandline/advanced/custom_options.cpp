#include "commandline/advanced/custom_options.h"

#include "base/command_words.h"

#include <QFileInfo>

namespace tovicut {
namespace {

bool readsAFile(const QString& option)
{
    static const QStringList readers{"-i", "-attach", "-filter_script", "-filter_complex_script", "-fpre"};
    return readers.contains(option.section(':', 0, 0)) || option.startsWith("-/");
}

} // namespace

QStringList customOptions(BuildState& build, const QString& text)
{
    // A quote left open would take the rest of the text, and every option after it, as one word.
    if (leavesQuoteOpen(text))
        build.refuse(QString("The custom FFmpeg options \"%1\" leave a quote open.").arg(text.trimmed()),
                     "Close the quote, or put a backslash before a quote that is part of a word.");
    // These texts also come with other people's presets. To ffmpeg a stray word is one more output, and it overwrites.
    QStringList words = splitWords(QString(text).remove(QChar::Null));
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString path = words[i].startsWith("file:") ? words[i].section(':', 1) : words[i];
        if (QFileInfo(path).isFile() && !readsAFile(words.value(i - 1))) {
            build.refuse("The custom FFmpeg options would overwrite a file.",
                         "Remove " + QFileInfo(path).absoluteFilePath() + " from the options, or move that file.");
        }
    }
    return words;
}

} // namespace tovicut
