// The view's context-life events bound by a description to a form's
// handlers, as OnPaint is: each runs with the view's context current, the
// size in device pixels, and the end before a recreated window's new start.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/model/Published.h"
#include "platform/storedform/StoredForm.h"
#include "tests/view/ViewFixture.h"

namespace {

// A form-like root with published handlers.
class TSceneForm : public TWinControl {
  // The class info made here and filled in by DEFINE_CLASS_INFO below gives the form its published
  // method names, which the description's event lines refer to.
  DECLARE_CLASS_INFO(TSceneForm)

 public:
  using TWinControl::TWinControl;
  void SceneCreated(TObject* sender) { Log(sender, "created"); }
  // The size goes into the entry itself, so one comparison of the log checks both the order of
  // events and their arguments: 160 by 120 gives "resized 160x120".
  void SceneResized(TObject* sender, int w, int h) {
    Log(sender, "resized " + std::to_string(w) + "x" + std::to_string(h));
  }
  void SceneGoing(TObject* sender) { Log(sender, "going"); }
  void ScenePaint(TObject* sender) {
    // Paints in a row leave one entry, so the expected logs fix where painting comes among the
    // events and not how many frames were drawn.
    if (log.empty() || log.back() != "paint") Log(sender, "paint");
  }
  std::vector<std::string> log;

 private:
  // The view's own context, whatever made it (Qt, or EGL with no display).
  void Log(TObject* sender, std::string what) {
    // A sender that is not a view gives null here and gets the same suffix as a view whose context
    // is not current. Either way the entry no longer equals the plain text a test expects.
    const auto* view = dynamic_cast<TOGLView*>(sender);
    log.push_back(view && view->IsCurrent() ? what : what + " without a context");
  }
};

}  // namespace

// The strings must match the right-hand sides in the description: "OnPaint = ScenePaint" is looked
// up by that name.
DEFINE_CLASS_INFO(TSceneForm, TWinControl, TProperties{},
                  TMethods{
                      published::Method<&TSceneForm::SceneCreated>("SceneCreated"),
                      published::Method<&TSceneForm::SceneResized>("SceneResized"),
                      published::Method<&TSceneForm::SceneGoing>("SceneGoing"),
                      published::Method<&TSceneForm::ScenePaint>("ScenePaint"),
                  })

namespace {

TEST(ViewSceneEvents, ADescriptionBindsThemAndEachRunsInTheContext) {
  QWidget top;
  top.resize(320, 240);
  top.show();
  TSceneForm form(nullptr);
  form.SetParentWidget(&top);
  form.SetBounds(0, 0, 320, 240);
  ReadComponent(
      "object Form: TSceneForm\n"
      "  object Camera: TOGLCamera\n"
      "  end\n"
      "  object View: TOGLView\n"
      "    Width = 160\n"
      "    Height = 120\n"
      "    OnPaint = ScenePaint\n"
      "    OnContextCreated = SceneCreated\n"
      "    OnResizeScene = SceneResized\n"
      "    OnContextAboutToBeDestroyed = SceneGoing\n"
      "  end\n"
      "end\n",
      form);
  auto* view = dynamic_cast<TOGLView*>(form.FindComponent("View"));
  ASSERT_TRUE(view);
  view->SetParent(&form);
  view->SetCamera(dynamic_cast<TOGLCamera*>(form.FindComponent("Camera")));
  // The capture needs a frame, so by the time it returns the context exists and the log can be
  // compared without running an event loop.
  ASSERT_FALSE(view->CaptureFrame().isNull());
  // The description's size is in logical pixels and the event's in device pixels: at a ratio of
  // 1.5, 160x120 is reported as 240x180.
  const qreal ratio = view->OwnSurface()->devicePixelRatio();
  const std::string size = "resized " + std::to_string(std::lround(160 * ratio)) + "x" +
                           std::to_string(std::lround(120 * ratio));
  EXPECT_EQ(form.log, (std::vector<std::string>{"created", size, "paint"}));

  form.log.clear();
  // The size has not changed, yet "resized" is expected again, because a new context has been told
  // no size. "going" must come first and without the suffix, so the old context is still current
  // when its end is announced.
  view->RecreateWnd();
  ASSERT_FALSE(view->CaptureFrame().isNull());
  EXPECT_EQ(form.log, (std::vector<std::string>{"going", "created", size, "paint"}));
  KeepGLDriverLoaded();
}

}  // namespace

namespace {

// Added after the published order of the view was laid down, they are written
// after all of it, before the handlers added later still.
TEST(ViewSceneEvents, AreWrittenAfterTheControlsProperties) {
  TSceneForm form(nullptr);
  form.SetName("Form");
  auto* view = new TOGLView(&form);
  view->SetName("View");
  view->SetParent(&form);
  view->SetOnPaint(TNotifyEvent::Bind<&TSceneForm::ScenePaint>(&form));
  view->SetOnContextCreated(TNotifyEvent::Bind<&TSceneForm::SceneCreated>(&form));
  view->SetOnResizeScene(TResizeSceneEvent::Bind<&TSceneForm::SceneResized>(&form));
  view->SetOnContextAboutToBeDestroyed(TNotifyEvent::Bind<&TSceneForm::SceneGoing>(&form));
  // Set after the context events but expected before them in the text: the written order follows
  // the published order, not the order of these calls.
  view->SetTabStop(true);
  view->SetOnClick(TNotifyEvent::Bind<&TSceneForm::ScenePaint>(&form));
  view->SetOnDblClick(TNotifyEvent::Bind<&TSceneForm::ScenePaint>(&form));
  const std::string text = WriteComponent(form);
  std::vector<std::string> written;
  // Starting at the view's own line skips the form's properties. If the view was not written, the
  // loop never runs and the empty list fails the comparison.
  for (std::size_t at = text.find("object View"); at != std::string::npos && at < text.size();) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    // For "    OnPaint = ScenePaint", eq is 11 and the first non-space is 4, so the 7 characters
    // "OnPaint" are kept. Lines with no " = ", such as "end", are passed over.
    if (const std::size_t eq = line.find(" = "); eq != std::string::npos) {
      written.push_back(line.substr(line.find_first_not_of(' '), eq - line.find_first_not_of(' ')));
    }
    // A last line without a newline leaves end at npos, which then ends the loop; adding 1 to it
    // would wrap to 0 and start over.
    at = end == std::string::npos ? end : end + 1;
  }
  const std::vector<std::string> events{"OnPaint", "TabStop", "OnClick", "OnContextCreated", "OnResizeScene",
                                        "OnContextAboutToBeDestroyed", "OnDblClick"};
  // Dropping other properties, such as the size, leaves only the relative order to compare; a name
  // missing or written twice still fails.
  std::erase_if(written, [&](const std::string& name) { return std::ranges::find(events, name) == events.end(); });
  EXPECT_EQ(written, events) << text;
}

}  // namespace
