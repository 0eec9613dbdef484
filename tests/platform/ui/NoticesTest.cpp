// Notices to the player: standing ones until their cause is gone, timed ones for their
// seconds of real time, and how they are drawn.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/time/Time.h"
#include "platform/ui/NoticeText.h"
#include "platform/ui/Notices.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform {
namespace {

using testing::UiFixture;

class NoticesTest : public UiFixture {
 protected:
  // Notices are reached through the engine, so each test sees the ones of its own fixture's
  // engine.
  Notices& notices() { return Notices::Of(engine()); }

  // Collects the texts in the order `Shown` gives them, so comparing with a vector checks order as
  // well as content.
  std::vector<std::string> Texts(NoticeKind kind) {
    std::vector<std::string> texts;
    for (const Notice* notice : notices().Shown(kind)) texts.push_back(notice->text);
    return texts;
  }

  // The glyph quads of `list` (the textured ones), and its untextured bands.
  static int TexturedQuads(const DrawList2D& list) {
    // A quad is two triangles, so six indices; a batch of three glyphs has 18 and counts as 3.
    int quads = 0;
    for (const DrawBatch2D& batch : list.batches)
      if (batch.texture != nullptr) quads += static_cast<int>(batch.indexCount / 6);
    return quads;
  }
  static int Bands(const DrawList2D& list) {
    int bands = 0;
    // This counts batches, not quads: two bands count as two only while they lie in separate
    // batches.
    for (const DrawBatch2D& batch : list.batches) bands += batch.texture == nullptr ? 1 : 0;
    return bands;
  }
};

TEST_F(NoticesTest, StandingNoticeStaysUntilHiddenAndAKeyShowsOneText) {
  notices().Show("store", "Progress can't be saved: the disk is full");
  notices().Show("other", "Second");
  RunFrames(600);  // ten seconds: a standing notice does not time out
  notices().Show("store", "Progress can't be saved: the save file is read-only");

  // The new text replaced the old one in place: "store" still comes before "Second", although it
  // was shown again later.
  EXPECT_EQ(Texts(NoticeKind::Standing),
            (std::vector<std::string>{"Progress can't be saved: the save file is read-only", "Second"}));
  // ASSERT stops the test here on null, since the next line dereferences the result.
  ASSERT_NE(notices().Find("store"), nullptr);
  EXPECT_EQ(*notices().Find("store"), "Progress can't be saved: the save file is read-only");
  EXPECT_TRUE(Texts(NoticeKind::Timed).empty());

  notices().Hide("store");
  // Hiding an unknown key must leave the other notices alone.
  notices().Hide("nothing shown under this key");
  EXPECT_EQ(notices().Find("store"), nullptr);
  EXPECT_EQ(Texts(NoticeKind::Standing), std::vector<std::string>{"Second"});
}

TEST_F(NoticesTest, TimedNoticeGoesAfterItsRealSecondsAlsoWhilePaused) {
  Time::SetTimeScale(0.0f);  // real time still passes
  notices().ShowFor("screenshot", "Screenshot saved", 1.0);
  RunFrames(54);  // 0.9 s
  EXPECT_EQ(Texts(NoticeKind::Timed), std::vector<std::string>{"Screenshot saved"});

  // Shown again: its time starts again.
  notices().ShowFor("screenshot", "Screenshot saved", 1.0);
  // Now 108 frames (1.8 s) since the first showing but only 0.9 s since the second, so the notice
  // is still there only if its time was restarted.
  RunFrames(54);
  EXPECT_NE(notices().Find("screenshot"), nullptr);
  // 61 frames since the second showing, about 1.02 s, just past its one second.
  RunFrames(7);
  EXPECT_EQ(notices().Find("screenshot"), nullptr);
  EXPECT_TRUE(Texts(NoticeKind::Timed).empty());
  // The time scale is set through a static call, not on this engine, so it is put back; a failed
  // EXPECT above does not return early and skip this.
  Time::SetTimeScale(1.0f);
}

TEST_F(NoticesTest, TimedNoticeWithATimeThatIsNoNumberStaysTheUsualTime) {
  // NaN compares false with every number, so a plain comparison with the elapsed time could not be
  // relied on to end the notice.
  notices().ShowFor("screenshot", "Screenshot saved", std::nan(""));
  EXPECT_TRUE(log().Contains("Notices: the time given for \"screenshot\" is not a number; shown for the usual time"));
  // Six frames (0.1 s) short of the default time; the twelve frames further down end six frames
  // past it.
  RunFrames(static_cast<int>(Notices::kDefaultSeconds * 60) - 6);
  EXPECT_NE(notices().Find("screenshot"), nullptr);
  RunFrames(12);
  EXPECT_EQ(notices().Find("screenshot"), nullptr);
}

TEST_F(NoticesTest, PaintDrawsOneBandALineFromTheTopOfTheArea) {
  const LayoutRect area{Vec2(20, 100), Vec2(520, 900)};
  DrawList2D none;
  // With no notice shown, not even an empty band may be drawn.
  notices().Paint(none, NoticeKind::Standing, area, 20);
  EXPECT_TRUE(none.vertices.empty());

  notices().Show("a", "One");
  notices().Show("b", "Two");
  notices().ShowFor("c", "Timed");
  DrawList2D list;
  notices().Paint(list, NoticeKind::Standing, area, 20);
  EXPECT_EQ(Bands(list), 2);
  // Three glyphs each; the five of "Timed" would make it 11.
  EXPECT_EQ(TexturedQuads(list), 6);  // "One" and "Two", not the timed notice
  const LayoutRect box = Bounds(list);
  EXPECT_NEAR(box.max.y, area.max.y, 0.5f);
  // Y grows upwards, so the bottom must lie above 900 - 80 = 820; two bands of 34 pixels end near
  // 832.
  EXPECT_GT(box.min.y, area.max.y - 4 * 20);  // two lines of about 1.7 text heights each
  EXPECT_NEAR(box.center().x, area.center().x, 0.5f);
}

TEST_F(NoticesTest, ALineTooWideForItsAreaShrinksToStayOnOneLineInside) {
  const LayoutRect area{Vec2(0, 0), Vec2(400, 200)};
  notices().Show("store", "The disk is full; progress is kept until there is space");
  DrawList2D list;
  notices().Paint(list, NoticeKind::Standing, area, 24);
  const LayoutRect box = Bounds(list);
  EXPECT_GE(box.min.x, area.min.x - 0.5f);
  // The limit is 200 - 43.2 = 156.8, which a second line at full size would cross.
  EXPECT_LE(box.max.x, area.max.x + 0.5f);
  // One line: the glyphs lie within one band's height of the top.
  EXPECT_GT(box.min.y, area.max.y - 24 * 1.8f);
}

TEST_F(NoticesTest, NoticeTextShowsTheStandingNoticesInItsRectUntilTheyGo) {
  // 800 x 200 reference units at the canvas centre: screen pixels (70, 430) to (470, 530).
  auto* text = CreateRect("Notice", Vec2(0, 0), Vec2(800, 200))->AddComponent<NoticeText>();
  text->color = Rgba(1, 1, 0, 1);
  EXPECT_TRUE(Paint().vertices.empty()) << "no notice, nothing drawn";

  notices().ShowFor("screenshot", "Screenshot saved");
  EXPECT_TRUE(Paint().vertices.empty()) << "timed notices are drawn by the program, not here";

  notices().Show("store", "Progress can't be saved: the disk is full");
  const DrawList2D list = Paint();
  EXPECT_EQ(Bands(list), 1);
  const LayoutRect box = Bounds(list);
  EXPECT_NEAR(box.max.y, 530, 0.5f);
  EXPECT_GE(box.min.x, 70 - 0.5f);
  EXPECT_LE(box.max.x, 470 + 0.5f);
  bool textInItsColour = false;
  // One matching vertex is enough, because the list also holds the band's vertices.
  for (const Vertex2D& v : list.vertices) textInItsColour |= v.color == text->color;
  EXPECT_TRUE(textInItsColour);

  notices().Hide("store");
  EXPECT_TRUE(Paint().vertices.empty());
}

}  // namespace
}  // namespace platform
