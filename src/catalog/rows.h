/*
 * Shared menu rows as ready-made lists, each paired with the row that a job starts with. Lists are
 * built through menuOf, which starts at the first row, or codecs, which starts at the second; on()
 * gives a copy with another start. Texts used in several lists are named constants, so that they
 * stay equal to the letter.
 */
#pragma once

#include "model/stored_text.h"

#include <QStringList>

// The row lists that the catalog's entries share. Jobs and preset files hold these texts, so the odd ones ("9128", "7",
// "23.97fps NTSC") have to stay as they are.

namespace tovicut::catalog {

/// The rows of a menu, and the one that a job gets when its codec is chosen.
struct Menu {
    // Has to be declared before `initial`, whose default reads it. With no rows, value(0) gives an
    // empty text instead of failing.
    QStringList rows;
    QString initial = rows.value(0);

    // Leaves the shared menu as it is and does not check that `row` is among the rows:
    // allSizes.on(palSize) offers the same sizes but starts at PAL.
    [[nodiscard]] Menu on(const QString& row) const { return {rows, row}; }
};

inline Menu menuOf(const QStringList& rows)
{
    return {.rows = rows};
}

/// Audio codecs. The row "PassThru" comes before them, and is never the initial one.
inline Menu codecs(const QStringList& names)
{
    // `names` must not be empty, because first() requires an element. Names "A" and "B" give the
    // rows "PassThru", "A", "B" and start at "A".
    return {QStringList{Stored::PassThru} + names, names.first()};
}

inline constexpr char ntscSize[] = "720x480 (NTSC)";
inline constexpr char palSize[] = "720x576 (PAL)";
inline constexpr char hd720Size[] = "1280x720 (HD720)";
inline constexpr char hd1080Size[] = "1920x1080 (HD1080)";

inline const Menu allSizes = menuOf({
    Stored::Original,
    Stored::Custom,
    "128x96 (SQCIF)",
    "160x120 (QQVGA)",
    "176x144 (QCIF)",
    "320x200 (CGA)",
    "320x240 (QVGA)",
    "352x240 (QNTSC)",
    "352x288 (QPAL)",
    "640x350 (EGA)",
    "640x480 (VGA)",
    ntscSize,
    palSize,
    "768x576 (SPAL)",
    "800x600 (SVGA)",
    "852x480 (HD480)",
    "1024x768 (XGA)",
    hd720Size,
    "1280x1024 (SXGA)",
    "1366x768 (WXGA)",
    "1600x1024 (WSXGA)",
    "1600x1200 (UXGA)",
    hd1080Size,
    "1920x1200 (WUXGA)",
    "2048x858 (2kSCOPE)",
    "1998x1080 (2kFLAT)",
    "2048x1080 (2k)",
    "2048x1536 (QXGA)",
    "2560x2048 (QSXGA)",
    "3840x2160 (UHDTV)",
    "3996x2160 (4KFLAT)",
    "4096x1716 (4KSCOPE)",
    "4096x2160 (4K)",
    "5120x4096 (HSXGA)",
});
// Each row here is also one of allSizes, in the same text.
inline const Menu televisionSizes = menuOf(
    {Stored::Original, Stored::Custom, "352x240 (QNTSC)", "352x288 (QPAL)", ntscSize, palSize, "768x576 (SPAL)"});

// Has no "Original" row, so it starts at "256" unless on() picks another. The television list
// below differs in its sixth row alone, "7500" for "9128".
inline const Menu videoBitrates =
    menuOf({"256", "512", "1024", "2048", "4096", "9128", "15000", "24000", "29400", "40000"});
inline const Menu televisionBitrates =
    menuOf({"256", "512", "1024", "2048", "4096", "7500", "15000", "24000", "29400", "40000"});

inline constexpr char filmRate[] = "23.976fps NTSC";
inline constexpr char palRate[] = "25fps PAL";
// frameRateOfLines reads the number at the head of this text, so the text has to begin with the
// rate.
inline constexpr char ntscRate[] = "29.97fps NTSC";

// Lists named "From" run up to 59.94fps, and those named "To30" end at 29.97fps.
inline const Menu ratesFrom12 =
    menuOf({Stored::Original, "12fps", "15fps", "20fps", filmRate, palRate, ntscRate, "50fps", "59.94fps"});
inline const Menu ratesFrom20 = menuOf({Stored::Original, "20fps", filmRate, palRate, ntscRate, "50fps", "59.94fps"});
inline const Menu ratesFrom24 = menuOf({Stored::Original, filmRate, palRate, ntscRate, "50fps", "59.94fps"});
inline const Menu rates20To30 = menuOf({Stored::Original, "20fps", filmRate, palRate, ntscRate});
inline const Menu rates24To30 = menuOf({Stored::Original, filmRate, palRate, ntscRate});
// Goes from 29.97fps straight to 59.94fps without 50fps, and is the one list here with 60fps.
inline const Menu proresRates = menuOf({Stored::Original, filmRate, palRate, ntscRate, "59.94fps", "60fps"});
// "23.97fps NTSC" is a different text from filmRate's "23.976fps NTSC", so the constant cannot
// take its place.
inline const Menu televisionRates = menuOf({Stored::Original, "23.97fps NTSC", palRate, ntscRate});

inline const Menu sampleRatesTo96k = menuOf({Stored::Original, "22050Hz", "32000Hz", "44100Hz", "48000Hz", "96000Hz"});
inline const Menu sampleRatesTo48k = menuOf({Stored::Original, "22050Hz", "32000Hz", "44100Hz", "48000Hz"});

inline const Menu audioBitrates =
    menuOf({Stored::Original, "64kbit/s", "96kbit/s", "128kbit/s", "160kbit/s", "192kbit/s", "256kbit/s", "320kbit/s",
            "384kbit/s", "448kbit/s", "512kbit/s"});
inline const Menu audioBitratesWithout160 = menuOf({Stored::Original, "64kbit/s", "96kbit/s", "128kbit/s", "192kbit/s",
                                                    "256kbit/s", "320kbit/s", "384kbit/s", "448kbit/s", "512kbit/s"});
// Beside audioBitrates, this lacks 64, 384 and 448kbit/s.
inline const Menu vorbisBitrates = menuOf(
    {Stored::Original, "96kbit/s", "128kbit/s", "160kbit/s", "192kbit/s", "256kbit/s", "320kbit/s", "512kbit/s"});

inline const Menu allChannels = menuOf(
    {Stored::Original, "Mono", "Stereo", "Dolby Surround", "Dolby Pro Logic II", "4.0", "5.0", "5.1", "7", "7.1"});

} // namespace tovicut::catalog
