#include <gtest/gtest.h>

#include <memory>

#include "platform/sound/null_sound_back_end.h"
#include "platform/sound/sound_clip.h"

namespace sky {
namespace {

// A long headless run plays sounds all the time: the record keeps the latest ones, in order,
// and stops growing.
TEST(NullSoundBackEnd, TheRecordKeepsTheLatestEntriesAndStaysBounded) {
  NullSoundBackEnd back;
  auto clip = std::make_shared<SoundClip>("hurrah", 1000, 1, std::vector<int16_t>(10, 100));
  size_t mostCapacity = 0;
  constexpr VoiceId kVoices = 50000;
  for (VoiceId id = 1; id <= kVoices; ++id) {
    VoiceStart v;
    v.id = id;
    v.clip = clip;
    v.oneShot = id % 2 == 0;
    v.source = "SoundManager/Effects";
    back.start(v);
    if (!v.oneShot) back.stop(id);  // a looping voice ends, as a scene change ends it
    mostCapacity = std::max(mostCapacity, back.records().capacity());
  }
  const auto& r = back.records();
  ASSERT_FALSE(r.empty());
  EXPECT_LE(r.size(), NullSoundBackEnd::kMaxRecords);
  EXPECT_LE(mostCapacity, 2 * NullSoundBackEnd::kMaxRecords);
  EXPECT_EQ(r.back().kind, SoundRecord::Kind::OneShot);
  EXPECT_EQ(r.back().id, kVoices);
  for (size_t i = 1; i < r.size(); ++i) ASSERT_LE(r[i - 1].id, r[i].id) << "the record is out of order at " << i;
}

}  // namespace
}  // namespace sky
