#pragma once

#include "catalog/encoder_values.h"
#include "catalog/rows.h"

#include <span>
#include <vector>

// The catalog's own tables. Other folders use menus.h and choices.h.

namespace tovicut::catalog {

struct Picture {
    Menu sizes;
    Menu bitrates;
    Menu frameRates;
};

struct Sound {
    Menu codecs; ///< Empty where the container holds no sound
    Menu sampleRates = sampleRatesTo96k;
    Menu bitrates = audioBitrates;
    Menu channels = allChannels;
    Values sets; ///< Written only into a job that has audio

    [[nodiscard]] bool exists() const { return !codecs.rows.isEmpty(); }
};

/// What a container offers with one video codec.
struct Entry {
    QString codec;
    Picture picture; ///< Empty for a codec that is offered without values of its own
    Values sets;
    Sound sound;
};

struct Container {
    QString name;
    QStringList extensions;
    QString defaultCodec;
    std::vector<Entry> entries;    ///< In the order of the codec menu
    bool codecChoiceResets = true; ///< Choosing a codec writes its entry into the job

    /// Null for a codec without values of its own, such as "PassThru".
    [[nodiscard]] const Entry* find(const QString& codec) const;
    [[nodiscard]] const Entry& entryOrDefault(const QString& codec) const;
};

struct AudioFormat {
    QString name;
    Sound sound;
};

[[nodiscard]] std::span<const Container> containers();
[[nodiscard]] std::span<const AudioFormat> audioFormats();

[[nodiscard]] const Container* findContainer(const QString& name);
[[nodiscard]] const AudioFormat* findAudioFormat(const QString& name);

/// The job's container, or MOV when that is an audio format or unknown: such a job can still be given streams.
[[nodiscard]] const Container& containerOrMov(const JobSettings& job);

/// Null when the job's container is no audio format. A job with video makes "OGG" the video container.
[[nodiscard]] const AudioFormat* audioFormatOf(const JobSettings& job);

[[nodiscard]] const Sound& soundOf(const JobSettings& job);

} // namespace tovicut::catalog
