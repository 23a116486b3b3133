#pragma once

#include <QDateTime>
#include <QStringList>

#include <map>
#include <optional>

namespace tovicut {

/// Tells the files that a run has written from those that were there before and that it never touched.
class OutputWatch {
public:
    /// To be called just before the program that writes them starts.
    void watch(const QStringList& files);

    [[nodiscard]] QStringList writtenFiles() const;

private:
    struct Stamp {
        qint64 size = 0;
        QDateTime modified;

        bool operator==(const Stamp&) const = default;
    };

    [[nodiscard]] static std::optional<Stamp> stampOf(const QString& file);

    std::map<QString, std::optional<Stamp>> m_before;
};

} // namespace tovicut
