/*
 * Gives the tests an owner with settings objects, a camera reference and an event, and a root with
 * methods that the event can name. The two tables tie published names to accessors and handlers,
 * so a camera reference in a description arrives through SetCamera. That setter and the Loaded
 * overrides record what happened and in which order, for the tests to compare.
 */
#include "tests/storedform/TestClasses.h"

#include "platform/model/Published.h"

DEFINE_CLASS_INFO(TSettingsHolder, TComponent,
                  TProperties{
                      published::Object<&TSettingsHolder::ColorAmbient,
                                        &TSettingsHolder::SetColorAmbient>("ColorAmbient"),
                      published::Object<&TSettingsHolder::Coordinates, &TSettingsHolder::SetCoordinates>("Coordinates"),
                      published::Component<&TSettingsHolder::Camera, &TSettingsHolder::SetCamera>("Camera"),
                      published::Object<&TSettingsHolder::Fog, &TSettingsHolder::SetFog>("Fog"),
                      published::Event<&TSettingsHolder::OnPaint, &TSettingsHolder::SetOnPaint>("OnPaint"),
                  })

DEFINE_CLASS_INFO(TTestRoot, TComponent, TProperties{},
                  TMethods{
                      published::Method<&TTestRoot::HolderPaint>("HolderPaint"),
                      published::Method<&TTestRoot::WrongShape>("WrongShape"),
                  })

TSettingsHolder::TSettingsHolder(TComponent* owner)
    : TComponent(owner),
      ambient_(std::make_unique<TOGLColor>()),
      coordinates_(std::make_unique<TOGLCoordinates>()),
      fog_(std::make_unique<TOGLFog>()) {
  ambient_->SetColor(3355443);
}

// Runs while the settings objects and the camera pointer still exist, as members are destroyed
// only after this body.
TSettingsHolder::~TSettingsHolder() { BeginDestruction(); }

void TSettingsHolder::SetCamera(TOGLCamera* camera) {
  // The old camera is let go before the pointer changes, or the holder would stay registered with
  // it; null just clears the reference.
  if (camera_) camera_->RemoveFreeNotification(this);
  camera_ = camera;
  if (camera_) camera_->FreeNotification(this);
  CameraSetWhileLoading = IsLoading();
  Log.push_back("camera");
}

void TSettingsHolder::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == TOperation::Remove && component == camera_) camera_ = nullptr;
}

void TSettingsHolder::Loaded() {
  TComponent::Loaded();
  Log.push_back("loaded");
}

void TTestRoot::Loaded() {
  TComponent::Loaded();
  for (int i = 0; i < ComponentCount(); ++i) {
    if (!Components(i)->IsLoading()) LoadedBeforeRoot.push_back(Components(i)->Name());
  }
}
