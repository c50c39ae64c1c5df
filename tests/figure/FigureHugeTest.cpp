// The largest picture the issue of sizes is about, 16384 x 16384 (1 GiB),
// drawn in tiles of the driver's largest framebuffer. Cheap to draw; its cost
// is the memory and the read-back, so it runs as a test of its own.
#include "components/figure/TiledRender.h"
#include "tests/figure/FigureFixture.h"

using TFigureHuge = TFigureTest;

TEST_F(TFigureHuge, A16384By16384PictureHasEveryTileInPlace) {
  const QSize full(16384, 16384);
  const int tile = LargestTile();
  ASSERT_GT(tile, 0);
  int last_done = 0;
  TTiledRenderOptions options;
  options.Progress = [&](int done, int) { last_done = done; };
  const TTiledPicture picture = RenderTiled(
      full, tile, [&](const QRect& part) { DrawPlacementPattern(full, part); }, options);
  ASSERT_EQ(picture.Problem, "");
  ASSERT_EQ(picture.Image.size(), full);
  const int per_side = (full.width() + tile - 1) / tile;
  EXPECT_EQ(last_done, per_side * per_side);
  // Every row at and beside a tile's edge, a row of each band of the
  // pattern, and the picture's first and last.
  long long wrong = 0;
  for (int y = 0; y < full.height(); ++y) {
    const bool at_edge = y % tile == 0 || y % tile == tile - 1;
    if (at_edge || y % 1000 <= 1 || y % 997 == 0 || y == full.height() - 1) wrong += MisplacedInRow(picture.Image, y);
  }
  EXPECT_EQ(wrong, 0);
}
