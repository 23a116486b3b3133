/*
 * Supplies the fixed rows of two long text menus, pixel formats for the video page and languages
 * for the soft subtitle page. Both functions build a new list on each call and keep no state, so a
 * row number means the same in every call. The text of the chosen row is what the job keeps, so a
 * row edited here no longer matches what an older job holds.
 */
#include "settingswindow/pages/long_menus.h"

#include "model/stored_text.h"

namespace tovicut {

// The video page turns a row number back into its text by calling this again and reading
// value(row), so the list must not depend on the job or on anything that changes between calls.
// Row 0 is Stored::Default and row 1 is "YUV410p". Spelling, case and spacing all belong to a row.
QStringList pixelFormatRows()
{
    // clang-format off
    return {
        Stored::Default, "YUV410p", "YUV411p", "YUV420p", "YUV422p", "YUV422p10le", "YUV440p ", "YUV444p",
        "YUV444p10le", "RGB24", "BGR24", "RGB48le", "BGR48le", "Gray", "Monow", "Monob", "YUVJ420p", "YUVJ422p",
        "YUVJ444p", "UYVY422", "YUV4444p10le", "ARGB", "RGBA", "ABGR", "BGRA", "YUVA420p", "YUV420p16le", "YUV420p16be",
        "YUV422p16le", "YUV422p16be", "YUV444p16le", "YUV444p16be", "YUV420p9be", "YUV420p9le", "YUV422p9be",
        "YUV422p9le", "YUV444p9be", "YUV444p9le", "YUVA420p9be", "YUVA420p9le", "YUVA422p9be", "YUVA422p9le",
        "YUVA444p9be", "YUVA444p9le", "YUVA420p10be", "YUVA420p10le", "YUVA422p10be", "YUVA422p10le", "YUVA444p10be",
        "YUVA444p10le", "YUVA420p16be", "YUVA420p16le", "YUVA422p16be", "YUVA422p16le", "YUVA444p16be", "YUVA444p16le",
    };
    // clang-format on
}

// The bracketed code does not tell rows apart: "Chinese [zho]" and "Chinese (Simplified) [zho]"
// share one. Only the whole text identifies a row, so a lookup by code alone would mix the two.
QStringList languageRows()
{
    // clang-format off
    return {
        Stored::Default, "Afrikaans [afr]", "Albanian [sqi]", "Amharic [amh]", "Arabic [ara]", "Armenian [hye]",
        "Assamese [asm]", "Aymara [aym]", "Azerbaijani [aze]", "Basque [eus]", "Bengali [ben]", "Breton [bre]",
        "Bulgarian [bul]", "Burmese [mya]", "Catalan [cat]", "Chinese [zho]", "Chinese (Simplified) [zho]",
        "Croatian [hrv]", "Czech [ces]", "Danish [dan]", "Dutch [nld]", "Dzongkha [dzo]", "English [eng]",
        "Esperanto [epo]", "Estonian [est]", "Faroese [fao]", "Finnish [fin]", "French [fra]", "Galician [glg]",
        "Georgian [kat]", "German [deu]", "Greek [ell]", "Guarani [grn]", "Gujarati [guj]", "Hebrew [heb]",
        "Hindi [hin]", "Hungarian [hun]", "Icelandic [isl]", "Indonesian [ind]", "Irish [gle]", "Italian [ita]",
        "Japanese [jpn]", "Javanese [jav]", "Kataallisut [kal]", "Kannada [kan]", "Kashmiri [kas]", "Kazakh [kaz]",
        "Khmer [khm]", "Kinyarwanda [kin]", "Kirghiz [kir]", "Korean [kor]", "Kurdish [kur]", "Lao [lao]",
        "Latin [lat]", "Latvian [lav]", "Lithuanian [lit]", "Macedonian [mkd]", "Malagasy [mlg]", "Malay [msa]",
        "Malayalam [mal]", "Maltese [mlt]", "Manx [glv]", "Marathi [mar]", "Moldavian [mol]", "Mongolian [mon]",
        "Nepali [nep]", "Northern Sami [smi]", "Norwegian [nor]", "Nyanja [nya]", "Oriya [ori]", "Oromo [orm]",
        "Persian [fas]", "Polish [pol]", "Portuguese [por]", "Punjabi [pan]", "Quechua [que]", "Romanian [ron]",
        "Rundi [run]", "Russian [rus]", "Sanskrit [san]", "Scottish Gaelic [gla]", "Serbian [srp]", "Sindhi [snd]",
        "Sinhala [sin]", "Slovak [slk]", "Slovenian [slv]", "Somali [som]", "Spanish [spa]", "Sundanese [sun]",
        "Swahili [swa]", "Swedish [swe]", "Tagalog [tgl]", "Tajik [tgk]", "Tamil [tam]", "Tatar [tat]", "Telugu [tel]",
        "Thai [tha]", "Tibetan [bod]", "Tigrinya [tir]", "Tongan [ton]", "Turkish [tur]", "Turkmen [tuk]",
        "Uighur [uig]", "Ukrainian [ukr]", "Urdu [urd]", "Uzbek [uzb]", "Vietnamese [vie]", "Welsh [cym]",
        "Yiddish [yid]",
    };
    // clang-format on
}

} // namespace tovicut
