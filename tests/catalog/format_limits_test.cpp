#include "catalog/format_limits.h"

#include "catalog/catalog_jobs.h"
#include "catalog/entries.h"
#include "catalog/menus.h"
#include "commandline/state/output_muxer.h"
#include "commandline/streams/audio_encoder.h"
#include "commandline/streams/video_options.h"
#include "model/stored_text.h"
#include "support/conversion.h"
#include "support/testing.h"

namespace tovicut {
namespace {

// A muxer's refusal of a codec is read from the measured table, which knows it only of the pairs that were tried: a
// pair that a menu offers and the measurement left out would be offered and fail half-way.
TEST(FormatLimits, EveryMuxerAndEncoderThatAMenuPairsWasMeasured)
{
    QStringList untried;
    const auto expectTried = [&](const QString& muxer, const QString& encoder) {
        if (!encoder.isEmpty() && encoder != "copy" && !catalog::encodersTriedIn(muxer).contains(encoder)
            && !untried.contains(muxer + ' ' + encoder))
            untried << muxer + ' ' + encoder;
    };
    for (const catalog::Container& container : catalog::containers()) {
        for (const catalog::Entry& entry : container.entries) {
            batchObject job = jobWithCodec(container.name, entry.codec);
            job.EncodeFileExtension = container.extensions.first();
            const QString muxer = outputMuxerOf(job);
            expectTried(muxer, videoEncoderOf(job));
            for (const QString& codec : menusFor(job).audioCodecs) {
                if (codec != Stored::PassThru)
                    expectTried(
                        muxer,
                        audioEncoderOf(codec, job.EncodeContainer, job.EncodeAdvancedObject, testCapabilities()).name);
            }
        }
    }
    EXPECT_EQ(untried.join(", "), "");
}

} // namespace
} // namespace tovicut
