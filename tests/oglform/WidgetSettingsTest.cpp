// What the widget saves, the tool reads: a settings file written by
// OGLViewWidget::saveSettings (a view whose root is no control) with values
// that notify the view passes check, dump, convert and render, and what
// convert writes loads back into a widget with the same values.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "components/OGLViewWidget.h"
#include "tests/oglform/RunOglform.h"

namespace {

// A widget never shown, as a program saves its settings before it quits.
void SetValues(OGLViewWidget& widget) {
  widget.setFogEnabled(true);
  widget.setFogDensity(0.25f);
  widget.setCoordinatesVisible(true);
  widget.setCoordinatesLength(2.5f);
  widget.setBackgroundColor(QColor(0, 0, 128));
  widget.setCameraZ(7.0f);
}

struct TValues {
  float density, length, camera_z;
  QColor background;
  bool operator==(const TValues&) const = default;
};
TValues ValuesOf(const OGLViewWidget& w) {
  return {w.fogDensity(), w.coordinatesLength(), w.cameraZ(), w.backgroundColor()};
}

TEST(OglformReadsWidgetSettings, EveryCommandTakesWhatSaveSettingsWrote) {
  QTemporaryDir dir;
  OGLViewWidget saved;
  SetValues(saved);
  for (const char* name : {"settings.dfm", "settings.bin"}) {
    SCOPED_TRACE(name);
    const QString file = dir.filePath(name);
    ASSERT_TRUE(saved.saveSettings(file)) << saved.errorString().toStdString();

    const TRun check = Oglform({"check", file});
    EXPECT_EQ(check.status, 0) << check.err.toStdString();
    EXPECT_EQ(check.err, "");

    const TRun dump = Oglform({"dump", file});
    EXPECT_EQ(dump.status, 0) << dump.err.toStdString();
    EXPECT_TRUE(dump.out.contains("    Fog.Density = 0.25\n")) << dump.out.toStdString();
    EXPECT_TRUE(dump.out.contains("    Coordinates.Length = 2.5\n")) << dump.out.toStdString();

    // Into the other encoding and back into a widget: the same values.
    const QString converted = dir.filePath(QString(name).endsWith(".bin") ? "converted.dfm" : "converted.bin");
    const TRun convert = Oglform({"convert", file, converted});
    ASSERT_EQ(convert.status, 0) << convert.err.toStdString();
    OGLViewWidget loaded;
    ASSERT_TRUE(loaded.loadSettings(converted)) << loaded.errorString().toStdString();
    EXPECT_EQ(ValuesOf(loaded), ValuesOf(saved));

    // The view draws its background; the scene is the program's.
    const QString png = dir.filePath("settings.png");
    QFile::remove(png);
    const TRun render = Oglform({"render", file, png});
    ASSERT_EQ(render.status, 0) << render.err.toStdString();
    const QImage picture(png);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixel(1, 1) | 0xff000000, qRgb(0, 0, 128));
  }
}

// A read error of render says where, like check's.
TEST(OglformReadsWidgetSettings, RenderNamesThePlaceOfAReadError) {
  QTemporaryDir dir;
  const QString file = dir.filePath("bad.dfm");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(
      "object Settings: TOGLWidgetSettings\n  object View: TOGLView\n    Fog.Density = -1.0\n    Foo = 1\n  end\nend\n");
  f.close();
  const TRun render = Oglform({"render", file, dir.filePath("x.png")});
  EXPECT_EQ(render.status, 1);
  EXPECT_TRUE(render.err.startsWith(file + ":4:5: ")) << render.err.toStdString();
  EXPECT_EQ(render.err.count('\n'), 1) << render.err.toStdString();
}

}  // namespace
