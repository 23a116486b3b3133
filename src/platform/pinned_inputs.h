#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace tovicut {

class PrivateFolder;

/// The files that a child opens by name as its sources, each held open from the moment that it is looked at, and named
/// for the child through what holds it. Whoever may write a source's folder, or a folder above it, may rename a link to
/// a file of this user's over the source, or over its folder, between the look and the child's open, and the child
/// would read that file into an output that they can read. A held source is named by a link in a private folder to the
/// descriptor that the child inherits, under the source's own name, so that its extension still tells ffmpeg what it
/// holds; a name that is not there yet, as a pattern of pictures, is named in its folder's descriptor. Nothing is held
/// without /proc.
class PinnedInputs {
public:
    enum class Problem { None, OthersLink, NoFile, TooManyPictures };

    PinnedInputs() = default;
    /// Holds each of `sources` that is an absolute path. Anything else, as a filter's source or a pipe, is left as it
    /// is; so is a source that cannot be reached, whose open the child tells of as it would have. A pattern of pictures
    /// is held picture by picture: each that ffmpeg would read of it, as the options of its input in `arguments` have
    /// it look, is held as a file and named by a stand-in of its own name in one folder.
    explicit PinnedInputs(const QStringList& sources, const QStringList& arguments = {});
    ~PinnedInputs();
    PinnedInputs(const PinnedInputs&) = delete;
    PinnedInputs& operator=(const PinnedInputs&) = delete;

    /// Why the child is not to start: someone else's link lies on the way to `problemPath()` or at its name, or it is
    /// no regular file, as a pipe whose open would wait for ever; or the pattern `problemPath()` in a folder that
    /// others may write has more pictures than can be held open at once, `pictureCount()` of at most `mostHeld()`.
    [[nodiscard]] Problem problem() const { return m_problem; }
    [[nodiscard]] const QString& problemPath() const { return m_problemPath; }
    [[nodiscard]] qint64 pictureCount() const { return m_pictureCount; }
    [[nodiscard]] qint64 mostHeld() const { return m_mostHeld; }

    /// The end of `text` that begins a stand-in, which may go on in what the child tells next: it is to be named once
    /// it is whole.
    [[nodiscard]] QStringView partOfStandInAtEnd(QStringView text) const;

    /// What the child is to open for `source`: its stand-in, or `source` itself where it has none.
    [[nodiscard]] QString standIn(const QString& source) const;
    /// Whether `source` is held as a file, which the child reads as it was looked at whatever is renamed later.
    [[nodiscard]] bool holds(const QString& source) const;

    /// A copy of the list of files to join at `list`, as ffmpeg's concat demuxer reads it, in which each held source is
    /// named by its stand-in. `list` itself where it names none, or could not be copied.
    [[nodiscard]] QString listWithStandIns(const QString& list);

    /// `text` with each stand-in named as its source was chosen: what the child tells names the files as the user does.
    [[nodiscard]] QString named(QString text) const;

    /// The descriptors that the child is to keep across its exec.
    [[nodiscard]] const std::vector<int>& descriptors() const { return m_descriptors; }

private:
    QString addStandIn(const QString& source, int descriptor, bool isFolder);
    /// Whether `source` is a pattern of pictures, which is then held, or has a problem.
    bool holdPictures(const QString& source, const QStringList& arguments);
    void refuse(Problem problem, const QString& path);

    std::shared_ptr<const PrivateFolder> m_folder; ///< Where the links are, while they are needed
    std::vector<int> m_descriptors;
    std::vector<std::pair<QString, QString>> m_names; ///< Each stand-in, and what it stands for
    QStringList m_made;                               ///< The links and folders made for the child, in that order
    QStringList m_held;
    Problem m_problem = Problem::None;
    QString m_problemPath;
    qint64 m_pictureCount = 0;
    qint64 m_mostHeld = 0;
};

/// `arguments` of an ffmpeg with each input that `inputs` holds named by its stand-in, a list of files to join too, and
/// each of `filterFiles` that it holds where a filter's option names it.
[[nodiscard]] QStringList withStandIns(const QStringList& arguments, PinnedInputs& inputs,
                                       const QStringList& filterFiles = {});

} // namespace tovicut
