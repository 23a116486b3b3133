#pragma once

#include <QString>

namespace tovicut {

/// The encoder, decoder and muxer options of a job, in the terms of the advanced pages: a number is the row of a menu
/// or the position of a slider. A record of zeros is not neutral; a job gets its starting values from its preset.
struct AdvancedObject {
    // Codec core
    int EncodeOption_CoderType = 0;
    int EncodeOption_Trellis = 0;
    double EncodeOption_PsyTrellis = 0; ///< 0 to 1
    int EncodeOption_FieldDominance = 0;
    int EncodeOption_DCTalgorithm = 0;
    bool EncodeOption_ILDCT = false;
    int EncodeOption_ThreadType = 0;
    QString EncodeOption_ThreadSlides; ///< "Disable", or a row such as "4 slices"
    int EncodeOption_Scaler = 0;
    int EncodeOption_ScalerDither = 0;

    // Quantizer
    int EncodeOption_Qmin = 0;
    int EncodeOption_Qmax = 0;
    double EncodeOption_KeepQuantizerBetween = 0; ///< 0 to 1
    int EncodeOption_QConstant = 0;
    double EncodeOption_Qcompress = 0; ///< 0 to 1
    double EncodeOption_QBlur = 0;     ///< 0 to 1
    double EncodeOption_QDiff = 0;     ///< A whole number, 0 to 69; 0 writes none
    bool EncodeOption_NonLinearQuantizer = false;
    bool EncodeOption_NAQ = false;
    bool EncodeOption_UseMPEGQuantizer = false;

    // Codec flags
    bool EncodeOption_LightMotionBlur = false;
    bool EncodeOption_Loop = false;
    bool EncodeOption_AllowSpeedTricks = false;
    bool EncodeOption_Skipbitstream = false;
    bool EncodeOption_PlaceGlobalHeaders = false;
    bool EncodeOption_Globalheader = false;
    bool EncodeOption_AlwaysTryMB = false;
    bool EncodeOption_RateCBP = false;
    bool EncodeOption_RateQP = false;
    bool EncodeOption_OptimalMB = false;
    bool EncodeOption_4Vector = false;
    bool EncodeOption_IntraCoding = false;
    bool EncodeOption_DataPart = false;
    bool EncodeOption_Altscantable = false;
    bool EncodeOption_InterlacedMotion = false;
    bool EncodeOption_Scanoffset = false;
    bool EncodeOption_IntraVLC = false;
    bool EncodeOption_BitExact = false;
    bool EncodeOption_UnlVector = false;
    int EncodeOption_MPEG2SeqDispExt = 0;

    // GOP and timestamps
    bool EncodeOption_ClosedGOP = false;
    bool EncodeOption_EnforceGOP = false;
    bool EncodeOption_GOPAutoSet = false;
    QString EncodeOption_GOPSize; ///< Frames, or "Auto"
    int EncodeOption_KeyintMin = 0;
    QString EncodeOption_RCLookAhead; ///< Frames, or "Auto"
    bool EncodeOption_Avoidnegativetimestamps = false;
    bool EncodeOption_Copynonkeyframes = false;
    bool EncodeOption_CopyTimestamp = false;
    bool EncodeOption_WriteTimeCode = false;
    bool EncodeOption_WriteGOPTimeCode = false;
    int EncodeOption_TimecodeType = 0;
    QString EncodeOption_TimeCodeStart;
    int EncodeOption_CopyTimeBase = 0;

    // Motion estimation
    bool EncodeOption_GlobalMotionCompensation = false;
    bool EncodeOption_PelMotion = false;
    int EncodeOption_MotionEstimation = 0;
    int EncodeOption_CMP = 0;
    int EncodeOption_SubCMP = 0;
    int EncodeOption_PreCMP = 0;
    int EncodeOption_MotionQuality = 0;
    int EncodeOption_MERange = 0;
    int EncodeOption_VisMotionVectors = 0;
    int EncodeOption_MBcmp = 0;
    int EncodeOption_ILDCTcmp = 0;
    int EncodeOption_PredictionMethode = 0;
    int EncodeOption_DirectPrediction = 0;

    // Frames and colour
    int EncodeOption_PIQFactor = 0; ///< Hundredths
    int EncodeOption_BFrames = 0;   ///< Row n from 2 on means n - 2 frames
    int EncodeOption_PIQOffset = 0; ///< Hundredths
    int EncodeOption_Strategy = 0;
    int EncodeOption_Refs = 0; ///< Row n from 1 on means n - 1 frames
    int EncodeOption_SCThreshold = 0;
    int EncodeOption_PsyStrength = 0; ///< Hundredths
    int EncodeOption_MBD = 0;
    int EncodeOption_ColorPrimaries = 0;
    int EncodeOption_ColorTransfert = 0;
    int EncodeOption_ColorSpace = 0;
    int EncodeOption_ColorRange = 0;

    // x264
    int EncodeOption_264Profile = 0;
    int EncodeOption_264Preset = 0;
    int EncodeOption_264Tune = 0;
    QString EncodeOption_264Level; ///< "Disable", or a level such as "4.1"
    int EncodeOption_264WeightedP = 0;
    QString EncodeOption_264Partitions; ///< "Default", or the partitions joined by "+"
    int EncodeOption_264AQMode = 0;
    int EncodeOption_264AQStrength = 0;   ///< Hundredths
    int EncodeOption_264DeblockAlpha = 0; ///< Row 0 is -6, row 6 is neutral
    int EncodeOption_264DeblockBeta = 0;  ///< Row 0 is -6, row 6 is neutral
    int EncodeOption_264PyramidBframes = 0;
    int EncodeOption_264Nalhrd = 0;

    // x264 flags
    bool EncodeOption_MacroblockTree = false;
    bool EncodeOption_264ForceBluray = false;
    bool EncodeOption_264ForceInterlaced = false;
    bool EncodeOption_264ForceNoInterlaced = false;
    bool EncodeOption_264FastFirstPass = false;
    bool EncodeOption_264PsyVisOptimazation = false;
    bool EncodeOption_264IntraRefresh = false;
    bool EncodeOption_264SSim = false;
    bool EncodeOption_264WeightedBframes = false;
    bool EncodeOption_264HighTransform = false;
    bool EncodeOption_264MixedRefs = false;
    bool EncodeOption_264FastPskip = false;
    bool EncodeOption_264AcessUnitDelimiters = false;

    // x265
    int EncodeOption_265Preset = 0;
    int EncodeOption_265Tune = 0;
    int EncodeOption_265CUSize = 0;
    int EncodeOption_265intradepth = 0;
    int EncodeOption_265interdepth = 0;
    int EncodeOption_265ME = 0;
    int EncodeOption_265EMRange = 0;
    int EncodeOption_265SUBME = 0;
    int EncodeOption_265maxmerge = 0;
    int EncodeOption_265maxref = 0;
    int EncodeOption_265rdpenalty = 0;

    // x265 flags
    bool EncodeOption_265bpyramid = false; ///< True switches the pyramid off
    bool EncodeOption_265fastcbf = false;
    bool EncodeOption_265earlyskip = false;
    bool EncodeOption_265WaveFrontParallel = false;          ///< True switches it off
    bool EncodeOption_265MotionPartitions = false;           ///< True switches them off
    bool EncodeOption_265AsymmetricMotionPartitions = false; ///< True switches them off
    bool EncodeOption_265noweightp = false;
    bool EncodeOption_265noweightb = false; ///< True switches weighted prediction on
    bool EncodeOption_265tskip = false;
    bool EncodeOption_265tskipfast = false;
    bool EncodeOption_265noconstrainedintra = false; ///< True switches constrained intra prediction on
    bool EncodeOption_265nostrongintrasmoothing = false;

    // ProRes and DNxHD
    int EncodeOption_ProresEncoder = 0;
    int EncodeOption_ProresProfile = 0;
    int EncodeOption_ProresQuantizer = 0;
    int EncodeOption_ProresSlice = 0;
    int EncodeOption_ProresBitsMacro = 0;
    int EncodeOption_ProressAlphaBits = 0;
    QString EncodeOption_ProresVendor; ///< "-" for none
    bool EncodeOption_DNXHDNitrisCompatibility = false;

    // MPEG-TS muxer: the texts hold a number, or "-" for none
    bool EncodeOption_MpegTSm2tsMode = false;
    QString EncodeOption_MpegTSPMTStart;
    QString EncodeOption_MpegTSStart_pid;
    QString EncodeOption_MpegTSPayloadSize;
    QString EncodeOption_MpegTSResendHeaders;
    QString EncodeOption_MpegTSMuxrate;
    bool EncodeOption_MpegTSReemitPATPMT = false;
    bool EncodeOption_MpegTSLATM = false;
    bool EncodeOption_MpegTSDontoffset = false;

    // VP8
    int EncodeOption_VP8Quality = 0;
    int EncodeOption_VP8Profile = 0;
    int EncodeOption_VP8DeadLine = 0;
    int EncodeOption_VP8Speed = 0; ///< -16 to 16
    int EncodeOption_VP8arnrmax = 0;
    int EncodeOption_VP8strength = 0;
    int EncodeOption_VP8LagFrames = 0;
    int EncodeOption_VP8maxintrarate = 0;
    int EncodeOption_VP8ALTREFNRMaxFrames = 0;
    int EncodeOption_VP8ARNR = 0;
    int EncodeOption_VP8Errorresilience2 = 0;
    bool EncodeOption_VP8autoaltref = false;
    bool EncodeOption_VP8UseALTREF = false;
    bool EncodeOption_VP8Resilience = false;

    // Decoding
    int EncodeOption_DecodeErrorConcealment = 0;
    int EncodeOption_DecodeErrorDetectionAgressivity = 0;
    int EncodeOption_DecodeSkipLoopFilter = 0;
    int EncodeOption_DecodeIDCTFilter = 0;
    int EncodeOption_DecodeFrameFilter = 0;
    int EncodeOption_DecodeRequestAudioChannels = 0;
    bool EncodeOption_DecodeGenPTS = false;
    bool EncodeOption_DecodeIgnoreDTS = false;
    bool EncodeOption_DecodeIgnidx = false;
    bool EncodeOption_DecodeDisableAVParser = false;
    bool EncodeOption_DecodeDoNotFillVal = false;
    bool EncodeOption_Decodekeepside = false;
    bool EncodeOption_Decodesortdts = false;
    bool EncodeOption_Decodediscardcorrupt = false;
    bool EncodeOption_DecodeForceDecodeFPS = false;

    // AAC and Vorbis
    int EncodeOption_AudioAACEncoder = 0;
    int EncodeOption_AudioAACProfile = 0;
    int EncodeOption_AudioAACStereoEncoding = 0;
    bool EncodeOption_AudioAACImprovedEH = false;
    int EncodeOption_AudioVorbisEncoder = 0;

    bool operator==(const AdvancedObject&) const = default;
};

} // namespace tovicut
