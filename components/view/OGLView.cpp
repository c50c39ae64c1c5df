// The view's published properties, construction, setters and camera link.
//
// The window and context life is in OGLViewWindow.cpp, the events of the
// context's life in OGLViewScene.cpp, the frame in OGLViewFrame.cpp, the
// capture in OGLViewCapture.cpp.
#include "components/OGLView.h"

#include "components/OGLNavigation.h"
#include "components/view/OGLViewPrivate.h"

// For ColorAmbient, Coordinates and Fog the setter copies contents into an object the view owns,
// while Camera stores a reference to a component that lives elsewhere. Colours keep red in the
// lowest byte, so the default 0x00A5FF is red 255, green 165, blue 0.
DEFINE_CLASS_INFO(TOGLView, TCustomControl,
                  TProperties{
                      published::Object<&TOGLView::ColorAmbient, &TOGLView::SetColorAmbient>("ColorAmbient"),
                      published::Bool<&TOGLView::Antialiasing, &TOGLView::SetAntialiasing>("Antialiasing")
                          .Default(false),
                      published::Color<&TOGLView::BackgroundColor, &TOGLView::SetBackgroundColor>("BackgroundColor"),
                      published::Object<&TOGLView::Coordinates, &TOGLView::SetCoordinates>("Coordinates"),
                      published::Component<&TOGLView::Camera, &TOGLView::SetCamera>("Camera"),
                      published::Enum<&TOGLView::CullFace, &TOGLView::SetCullFace>("CullFace").Default(cfNone),
                      published::Bool<&TOGLView::Dithering, &TOGLView::SetDithering>("Dithering").Default(true),
                      published::Object<&TOGLView::Fog, &TOGLView::SetFog>("Fog"),
                      published::Bool<&TOGLView::Lighting, &TOGLView::SetLighting>("Lighting"),
                      published::Enum<&TOGLView::PerspectiveCorrection,
                                      &TOGLView::SetPerspectiveCorrection>("PerspectiveCorrection")
                          .Default(quDontCare),
                      published::Enum<&TOGLView::PolygonMode, &TOGLView::SetPolygonMode>("PolygonMode").Default(pmFill),
                      published::Enum<&TOGLView::ShadeModel, &TOGLView::SetShadeModel>("ShadeModel").Default(smSmooth),
                      published::Event<&TOGLView::OnPaint, &TOGLView::SetOnPaint>("OnPaint"),
                      // The control properties the view shows again, unchanged.
                      published::Enum<&TControl::Align, &TControl::SetAlign>("Align").Default(alNone),
                      published::Color<&TControl::Color, &TControl::SetColor>("Color").Default(clWindow),
                      published::Bool<&TControl::TabStop, &TControl::SetTabStop>("TabStop").Default(false),
                      published::Integer<&TControl::TabOrder, &TControl::SetTabOrder>("TabOrder").Default(-1),
                      published::Bool<&TControl::Visible, &TControl::SetVisible>("Visible").Default(true),
                      published::Event<&TControl::OnClick, &TControl::SetOnClick>("OnClick"),
                      published::Event<&TControl::OnEnter, &TControl::SetOnEnter>("OnEnter"),
                      published::Event<&TControl::OnExit, &TControl::SetOnExit>("OnExit"),
                      published::Event<&TControl::OnMouseDown, &TControl::SetOnMouseDown>("OnMouseDown"),
                      published::Event<&TControl::OnMouseMove, &TControl::SetOnMouseMove>("OnMouseMove"),
                      published::Event<&TControl::OnMouseUp, &TControl::SetOnMouseUp>("OnMouseUp"),
                      // Later additions, each after those before it: the stored order
                      // of older descriptions stays as it was.
                      published::Event<&TOGLView::OnContextCreated, &TOGLView::SetOnContextCreated>("OnContextCreated"),
                      published::Event<&TOGLView::OnResizeScene, &TOGLView::SetOnResizeScene>("OnResizeScene"),
                      published::Event<&TOGLView::OnContextAboutToBeDestroyed,
                                       &TOGLView::SetOnContextAboutToBeDestroyed>("OnContextAboutToBeDestroyed"),
                      published::Event<&TControl::OnDblClick, &TControl::SetOnDblClick>("OnDblClick"),
                      published::Event<&TControl::OnMouseWheel, &TControl::SetOnMouseWheel>("OnMouseWheel"),
                      published::Event<&TControl::OnKeyDown, &TControl::SetOnKeyDown>("OnKeyDown"),
                      published::Event<&TControl::OnKeyUp, &TControl::SetOnKeyUp>("OnKeyUp"),
                      published::Color<&TOGLView::SelectionColor, &TOGLView::SetSelectionColor>("SelectionColor")
                          .Default(0x00A5FF),
                      published::Color<&TOGLView::HoverColor, &TOGLView::SetHoverColor>("HoverColor").Default(0xFFB464),
                      published::Bool<&TOGLView::AxesGizmo, &TOGLView::SetAxesGizmo>("AxesGizmo").Default(false),
                  })

TOGLView::TOGLView(TComponent* owner) : TCustomControl(owner), d_(std::make_unique<TOGLViewPrivate>(*this)) {
  // Keeps the position the base class gave and sets only the size.
  SetBounds(Left(), Top(), 400, 250);
  // The starting colour is set before the hook is attached, so construction triggers no repaint or
  // announcement through it. 0x333333 is 0.2 in each channel.
  color_ambient_ = std::make_unique<TOGLColor>();
  color_ambient_->SetColor(0x333333);
  // The same hook serves all three settings objects and the camera; the sender's address tells
  // them apart later, in PartOf. It comes from d_, which the initializer list has already created.
  color_ambient_->OnSettingsChange = d_->OwnHook();
  coordinates_ = std::make_unique<TOGLCoordinates>();
  coordinates_->OnSettingsChange = d_->OwnHook();
  fog_ = std::make_unique<TOGLFog>();
  fog_->OnSettingsChange = d_->OwnHook();
}

// The pacer is released through TPacerDeleter, whose body stands beside TFramePacer, so this file
// does not need the pacer's full type.
TOGLViewPrivate::~TOGLViewPrivate() = default;

// The order matters: the camera may outlive the view, so the hook comes off it while camera_ is
// still valid, and the window goes last while the object is still a TOGLView. d_ stays alive
// throughout, since members are destroyed after this body.
TOGLView::~TOGLView() {
  BeginDestruction();
  d_->navigation = nullptr;  // told of the destruction through its free notification
  d_->LeaveCamera();
  color_ambient_.reset();
  coordinates_.reset();
  fog_.reset();
  // Here, not in the base destructor, so that WMDestroy below still runs.
  DestroyHandle();
}

// --- Properties

void TOGLViewPrivate::SettingChanged(const char* name) {
  // InvalidateView asks for the window handle, so without a context the repaint is skipped; the
  // first frame will read the stored value anyway. The announcement goes out in both cases.
  if (q.HasContext()) q.InvalidateView();
  Announce(TViewPart::Setting, name);
}

// These three setters only copy into the owned object. The repaint comes back through that
// object's hook, so a source of the wrong type changes nothing and asks for no frame.
void TOGLView::SetColorAmbient(const TPersistent* value) { color_ambient_->CopySettings(value); }
void TOGLView::SetCoordinates(const TPersistent* value) { coordinates_->CopySettings(value); }
void TOGLView::SetFog(const TPersistent* value) { fog_->CopySettings(value); }

// In this and the following scalar setters, nothing is repainted or announced unless StoreSetting
// reports a change. The string is the property's published name and has to follow it if it is
// renamed.
void TOGLView::SetAntialiasing(bool value) {
  if (StoreSetting(antialiasing_, value)) d_->SettingChanged("Antialiasing");
}
void TOGLView::SetBackgroundColor(TColor value) {
  if (StoreSetting(background_color_, value)) d_->SettingChanged("BackgroundColor");
}
void TOGLView::SetCullFace(TCullFace value) {
  if (StoreSetting(cull_face_, value)) d_->SettingChanged("CullFace");
}
void TOGLView::SetDithering(bool value) {
  if (StoreSetting(dithering_, value)) d_->SettingChanged("Dithering");
}
void TOGLView::SetLighting(bool value) {
  if (StoreSetting(lighting_, value)) d_->SettingChanged("Lighting");
}
void TOGLView::SetPerspectiveCorrection(TQuality value) {
  if (StoreSetting(perspective_correction_, value)) d_->SettingChanged("PerspectiveCorrection");
}
void TOGLView::SetPolygonMode(TPolygonMode value) {
  if (StoreSetting(polygon_mode_, value)) d_->SettingChanged("PolygonMode");
}
void TOGLView::SetShadeModel(TShadeModel value) {
  if (StoreSetting(shade_model_, value)) d_->SettingChanged("ShadeModel");
}

// Giving the same camera again skips the leaving step but still sets the hook, so a view can take
// it back after another view hooked that camera.
void TOGLView::SetCamera(TOGLCamera* value) {
  // Must come before the assignment, because LeaveCamera works on the old camera_ and then clears
  // it.
  if (value != camera_) d_->LeaveCamera();
  camera_ = value;
  if (camera_) {
    camera_->OnSettingsChange = d_->OwnHook();
    // Without this the view would not hear of the camera's destruction and camera_ would dangle.
    camera_->FreeNotification(this);
  }
  // Passing the view itself makes PartOf answer Camera, also when the new camera is null.
  ViewChanged(this);
}

// Takes the view's hook off the camera, unless another view has hooked it since.
void TOGLViewPrivate::LeaveCamera() {
  if (!q.camera_) return;
  // A camera holds one hook. If view A and then view B take the same camera, the hook is B's; when
  // A leaves, the comparison fails and B keeps receiving changes.
  if (q.camera_->OnSettingsChange == OwnHook()) q.camera_->OnSettingsChange = nullptr;
  q.RemoveFreeNotification(q.camera_);
  // Clearing the pointer makes a second call return at once, which matters because the destructor,
  // SetCamera and Notification all come here.
  q.camera_ = nullptr;
}

// Runs when a component the view asked about is being removed; only the current camera matters
// here. The null test keeps a null component from matching a view without a camera.
void TOGLView::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation != TOperation::Remove || component != camera_ || camera_ == nullptr) return;
  d_->LeaveCamera();
  // A view being destroyed neither repaints nor announces; dropping the camera is enough.
  if (IsDestroying()) return;
  // Never make a window from here: this runs inside the camera's destruction.
  if (HandleAllocated()) Invalidate();
  // Announced even without a window, since listeners may show the camera although nothing is drawn
  // yet.
  d_->Announce(TViewPart::Camera);
}

// --- Input

void TOGLView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // In the input methods navigation acts first and the control's own handling follows, so the
  // latter sees a camera that navigation has already moved. The pointer is null when no navigation
  // is attached.
  if (d_->navigation) d_->navigation->MouseDown(button, shift, x, y);
  TCustomControl::MouseDown(button, shift, x, y);
}

void TOGLView::MouseMove(TShiftState shift, int x, int y) {
  if (d_->navigation) d_->navigation->MouseMove(shift, x, y);
  TCustomControl::MouseMove(shift, x, y);
}

void TOGLView::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (d_->navigation) d_->navigation->MouseUp(button, shift, x, y);
  TCustomControl::MouseUp(button, shift, x, y);
}

void TOGLView::MouseWheel(TShiftState shift, int angle, int pixel, int x, int y) {
  // Navigation receives the wheel angles but not the pointer position, which goes only to the base
  // class.
  if (d_->navigation) d_->navigation->MouseWheel(shift, angle, pixel);
  TCustomControl::MouseWheel(shift, angle, pixel, x, y);
}

void TOGLView::KeyDown(TKey key, TShiftState shift) {
  if (d_->navigation) d_->navigation->KeyDown(key, shift);
  TCustomControl::KeyDown(key, shift);
}

void TOGLView::DoExit() {
  // A drag does not outlive the focus: its release may never come.
  if (d_->navigation) d_->navigation->CancelDrag();
  TCustomControl::DoExit();
}

// Navigation takes no part in these four events; they pass straight to the base class.
void TOGLView::Click() { TCustomControl::Click(); }
void TOGLView::DblClick() { TCustomControl::DblClick(); }
void TOGLView::KeyUp(TKey key, TShiftState shift) { TCustomControl::KeyUp(key, shift); }
void TOGLView::DoEnter() { TCustomControl::DoEnter(); }

// Null when none is attached. The view does not own the object: its destructor only drops the
// pointer.
TOGLNavigation* TOGLView::Navigation() const { return d_->navigation; }

// --- Repaint requests

void TOGLView::ViewChanged(TObject* sender) {
  // Unlike SettingChanged this has no context check, so a change in the camera, fog, axes or
  // ambient colour can bring the window into being.
  InvalidateView();
  d_->Announce(d_->PartOf(sender));
}

// Compares addresses only. An edit to the fog's colour made through TOGLFog::SetColor arrives with
// the fog as sender and counts as Fog, because the inner colour has no listener.
TViewPart TOGLViewPrivate::PartOf(const TObject* sender) const {
  if (sender == q.color_ambient_.get()) return TViewPart::ColorAmbient;
  if (sender == q.coordinates_.get()) return TViewPart::Coordinates;
  if (sender == q.fog_.get()) return TViewPart::Fog;
  // The view itself when it takes another camera.
  if (sender == q.camera_ || sender == &q) return TViewPart::Camera;
  return TViewPart::Other;
}

void TOGLView::InvalidateView() {
  // Records that something other than the highlight wanted this repaint; a request made while
  // highlight_invalidation is set leaves the flag as it was.
  if (!d_->highlight_invalidation) d_->other_asked = true;
  // Called for its effect, not its result: the window has to exist before it can be invalidated.
  // Code that must not create one checks HandleAllocated() and calls Invalidate() directly, as
  // Notification does.
  Handle();
  Invalidate();
}
