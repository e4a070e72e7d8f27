// The parts of the show on their own: the lists' order and the start tones on their way to step 0.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gated_loader.h"
#include "show_fakes.h"
#include "shell/show_lists.h"
#include "shell/slideshow.h"
#include "shell/start_tones.h"

namespace glimm {
namespace {

// The entry a show prepares ahead (NextInTurn) is the entry its next choice takes, through the
// reshuffles at the end of each pass, for a further monitor's start as well; plain random order
// knows nothing ahead.
TEST(ShowLists, TheEntryKnownAheadIsTheOneChosen) {
  struct Case {
    const char* name;
    int32_t order, fUseRandTbl;
    int monitor, monitors;
    bool knownAhead;
    int32_t firstPosition;  // -1: any
  };
  const Case cases[] = {
      {"in turn", 0, 0, 0, 1, true, 0},
      {"in turn, second of two monitors", 0, 0, 1, 2, true, 3},
      {"shuffled table", 1, 1, 0, 1, true, -1},
      {"plain random", 1, 0, 0, 1, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::FakeFiles files;
    std::vector<String> lines;
    for (int i = 0; i < 6; ++i) {
      lines.push_back(u"C:\\p\\" + IntToString(i) + u".jpg");
      files.AddFile(lines.back());
    }
    files.SetLines(u"C:\\work\\ImgSlst1.lst", lines);
    SaverSettings settings;
    settings.WorkFolder = u"C:\\work";
    settings.order = c.order;
    settings.fUseRandTbl = c.fUseRandTbl;
    ShowLists lists;
    lists.Build(settings, files.Files(), u"");
    ASSERT_EQ(lists.SlideCount(), 6);
    Random random(5);
    lists.Shuffle(random);
    lists.StartAt(c.monitor, c.monitors);
    for (int i = 0; i < 15; ++i) {
      const std::optional<QueueEntry> known = lists.NextInTurn();
      const QueueEntry chosen = lists.ChooseNext(random);
      if (i == 0 && c.firstPosition >= 0) {
        EXPECT_EQ(chosen.position, c.firstPosition);
      }
      ASSERT_EQ(known.has_value(), c.knownAhead) << "choice " << i;
      if (known) {
        EXPECT_TRUE(known->SameAs(chosen))
            << "choice " << i << ": " << known->position << " ahead, " << chosen.position << " chosen";
      }
    }
  }
}

// Effects that keep the start tone handed to them and forecast a given tone.
class ToneEffects : public test::FakeEffects {
 public:
  int forecast = -1;
  std::vector<std::shared_ptr<const Bitmap>> handed;
  void SetPreparedTone(std::shared_ptr<const Bitmap> toned) override { handed.push_back(std::move(toned)); }
  int ForecastStartTone(Random&) override { return forecast; }
};

struct ToneRig {
  std::shared_ptr<test::Gate> gate = std::make_shared<test::Gate>();
  std::map<String, Size> sizes{{u"C:\\p\\a.jpg", Size{8, 6}}};
  std::unique_ptr<WorkerPreparation> worker;
  ToneEffects effects;
  std::unique_ptr<StartTones> tones;
  QueueEntry entry;
  std::shared_ptr<PreparedPicture> picture = std::make_shared<PreparedPicture>();

  ToneRig() {
    gate->Open();
    worker = std::make_unique<WorkerPreparation>(test::Factory(gate, sizes));
    tones = std::make_unique<StartTones>(*worker, effects, [](PreparedPicture&) {});
    entry.position = 0;
    entry.path = u"C:\\p\\a.jpg";
    picture->loaded = true;
    picture->picture.Create(8, 6, PixelFormat::Bits24);
  }
  std::shared_ptr<const Bitmap> Picture() const {
    return std::shared_ptr<const Bitmap>(picture, &picture->picture);
  }
  // The tone asked for, once the worker made it.
  void Finish() {
    worker->WaitIdle();
    ASSERT_TRUE(tones->Take());
  }
};

TEST(StartTones, TheCopyMadeWithThePictureGoesToStepZeroWhenItsToneCame) {
  ToneRig rig;
  PreparedPicture prepared;
  prepared.toneCode = 2;
  auto made = std::make_shared<Bitmap>();
  made->Create(8, 6, PixelFormat::Bits8);
  prepared.toned = made;
  rig.tones->KeepMadeWith(prepared);
  rig.tones->UseOrRequest(2, rig.entry, rig.Picture(), 32);
  EXPECT_FALSE(rig.tones->Waiting());
  ASSERT_EQ(rig.effects.handed.size(), 1u);
  EXPECT_EQ(rig.effects.handed[0], made);
}

TEST(StartTones, AnotherToneIsMadeOnTheWorkerAndStepZeroWaitsForIt) {
  ToneRig rig;
  PreparedPicture prepared;
  prepared.toneCode = 2;
  prepared.toned = std::make_shared<Bitmap>();
  rig.tones->KeepMadeWith(prepared);
  rig.tones->UseOrRequest(3, rig.entry, rig.Picture(), 32);
  EXPECT_TRUE(rig.tones->Waiting());
  EXPECT_TRUE(rig.effects.handed.empty());
  rig.Finish();
  EXPECT_FALSE(rig.tones->Waiting());
  ASSERT_EQ(rig.effects.handed.size(), 1u);
  ASSERT_TRUE(rig.effects.handed[0]);
  EXPECT_EQ(rig.effects.handed[0]->Width(), 8);
}

// The tone forecast for the next picture is used when the draw gives that tone for that picture;
// otherwise it is let go and the drawn one is made.
TEST(StartTones, AForecastToneIsUsedOnlyForItsPictureAndTone) {
  struct Case {
    const char* name;
    int drawn;
    bool samePicture;
    bool waits;  // step 0 waits for a copy made after the draw
  };
  const Case cases[] = {
      {"forecast came", 1, true, false},
      {"another tone drawn", 4, true, true},
      {"another picture", 1, false, true},
      {"no tone drawn", -1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToneRig rig;
    rig.effects.forecast = 1;
    rig.tones->Forecast(rig.entry, rig.picture, Random(3), 32);
    EXPECT_TRUE(rig.tones->HasForecastFor(rig.entry));
    rig.worker->WaitIdle();
    QueueEntry shown = rig.entry;
    if (!c.samePicture) shown.position = 1;
    rig.tones->UseOrRequest(c.drawn, shown, rig.Picture(), 32);
    EXPECT_FALSE(rig.tones->HasForecastFor(rig.entry));
    EXPECT_EQ(rig.tones->Waiting(), c.waits);
    if (c.waits) rig.Finish();
    EXPECT_EQ(rig.effects.handed.size(), c.drawn < 0 ? 0u : 1u);
  }
}

}  // namespace
}  // namespace glimm
