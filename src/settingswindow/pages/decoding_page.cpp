/*
 * Builds the single page of decoder options, binding menus and check boxes to the
 * EncodeOption_Decode fields of AdvancedObject by pointer to member. Captions are either literals
 * or constants from Translations, which the using directive brings into scope. No row here depends
 * on another row or on the FFmpeg in use, so each stays a plain binding without a condition.
 */
#include "base/translations.h"
#include "settingswindow/pages/advanced_pages.h"
#include "settingswindow/rows.h"

namespace tovicut {
namespace {

using namespace Translations;
using A = AdvancedObject;

} // namespace

Page decodingPage()
{
    // Shared by the loop filter, IDCT and frame menus, so a row added or moved here changes all
    // three. "Disable" and "None" are separate choices: "None" is itself a value that FFmpeg's
    // skip options accept, meaning that nothing is skipped, so the two rows can't be merged
    // without losing one.
    const QStringList skippedFrames{"Disable", "None", "Noref", "Bidir", "Nokey", "All"};
    return {
        menu("VideoDecodeErrorConcealment", OptionErrorConcealment, &A::EncodeOption_DecodeErrorConcealment,
             {"Disable", "Iterative motion vector search (slow)", "Strong deblock filter for damaged MBs"}),
        menu("VideoDecodeErrorDetectionAgressivity", OptionErrorDetection,
             &A::EncodeOption_DecodeErrorDetectionAgressivity,
             {"Disable", "Careful", "Compliant", "Aggressive", "Very aggressive"}),
        menu("VideoDecodeSkipLoopFilter", "Skip Loop Filter :", &A::EncodeOption_DecodeSkipLoopFilter, skippedFrames),
        menu("VideoDecodeIDCTFilter", "Skip IDCT :", &A::EncodeOption_DecodeIDCTFilter, skippedFrames),
        menu("VideoDecodeFrameFilter", "Skip Frame :", &A::EncodeOption_DecodeFrameFilter, skippedFrames),
        menu("VideoDecodeRequestAudioChannels",
             "Request Channels to decode :", &A::EncodeOption_DecodeRequestAudioChannels,
             {"Disable", "Mono", "Stereo", "Surround", "4.0", "5.0", "5.1", "7", "7.1"}),
        check("VideoDecodeGenPTS", OptionGeneratePTS, &A::EncodeOption_DecodeGenPTS),
        check("VideoDecodeIgnoreDTS", OptionIgnoreDTS, &A::EncodeOption_DecodeIgnoreDTS),
        check("VideoDecodeIgnidx", OptionIgnoreIndex, &A::EncodeOption_DecodeIgnidx),
        check("VideoDecodeDisableAVParser", OptionDisableAVParsers, &A::EncodeOption_DecodeDisableAVParser),
        check("VideoDecodeDoNotFillVal", OptionDonotfillmissingvalues, &A::EncodeOption_DecodeDoNotFillVal),
        check("VideoDecodekeepside", OptionDontmergesidedata, &A::EncodeOption_Decodekeepside),
        check("VideoDecodesortdts", OptionTryinterleave, &A::EncodeOption_Decodesortdts),
        check("VideoDecodediscardcorrupt", "Discard corrupted frames", &A::EncodeOption_Decodediscardcorrupt),
        check("VideoDecodeForceDecodeFPS", OptionForcedecodingFPS, &A::EncodeOption_DecodeForceDecodeFPS),
    };
}

} // namespace tovicut
