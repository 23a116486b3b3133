#pragma once

#include <QColor>
#include <QString>

namespace tovicut {

/// One video or audio filter of a job. `filterType` says which group of fields counts; the others have no effect.
/// A number without a unit is the row of a menu or the position of a slider on the filter's page.
struct FilterObject {
    QString filterType; ///< The text of a FilterKind. A preset may bring one that we do not know.

    // Cropping
    bool CropAutoto196 = false; ///< To 16:9
    bool CropAutoto43 = false;
    bool CropAutoDetect = false; ///< To the size that the crop scan finds
    bool CropRescaleResolution = false;
    bool CropKeepAspectRatio = false;
    bool CropCustom = false;
    int CropTop = 0;
    int CropBottom = 0;
    int CropLeft = 0;
    int CropRight = 0;

    // Padding
    bool PadAutoto196 = false; ///< To 16:9
    bool PadAutoto43 = false;
    int PadBottom = 0;
    bool PadCustom = false;
    int PadTop = 0;
    int PadLeft = 0;
    int PadRight = 0;
    bool PadKeepAspectRatio = false;
    bool PadRescaleResolution = false;

    // Telecine
    int TelecineOrder = 0;
    int TelecineMode = 0;
    int TelecineField = 0;
    int TelecineCombMatch = 0;
    int TelecineCombdbg = 0;
    bool TelecineDecimate = false;

    // Yadif
    int YadifMode = 0;
    int Yadifparity = 0;
    int YadifAuto = 0;

    // Kernel Deinterlacing
    int Kerndeintthres = 0;
    bool Kerndeintmap = false;
    bool Kerndeintorder = false;
    bool Kerndeintsharp = false;
    bool Kerndeinttwosharp = false;

    // Temporal Field Interlacing
    int TInterlacedMode = 0;
    bool TInterlacedLowPass = false;

    // (De)interleave Fields
    int ILluma_mode = 0;
    int ILChroma_mode = 0;
    int ILAlpha_mode = 0;
    bool ILluma_swap = false;
    bool ILChroma_swap = false;
    bool ILAlpha_swap = false;

    // Denoise Frames (2D DCT)
    int dctdnoizSigma = 0;
    int dctdnoizOverlap = 0;

    // Scale
    int ScaleWidth = 0;
    int ScaleHeight = 0; ///< -1 keeps the aspect ratio
    bool ScaleKeepAspectRatio = false;
    int ScaleInterlacingMode = 0;
    int ScaleInColorMatrix = 0;
    int ScaleOutColorMatrix = 0;
    int ScaleInRange = 0;
    int ScaleOutRange = 0;
    int ScaleforceOriginalAspectRatio = 0;

    // Render Timecode
    int RenderTimecodeType = 0;
    QString RenderTimeCodeStart;
    int RenderTimecodePos = 0;
    QString RenderTimecodeFontSize;

    // Color Balance
    int ColorBalanceRS = 0; ///< Hundredths: red, green and blue of the shadows, midtones and highlights
    int ColorBalanceGS = 0;
    int ColorBalanceBS = 0;
    int ColorBalanceRM = 0;
    int ColorBalanceGM = 0;
    int ColorBalanceBM = 0;
    int ColorBalanceRH = 0;
    int ColorBalanceGH = 0;
    int ColorBalanceBH = 0;

    // Convert Color Matrix
    int ColorMatrixSource = 0;
    int ColorMatrixDestination = 0;

    // Dejudder
    int Dejudder = 0;

    // Audio Tempo
    int Atempo = 0; ///< Percent; 100 is unchanged

    // Earwax
    bool Earwax = false;

    // Watermark
    QString WatermarkFile;
    QString WatermarkFileDisplay;
    int WatermarkPosition = 0;

    // Video Fade-In/Out
    double FadeIn = 0;  ///< Seconds
    double FadeOut = 0; ///< Seconds
    int FadeAlpha = 0;  ///< Percent

    // Audio Fade-In Fade-Out
    double AudioFadeIn = 0;  ///< Seconds
    double AudioFadeOut = 0; ///< Seconds

    // Boxblur
    int BoxBlurLumaRadius = 0;
    int BoxBlurChromaRadius = 0;
    int BoxBlurAlphaRadius = 0;
    int BoxBlurAlphaPower = 0;
    int BoxBlurChromaPower = 0;
    int BoxBlurLumaPower = 0;

    // Rotate
    int RotateAngle = 0; ///< Degrees
    bool RotateFlipHorizontal = false;
    bool RotateFlipVertical = false;
    bool RotateBilinearInterpolation = false;
    int RotateTurn = 0;

    // Adjust Volume
    int Volume = 0; ///< Decibels
    bool VolumeClipping = false;

    // Motion-compensation Deinterlacing
    int MCDeintMode = 0;
    int MCDeintParity = 0; ///< 0 is bottom field first
    int MCDeintQP = 0;

    // Bauer stereo to binaural
    int bs2bProfile = 0;
    int bs2bFcut = 0; ///< Hertz
    int bs2bFeed = 0; ///< Tenths of a decibel

    // Enhanced LBG
    int elbgLength = 0;
    int elbgSteps = 0;
    int elbgSeed = 0; ///< -1 lets ffmpeg choose

    // Edge Detect
    int EdgeDetectLow = 0;  ///< Hundredths
    int EdgeDetectHigh = 0; ///< Hundredths
    int EdgeDetectMode = 0;

    // Draw Text
    QString DrawTextText;
    QString DrawTextFont; ///< A font family
    QString DrawTextSize;
    QColor DrawTextColor = Qt::black;
    QString DrawTextPosX;
    QString DrawTextPosY;
    int DrawTextAlpha = 0; ///< Opacity in percent
    QColor DrawTextShadowColor = Qt::black;
    int DrawTextShadowX = 0;
    int DrawTextShadowY = 0;
    QColor DrawTextBoxColor = Qt::black;
    bool DrawTextBox = false;
    int DrawTextBoxBorderW = 0;

    // Color Curves
    int CurvesPreset = 0;
    QString CurvesASVFile;
    QString CurvesASVFileDisplay;

    // Color Histogram EQ
    int HisteqStrength = 0;  ///< Hundredths
    int HisteqIntensity = 0; ///< Hundredths
    int HisteqAntibanding = 0;

    // W3F Deinterlacing Filter
    int w3fdifFilter = 0;
    int w3fdifDeint = 0;

    // Vignette
    int VignetteAngle = 0; ///< Hundredths of a radian
    int VignetteMode = 0;
    int VignetteEval = 0;
    int VignetteAspect = 0;
    bool VignetteDither = false;

    // (Un)Sharpen
    int Unsharpenlumamsizex = 0;
    int Unsharpenlumamsizey = 0;
    int UnsharpenLumaAmount = 0; ///< 0 to 30; 15 is neutral
    int UnsharpenChromamsizex = 0;
    int UnsharpenChromamsizey = 0;
    int UnsharpenChromaAmount = 0; ///< 0 to 30; 15 is neutral

    // 3D Denoise
    int hqdn3dLumaSpatial = 0;
    int hqdn3dChromaSpatial = 0;
    int hqdn3dchromatmp = 0;
    int hqdn3dLumatmp = 0;

    bool operator==(const FilterObject&) const = default;
};

} // namespace tovicut
