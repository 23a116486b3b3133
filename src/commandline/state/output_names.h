#pragma once

#include "model/batch_object.h"
#include "model/preferences.h"

#include <QMultiHash>
#include <QString>

#include <span>

namespace tovicut {

/// Hands out the names of one build's outputs. It creates nothing.
class OutputNames {
public:
    OutputNames(const batchObject& job, std::span<const JobPtr> BatchList);

    /// `stem` + `extension`, numbered when that is on disk, planned by another queued or running job, or handed out.
    /// The stem is a name text (`nameTextOf`), and the name is returned as the program's path.
    [[nodiscard]] QString claim(const QString& stem, const QString& extension);

private:
    [[nodiscard]] bool isPlanned(const QString& path) const;

    QMultiHash<QString, QString> m_planned; ///< Name texts by file name, so that few folders have to be resolved
};

/// The job's output: named after its last one, or else after its source, with the job's extension.
[[nodiscard]] QString MakeOutputFile(const batchObject& job, const Preferences& preferences, OutputNames& names);

/// The job's extension, which can come from anyone's preset file, without what would lead out of a folder.
[[nodiscard]] QString outputExtensionOf(const batchObject& job);

/// A path without the final extension of its name.
[[nodiscard]] QString stemOf(const QString& path);

/// The path of `name` in the folder that holds `path`.
[[nodiscard]] QString siblingOf(const QString& path, const QString& name);

} // namespace tovicut
