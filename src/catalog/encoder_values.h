#pragma once

#include "model/job_settings.h"
#include "model/stored_text.h"

#include <QList>

#include <functional>

// The values that an entry of the catalog writes into a job besides its menus' rows. They are joined with "+", and the
// later of two values for one field wins. A field that an entry does not name keeps what the codec before left in it.

namespace tovicut::catalog {

using Values = QList<std::function<void(JobSettings&)>>;

template <typename T>
Values set(T VideoObject::*field, std::type_identity_t<T> value)
{
    return {[=](JobSettings& job) {
        if (job.EncodeVideoStreamsObjects)
            (*job.EncodeVideoStreamsObjects).*field = value;
    }};
}

template <typename T>
Values set(T GeneralObject::*field, std::type_identity_t<T> value)
{
    return {[=](JobSettings& job) { job.EncodeGeneralObject.*field = value; }};
}

template <typename T>
Values set(T AdvancedObject::*field, std::type_identity_t<T> value)
{
    return {[=](JobSettings& job) { job.EncodeAdvancedObject.*field = value; }};
}

inline Values pixels(const QString& format)
{
    return set(&VideoObject::PixelFormat, format);
}

inline Values fourcc(const QString& tag)
{
    return set(&GeneralObject::EncodeOption_FOURCC, tag);
}

inline Values gopSize(const QString& frames)
{
    return set(&AdvancedObject::EncodeOption_GOPSize, frames);
}

// Where a number stands for a row of a menu, the name tells the row.
inline const Values noCrf = set(&VideoObject::CRF, -1);
inline const Values crf20 = set(&VideoObject::CRF, 20);
inline const Values manualBitrate = set(&VideoObject::bitratePreset, 0);
inline const Values highQuality = set(&VideoObject::bitratePreset, 5);
inline const Values constantBitrate = set(&VideoObject::CBRMode, true);
inline const Values noStartCodeFilter = set(&GeneralObject::EncodeOption_H264Bitstream, false);
inline const Values noLoopFilter = set(&AdvancedObject::EncodeOption_Loop, false);
inline const Values noTrellis = set(&AdvancedObject::EncodeOption_Trellis, 0);
inline const Values finalTrellis = set(&AdvancedObject::EncodeOption_Trellis, 1);
inline const Values epzsMotion = set(&AdvancedObject::EncodeOption_MotionEstimation, 0);
inline const Values hexMotion = set(&AdvancedObject::EncodeOption_MotionEstimation, 7);
inline const Values simpleDecision = set(&AdvancedObject::EncodeOption_MBD, 0);
inline const Values rateDistortionDecision = set(&AdvancedObject::EncodeOption_MBD, 2);
inline const Values defaultBFrames = set(&AdvancedObject::EncodeOption_BFrames, 0);
inline const Values copyTimestamps = set(&AdvancedObject::EncodeOption_CopyTimestamp, true);
inline const Values progressiveDct = set(&AdvancedObject::EncodeOption_ILDCT, false);
inline const Values proresVendor = set(&AdvancedObject::EncodeOption_ProresVendor, "ap10");
inline const Values keyFrameSearch =
    set(&AdvancedObject::EncodeOption_KeyintMin, 23) + set(&AdvancedObject::EncodeOption_RCLookAhead, "40");
inline const Values longGop = gopSize("240") + keyFrameSearch;

// The bases of nearly all entries.
inline const Values noExtras = noLoopFilter + noTrellis;
inline const Values plainEncoder = noCrf + noExtras + epzsMotion + defaultBFrames + highQuality;
inline const Values televisionEncoder =
    noCrf + noExtras + epzsMotion + copyTimestamps + pixels("YUV420p") + highQuality;
inline const Values qualityEncoder = crf20 + finalTrellis + hexMotion + longGop;
inline const Values h26xEncoder = qualityEncoder + pixels("YUV420p") + highQuality;
// A player finds a place in a program or transport stream by the times of its packets, and shows the picture from the
// next key frame on: there the GOP length is left to the builder, which writes one that a seek finds.
inline const Values seekableGop = gopSize(Stored::Auto) + set(&AdvancedObject::EncodeOption_KeyintMin, 0);

} // namespace tovicut::catalog
