#include "presets/preset_file.h"

#include "platform/files.h"
#include "platform/special_folders.h"
#include "presets/built_in_presets.h"
#include "presets/preset_text.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace tovicut {
namespace {

constexpr QLatin1String presetExtension(".prf");

QString withoutFirst(QString text, const QString& part)
{
    const qsizetype position = text.indexOf(part);
    return position < 0 ? text : text.remove(position, part.size());
}

std::optional<QByteArray> presetBytesIn(const QString& path)
{
    const QByteArray bytes = readSmallFile(path).value_or(QByteArray());
    return isPresetText(QString::fromUtf8(bytes)) ? std::optional(bytes) : std::nullopt;
}

std::optional<QString> userPresetText(const QString& name)
{
    // A file that was put into the folder by hand may have a name that we would not have given it.
    const std::vector<UserPreset> listed = userPresets();
    const auto found = std::ranges::find(listed, name, &UserPreset::name);
    const std::optional<QByteArray> bytes = presetBytesIn(found == listed.end() ? userPresetPath(name) : found->path);
    return bytes ? std::optional(QString::fromUtf8(*bytes)) : std::nullopt;
}

std::optional<QString> builtInPresetText(const QString& name)
{
    const BuiltInPreset* preset = findBuiltInPreset(name);
    return preset ? std::optional(presetText(preset->settings)) : std::nullopt;
}

/// The superuser may write anything, but a file that nobody is allowed to write was locked on purpose.
bool isWriteProtected(const QString& path)
{
    const QFileInfo entry(path);
    const QFile::Permissions anyWriter = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return entry.exists() && (!entry.isWritable() || !entry.permissions().testAnyFlags(anyWriter));
}

} // namespace

bool LoadPresetFile(const QString& presetName, PresetLoadMethod loadMethod, batchObject& job, NewJobDefaults& defaults)
{
    const bool builtIn = loadMethod == PresetLoadMethod::BuiltIn;
    const std::optional<QString> text = builtIn ? builtInPresetText(presetName) : userPresetText(presetName);
    if (!text) {
        if (builtIn)
            defaults = {};
        return false;
    }

    // The name inside a file goes stale when the file is renamed, so later imports use the one that has just worked.
    // It is taken first because callers may pass the job's own field, which the preset overwrites.
    defaults.CurrentEncodePresetName = presetName;
    defaults.CurrentEncodeLoadMethod = loadMethod;

    applyPresetText(*text, job);
    job.EncodePresetLoadMethode = loadMethod;
    defaults.CurrentEncodeContainer = job.EncodeContainer;
    defaults.CurrentEncodePreset = job.EncodePreset;
    return true;
}

void loadDefaultPreset(batchObject& job, NewJobDefaults& defaults)
{
    // The preset of a first start goes underneath. It stands in for one that is gone, and supplies what a damaged one
    // lacks, which would otherwise stay blank.
    const NewJobDefaults wanted = std::exchange(defaults, {});
    LoadPresetFile(defaults.CurrentEncodePresetName, defaults.CurrentEncodeLoadMethod, job, defaults);
    if (wanted != defaults)
        LoadPresetFile(wanted.CurrentEncodePresetName, wanted.CurrentEncodeLoadMethod, job, defaults);
}

std::optional<UserMessage> SavePresetFile(const QString& presetName, const JobSettings& job)
{
    JobSettings stored = job;
    stored.EncodePresetName = presetName;

    // These put the check mark on "User Presets".
    stored.EncodePresetMenuCheckedNumber = -1;
    stored.EncodePresetSubCheckedNumber1 = -1;
    stored.EncodePresetSubCheckedNumber2 = -1;
    stored.EncodePresetSubCheckedNumber3 = 0;

    const QString path = userPresetPath(presetName);
    if (isWriteProtected(path) || isWriteProtected(applicationFolder()))
        return UserMessage{"you do not have the permission to write the plist file"};
    if (!writeFileSafely(path, presetText(stored).toUtf8()))
        return UserMessage{"Could not write plist file!"};
    return std::nullopt;
}

bool copyToUserPresets(const QString& path)
{
    const std::optional<QByteArray> bytes = presetBytesIn(path);
    return bytes && writeFileSafely(userPresetPath(QFileInfo(path).completeBaseName()), *bytes);
}

QString userPresetPath(const QString& presetName)
{
    return applicationFolder() + '/' + QString(presetName).remove(':').remove('/') + presetExtension;
}

std::vector<UserPreset> userPresets()
{
    const QDir folder(applicationFolder());
    const QStringList files =
        folder.entryList({'*' + presetExtension}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    std::vector<UserPreset> presets;
    for (const QString& file : files) {
        const QString name = file.chopped(presetExtension.size());
        presets.push_back({.name = name, .menuText = withoutFirst(name, "preset "), .path = folder.filePath(file)});
    }
    return presets;
}

} // namespace tovicut
