#include "number_rows.h"

#include "model/filter_kind.h"
#include "presets/preset_keys.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/testing.h"

namespace tovicut {
namespace {

TEST(PresetRules, APresetHoldsEachMenuAndSliderOfThePagesToWhatItOffers)
{
    // A preset's row beyond its menu leaves the menu's option out of the line, and a number far beyond a slider reaches
    // an encoder that cuts it down, both without a word. A slider's key takes what the slider offers, and may take more
    // where the encoder does.
    batchObject job = *makeJob(makeClip("rows.mp4"));
    for (const FilterType& type : filterTypes())
        job.EncodeFilterObjects.push_back(newFilter(type.kind));
    constexpr int mark = 987654;
    int held = 0;
    for (const MarkedRow& row : markedNumberRows(job, mark)) {
        batchObject marked = row.job;
        for (const IndexedKey& key : everyKeyOf(marked)) {
            if (key.key.text() != QString::number(mark))
                continue;
            ++held;
            const std::string name = key.name().toStdString() + " of " + row.name.toStdString();
            const std::optional<TypedRule> rule = key.key.rule();
            ASSERT_TRUE(rule) << name;
            // A code below the rows, such as -1 for the encoder's own, is the key's to hold.
            EXPECT_LE(rule->least, row.least) << name;
            if (row.isMenu)
                EXPECT_EQ(rule->most, row.most) << name;
            else
                EXPECT_THAT(rule->most, testing::AllOf(testing::Ge(row.most), testing::Lt(INT_MAX))) << name;
        }
    }
    EXPECT_GT(held, 100);
}

} // namespace
} // namespace tovicut
