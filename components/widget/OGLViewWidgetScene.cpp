// The widget's face of the view's context life: the virtuals a subclass
// overrides and the signals, as Qt's own GL widgets have them.
#include "components/OGLView.h"
#include "components/OGLViewWidget.h"

void OGLViewWidget::bindSceneLife() {
  TOGLView& v = *view();
  v.SetOnContextCreated(TNotifyEvent::Bind<&OGLViewWidget::viewContextCreated>(this));
  v.SetOnResizeScene(TResizeSceneEvent::Bind<&OGLViewWidget::viewResizeScene>(this));
  v.SetOnContextAboutToBeDestroyed(TNotifyEvent::Bind<&OGLViewWidget::viewContextAboutToBeDestroyed>(this));
  v.SetOnFrameSwapped(TNotifyEvent::Bind<&OGLViewWidget::viewFrameSwapped>(this));
}

void OGLViewWidget::viewContextCreated(TObject* /*sender*/) {
  initializeScene();
  emit contextCreated();
}

void OGLViewWidget::viewResizeScene(TObject* /*sender*/, int w, int h) { resizeScene(w, h); }

void OGLViewWidget::viewContextAboutToBeDestroyed(TObject* /*sender*/) { emit contextAboutToBeDestroyed(); }

void OGLViewWidget::viewFrameSwapped(TObject* /*sender*/) { emit frameSwapped(); }
