// The widget's face of the view's context life: the virtuals a subclass
// overrides and the signals, as Qt's own GL widgets have them; and the
// widget's end.
//
// A slot or an override may delete the widget. The program's code is called
// through Guarded, which tells whether the widget is still there; the view's
// own frame code is still under way then, so the view, its window and this
// private part live on, silent, until control is back in the event loop.
#include <QTimer>
#include <QWidget>

#include "components/widget/OGLViewWidgetPrivate.h"

void OGLViewWidgetPrivate::BindSceneLife() {
  view->SetOnPaint(TNotifyEvent::Bind<&OGLViewWidgetPrivate::Paint>(this));
  view->SetOnContextCreated(TNotifyEvent::Bind<&OGLViewWidgetPrivate::ContextCreated>(this));
  view->SetOnResizeScene(TResizeSceneEvent::Bind<&OGLViewWidgetPrivate::ResizeScene>(this));
  view->SetOnContextAboutToBeDestroyed(TNotifyEvent::Bind<&OGLViewWidgetPrivate::ContextAboutToBeDestroyed>(this));
  view->SetOnFrameSwapped(TNotifyEvent::Bind<&OGLViewWidgetPrivate::FrameSwapped>(this));
}

void OGLViewWidgetPrivate::Paint(TObject* /*sender*/) {
  ++in_frame;
  if (Guarded([&] { widget.drawScene(); }) && Guarded([&] { emit widget.paintScene(); })) DrawFrameRate();
  --in_frame;
}

void OGLViewWidgetPrivate::ContextCreated(TObject* /*sender*/) {
  ++in_frame;
  if (Guarded([&] { widget.initializeScene(); })) Guarded([&] { emit widget.contextCreated(); });
  --in_frame;
}

void OGLViewWidgetPrivate::ResizeScene(TObject* /*sender*/, int w, int h) {
  ++in_frame;
  Guarded([&] { widget.resizeScene(w, h); });
  --in_frame;
}

void OGLViewWidgetPrivate::ContextAboutToBeDestroyed(TObject* /*sender*/) {
  ++in_frame;
  Guarded([&] { emit widget.contextAboutToBeDestroyed(); });
  --in_frame;
}

void OGLViewWidgetPrivate::FrameSwapped(TObject* /*sender*/) {
  CountFrame();
  if (!Guarded([&] { emit widget.frameSwapped(); })) return;
  AdvancePath();
}

void OGLViewWidgetPrivate::Orphan() {
  ++announcer.quiet;
  view->SetOnPaint(nullptr);
  view->SetOnViewChange(nullptr);
  view->SetOnContextCreated(nullptr);
  view->SetOnResizeScene(nullptr);
  view->SetOnContextAboutToBeDestroyed(nullptr);
  view->SetOnFrameSwapped(nullptr);
  view->SetAnimating(false);
  navigation.OnTargetChange = nullptr;
  input.Watch(nullptr, nullptr);
  // The window would go with the widget's children, under the frame's feet.
  if (view->HandleAllocated()) {
    QWidget* window = view->Handle();
    window->hide();
    window->setParent(nullptr);
  }
}

void OGLViewWidgetPrivate::Finish(std::unique_ptr<OGLViewWidgetPrivate> d) {
  if (d->in_events == 0) return;
  d->Orphan();
  QTimer::singleShot(0, [rest = d.release()] {
    rest->view->DestroyHandle();
    delete rest;
  });
}

// The view takes its window down while this widget, its parent, is whole,
// and while it can still tell of its context's end; inside one of the view's
// events that comes after the view's code has returned.
OGLViewWidget::~OGLViewWidget() {
  if (d_->in_events == 0) d_->view->DestroyHandle();
  OGLViewWidgetPrivate::Finish(std::move(d_));
}
