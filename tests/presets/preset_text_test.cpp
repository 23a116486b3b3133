/*
 * Checks both directions between a job's settings and the text of a preset file: applyPresetText
 * reads keys into a job, and presetText writes a job's fields as keys. The tests build short key
 * texts with applied(), by default on a job that already has a video record, a metadata record and
 * two subtitle records, and look at the fields or at the text written again. A value that its
 * field cannot take is held in EncodeUntakenValues, from where a later save writes it back and
 * untakenRefusalOf makes the refusal of the job.
 */
#include "presets/preset_text.h"

#include "base/key_lines.h"
#include "model/filter_kind.h"
#include "presets/built_in_presets.h"
#include "presets/preset_keys.h"
#include "presets/untaken_values.h"
#include "support/testing.h"

namespace tovicut {
namespace {

/// As the import leaves it, with a record of each kind that presets do not create.
batchObject blankJob()
{
    batchObject job;
    job.AudioStreams = "Stream #0:1: Audio: aac";
    job.EncodeVideoStreamsObjects.emplace();
    job.EncodeMetadataObjects.emplace();
    job.EncodeSubtitleObjects.resize(2);
    return job;
}

// Each setting is a key name and its value with a blank between them. Passing a job of one's own
// shows which of its values outlive the reading.
batchObject applied(const QStringList& settings, batchObject job = blankJob())
{
    applyPresetText("<key>" + settings.join("</key>\r<key>") + "</key>", job);
    return job;
}

template <typename... Kinds>
bool stores(const PresetKey& key)
{
    // True when the key's field is of one of the given kinds, whichever record it belongs to.
    return (std::holds_alternative<Kinds>(key.field) || ...);
}

/// Every key of a job with these records, each with a value of its own. Flags take one bit of their number.
QMap<QString, QString> distinctValues(JobSettings job, int bit)
{
    QMap<QString, QString> values;
    const auto add = [&](auto& record, const QString& index = {}) {
        for (const PresetKey& key : keysOf(record)) {
            // Numbers start at 1 and grow with the map, so a text value such as /text12 belongs to
            // one key only.
            const auto number = values.size() + 1;
            QString value = "/text" + QString::number(number);
            // A flag cannot tell keys apart in one round. Key 5, binary 101, gets 1, 0 and 1 for
            // the bits 0, 1 and 2, and two different numbers differ in at least one bit. Other
            // numbers are cut to 0 to 255, the range of a colour part: 300 becomes 44.
            if (stores<bool*, Field::InverseFlag>(key))
                value = QString::number((number >> bit) & 1);
            else if (stores<int*, double*, Field::ColorPart>(key))
                value = QString::number(number % 256);
            // Two keys of the same name would overwrite each other in the map and hide one of them
            // from the test.
            EXPECT_FALSE(values.contains(key.name + index)) << key.name;
            values[key.name + index] = value;
        }
    };
    add(job);
    add(*job.EncodeMetadataObjects);
    add(job.EncodeAdvancedObject);
    add(*job.EncodeVideoStreamsObjects, "0");
    for (const QString index : {"0", "1"}) {
        // The job is a copy, so the records added here serve only to list their keys.
        add(job.EncodeAudioStreamsObjects.emplace_back(), index);
        add(job.EncodeSubtitleObjects.emplace_back(), index);
        add(job.EncodeFilterObjects.emplace_back(), index);
    }
    return values;
}

TEST(PresetText, EveryKeyKeepsItsOwnValue)
{
    // Ten bits tell the numbers up to 1023 apart. With more keys than that, more rounds are
    // needed.
    for (int bit = 0; bit < 10; ++bit) {
        const QMap<QString, QString> values = distinctValues(blankJob(), bit);
        // Both ask for two records, since the sound's count is the last index and the filters' is
        // the number. Without them the keys with index 1 would have no record to go to.
        QStringList settings{"AudioStreamsCount 1", "FilterStreamsCount 2"};
        for (const auto& [name, value] : values.asKeyValueRange())
            settings << name + ' ' + value;

        // The values have gone through the fields of a job by now. Two keys tied to one field
        // would both come out with the same value, and one of them would fail below.
        const KeyLines written(presetText(applied(settings)));

        for (const auto& [name, value] : values.asKeyValueRange())
            ASSERT_EQ(written.value(name).value_or("missing"), value) << name;
    }
}

TEST(PresetText, AwkwardTextsComeBackAndSetNothingElse)
{
    // The empty language and the zero rate are read as Default and Original. The job thus already
    // holds the translated forms, and reading it a second time changes nothing.
    batchObject job =
        applied({"GOPSize 12", "TimeCodeStart 01:00:00:00", "AudioLanguage0 ", "SampleRate0 0", "AudioChannels0 0"});
    job.EncodeMetadataObjects->Title = "Drum Loop 1";
    // Holds a whole key. Written without escaping, it would set AddRTP when read and lose part of
    // the comment.
    job.EncodeMetadataObjects->Comment = " two\r\nlines & <key>AddRTP 1 ";
    // This sum is not the double nearest to 0.3, so it comes back equal only if it is written with
    // all its digits.
    job.EncodeAdvancedObject.EncodeOption_Qcompress = 0.1 + 0.2;
    job.EncodeAudioStreamsObjects[0].ExternalFile = R"(/Töne/it's a\b $(x) </key>.wav)";

    FilterObject text = newFilter(FilterKind::DrawText);
    text.DrawTextText = "a < b";
    text.DrawTextBox = true;
    text.DrawTextColor = QColor(255, 128, 0);
    // Ten records in front put the text filter at index 10, so the reader has to cope with two
    // digits and not take the key for one of record 1.
    job.EncodeFilterObjects.assign(10, {.CropAutoto43 = true});
    job.EncodeFilterObjects.push_back(text);
    job.EncodeFilterObjects.push_back({.WatermarkFile = "/my logos/a.png"});
    job.EncodeFilterObjects.push_back({.CurvesASVFile = R"(/a b/c\d.acv)", .CurvesASVFileDisplay = R"(c\d.acv)"});

    batchObject other = blankJob();
    applyPresetText(presetText(job), other);

    EXPECT_TRUE(other.settings() == job.settings());
}

TEST(PresetText, HasTheFormOfExistingFiles)
{
    // Fields not named here keep their initial values, so the text also shows how those are
    // written.
    const QString text = presetText({
        .EncodePreset = "A & B",
        .EncodeAudioStreamsObjects = {{.sampelrate = "Original"}},
        .EncodeFilterObjects = {{.WatermarkFile = "/é b/a(1).png", .FadeIn = 2.5}},
    });

    // Lines end in a bare carriage return, and the ampersand stands unescaped in the value.
    EXPECT_TRUE(text.startsWith(keyLinesOpening + QString("\r\r<key>EncodePreset A & B</key>\r <false/>\r")));
    EXPECT_TRUE(text.endsWith("<key>Filterhqdn3dchromatmp0 0</key>\r <false/>\r</dict>\r</plist>\r\n"));
    // The separators are part of what is compared: some keys are followed by a <false/> line, some
    // by none, and VideoStreamsCount has it on its own line. With no video record the count is -1,
    // with one sound record 0, and with one filter 1. "Original" is written as 0, and blanks and
    // brackets in a path get a backslash.
    for (const char* part : {
             "<key>GeneralVideoProbeSize </key>\r <false/>\r<key>AdvancedCoderType 0</key>",
             "<key>AdvancedILDCT 0</key>\r<key>AdvancedThreadType 0</key>",
             "<key>Videox264Partitions Default</key>",
             "<key>VideoStreamsCount -1</key> <false/>\r<key>AudioStreamsCount 0</key>\r <false/>\r",
             "<key>SampleRate0 0</key>",
             "<key>AudioChannels0 0</key>",
             "<key>AudioExternalFile0</key>\r <false/>\r",
             "<key>FilterStreamsCount 1</key>",
             R"(<key>FilterWatermarkFile0 /é\ b/a\(1\).png</key>)",
             "<key>FilterfadeIn0 2.5</key>",
             "<key>FilterCurvesPreset0 0</key>\r <false/>\r<key>FilterHisteqStrength0 0</key>",
         })
        EXPECT_TRUE(text.contains(part)) << part;
}

TEST(PresetText, AMissingKeyKeepsAValueAndResetsAFlag)
{
    batchObject job = blankJob();
    job.EncodeContainer = "MKV";
    job.EncodeAdvancedObject = {
        .EncodeOption_Qmax = 40, .EncodeOption_Loop = true, .EncodeOption_264Partitions = "all"};

    // None of the values set above has its key in this text, so what they are afterwards is the
    // effect of a missing key.
    job = applied({"FilterStreamsCount 1", "filterdrawTextColorRed0 255", "filterdrawTextBoxColorBlue0 9"}, job);

    EXPECT_EQ(job.EncodeContainer, "MKV");
    // Qmax keeps its 40, the flag Loop is reset, and the partitions go back to "Default" like a
    // flag although they are a text.
    EXPECT_TRUE(
        (job.EncodeAdvancedObject == AdvancedObject{.EncodeOption_Qmax = 40, .EncodeOption_264Partitions = "Default"}));
    const FilterObject& filter = job.EncodeFilterObjects.at(0);
    // Without its key a flag does not have to end up false: Earwax becomes true.
    EXPECT_TRUE(filter.Earwax);
    EXPECT_FALSE(filter.DrawTextBox);
    // The text gives red 255 for the text colour and blue 9 for the box. Neither the shadow nor
    // the box has a red key here, yet both come out with ff.
    EXPECT_EQ(filter.DrawTextShadowColor.name(), "#ff0000");
    EXPECT_EQ(filter.DrawTextBoxColor.name(), "#ff0009");
}

TEST(PresetText, EmptyOutdatedAndForeignValuesAreTranslated)
{
    // The count of 1 makes two sound records, which the keys with the indexes 0 and 1 then fill.
    // The subtitle key needs no count, as the blank job has two such records.
    const batchObject job = applied({"GOPSize ", "TimeCodeStart ", "TIMECODETYPE 1", "AudioStreamsCount 1",
                                     "AudioLanguage0 ", "AudioLanguage1 Hungarian [hmn]", "SampleRate0 0",
                                     "SubtitleStreamLangauge1 Galician [gig]", "AudioExternalFile0 http://host/a.wav"});

    EXPECT_EQ(job.EncodeAdvancedObject.EncodeOption_GOPSize, "Auto");
    EXPECT_EQ(job.EncodeAdvancedObject.EncodeOption_TimeCodeStart, "09:57:00;00");
    // The expected first record names no external file, so the web address must not be taken over.
    // In the second, the language keeps its name and only the code in brackets is replaced.
    EXPECT_EQ(job.EncodeAudioStreamsObjects,
              (std::vector<AudioObject>{{.codec = "AAC", .sampelrate = "Original", .language = "Default"},
                                        {.codec = "AAC", .language = "Hungarian [hun]"}}));
    EXPECT_EQ(job.EncodeSubtitleObjects.at(1).StreamLangauge, "Galician [glg]");
}

TEST(PresetText, ANumberKeyTakesWhatItsReaderReadsAndKeepsTheRestUntilItsFieldIsSet)
{
    batchObject job = blankJob();
    job.EncodeAdvancedObject.EncodeOption_KeyintMin = 7;
    // Times may be written as a clock or in milliseconds, so 00:00:01.5 and 1500ms both give 1.5.
    // A unit such as 2M, a decimal comma, a fraction, a negative crop, 99 for Qmin and a CRF of
    // 23.5 are held as text. The empty QBlur is neither taken nor held.
    job = applied({"KeyintMin 2M", "SCThreshold 40", "AdvancedQmin 99", "Qcompress 0,5", "CRF0 23.5", "QBlur ",
                   "FilterStreamsCount 1", "FilterfadeIn0 00:00:01.5", "FilterAudiofadeIn0 1500ms",
                   "FilterfadeOut0 3/2", "Filter_Croptop0 -8"},
                  job);

    // The refused 2M leaves the 7 that the job had.
    EXPECT_EQ(job.EncodeAdvancedObject.EncodeOption_KeyintMin, 7);
    EXPECT_EQ(job.EncodeAdvancedObject.EncodeOption_SCThreshold, 40);
    EXPECT_EQ(job.EncodeFilterObjects.at(0).FadeIn, 1.5);
    EXPECT_EQ(job.EncodeFilterObjects.at(0).AudioFadeIn, 1.5);
    QStringList untaken;
    for (const UntakenValue& value : job.EncodeUntakenValues)
        untaken << value.key + ' ' + value.text;
    // The held values do not stand in the order of the text: KeyintMin came first there and is
    // third here.
    EXPECT_EQ(untaken, QStringList({"AdvancedQmin 99", "Qcompress 0,5", "KeyintMin 2M", "CRF0 23.5",
                                    "Filter_Croptop0 -8", "FilterfadeOut0 3/2"}));

    // Saved again, the preset keeps what it held; once the field is set, it holds the field's value.
    EXPECT_EQ(KeyLines(presetText(job)).value("KeyintMin"), "2M");
    // Assigning the field is enough. presetText then writes the 5 and no longer the held 2M, while
    // the other held texts stay.
    job.EncodeAdvancedObject.EncodeOption_KeyintMin = 5;
    EXPECT_EQ(KeyLines(presetText(job)).value("KeyintMin"), "5");
    // Qcompress belongs to the whole job, so its held text goes back under the plain key and not
    // under one with a record's index.
    EXPECT_EQ(KeyLines(presetText(job)).value("Qcompress0"), std::nullopt);
    EXPECT_EQ(KeyLines(presetText(job)).value("Qcompress"), "0,5");
}

TEST(PresetText, EveryValueThatTheProgramStoresIsTakenBack)
{
    // The built-in presets, and the records that a page fills with every filter's starting values.
    std::vector<JobSettings> stored;
    for (const BuiltInPreset& preset : builtInPresets())
        stored.push_back(preset.settings);
    JobSettings filters;
    for (const FilterType& type : filterTypes())
        filters.EncodeFilterObjects.push_back(type.start);
    stored.push_back(filters);
    for (const JobSettings& settings : stored) {
        // A new job for each preset keeps the held values of one from being reported for the next.
        batchObject job = blankJob();
        applyPresetText(presetText(settings), job);
        // ADD_FAILURE does not end the test, so one run names all refused values with their
        // preset.
        for (const UntakenValue& value : job.EncodeUntakenValues)
            ADD_FAILURE() << settings.EncodePresetName.toStdString() << ": " << value.key.toStdString() << ' '
                          << value.text.toStdString();
    }
}

TEST(PresetText, GivesAJobNoStreamThatItLacks)
{
    // The empty braces replace the blank job by one without streams. The keys then have no record
    // to fill and must not create one.
    const batchObject job =
        applied({"VideoCodec0 H264", "AudioCodec0 AAC", "SubtitleCharsetEncoding0 UTF-8", "MetadataTitle A"}, {});

    EXPECT_FALSE(job.EncodeVideoStreamsObjects);
    EXPECT_FALSE(job.EncodeMetadataObjects);
    EXPECT_TRUE(job.EncodeAudioStreamsObjects.empty());
    EXPECT_TRUE(job.EncodeSubtitleObjects.empty());
}

TEST(PresetText, TheCountsDecideTheRecordsAndACountThatIsNoneKeepsThem)
{
    // The video's and the sound's keys hold the last index of their list, the filters' their number. A text that is no
    // count in its range keeps the records that the job had, and the job is refused for it.
    const struct {
        // Sound and filters get the same count text but read it differently: 2 gives three sound
        // records, with the indexes 0 to 2, and two filters. The highest last index is 999, so
        // 1000 is refused for the sound and still taken for the filters. Blanks around a number do
        // no harm, not even non-breaking ones.
        QString video;
        QString count;
        bool hasVideo;
        std::size_t audio;
        std::size_t filters;
        QStringList untaken;
    } cases[] = {
        {"0", "2", true, 3, 2, {}},
        {"-1", "-1", false, 0, 1, {"FilterStreamsCount"}},
        {" 0 ", "999", true, 1000, 999, {}},
        {"-9", "1000", true, 2, 1000, {"VideoStreamsCount", "AudioStreamsCount"}},
        {"2", "99999999999", true, 2, 1, {"VideoStreamsCount", "AudioStreamsCount", "FilterStreamsCount"}},
        {"x", "1,5", true, 2, 1, {"VideoStreamsCount", "AudioStreamsCount", "FilterStreamsCount"}},
        {"-1x", "2abc", true, 2, 1, {"VideoStreamsCount", "AudioStreamsCount", "FilterStreamsCount"}},
        {"0", "1e3", true, 2, 1, {"AudioStreamsCount", "FilterStreamsCount"}},
        {"0", "0.9", true, 2, 1, {"AudioStreamsCount", "FilterStreamsCount"}},
        {"0", "\u00a02\u00a0", true, 3, 2, {}},
    };

    for (const auto& [video, count, hasVideo, audio, filters, untaken] : cases) {
        SCOPED_TRACE(count.toStdString());
        batchObject job = blankJob();
        // Two sound records and one filter to begin with, so a refused count shows as the sizes 2
        // and 1.
        job.EncodeAudioStreamsObjects = {{.streamID = 1}, {.streamID = 2}};
        job.EncodeFilterObjects.resize(1);

        job = applied({"VideoStreamsCount " + video, "AudioStreamsCount " + count, "FilterStreamsCount " + count}, job);

        EXPECT_EQ(job.EncodeVideoStreamsObjects.has_value(), hasVideo);
        EXPECT_EQ(job.EncodeAudioStreamsObjects.size(), audio);
        EXPECT_EQ(job.EncodeFilterObjects.size(), filters);
        QStringList held;
        for (const UntakenValue& value : job.EncodeUntakenValues)
            held << value.key;
        EXPECT_EQ(held, untaken);
        const std::optional<UserMessage> refusal = untakenRefusalOf(job);
        EXPECT_EQ(refusal.has_value(), !untaken.isEmpty());
        // Every text that it does not take is named at once, each with what its key takes.
        for (const QString& key : untaken)
            EXPECT_THAT(refusal->text + refusal->explanation, Holds(key));
    }
    // A record that the file does not fill has the codec of the format.
    EXPECT_EQ(applied({"AudioStreamsCount 1"}).EncodeAudioStreamsObjects,
              std::vector<AudioObject>(2, {.codec = "AAC"}));
}

} // namespace
} // namespace tovicut
