// Small component classes that hold the settings objects the way a view and
// a form do, for tests that need an owner's constructor values and a root
// with published methods.
#pragma once

#include <string>
#include <vector>

#include "components/OGLCam.h"
#include "components/OGLClass.h"
#include "platform/model/Component.h"

// Holds settings objects whose owner sets colours other than the declared default.
class TSettingsHolder : public TComponent {
  DECLARE_CLASS_INFO(TSettingsHolder)

 public:
  explicit TSettingsHolder(TComponent* owner);
  ~TSettingsHolder() override;

  TOGLColor* ColorAmbient() const { return ambient_.get(); }
  void SetColorAmbient(const TPersistent* source) { ambient_->CopySettings(source); }
  TOGLCoordinates* Coordinates() const { return coordinates_.get(); }
  void SetCoordinates(const TPersistent* source) { coordinates_->CopySettings(source); }
  TOGLFog* Fog() const { return fog_.get(); }
  void SetFog(const TPersistent* source) { fog_->CopySettings(source); }
  TOGLCamera* Camera() const { return camera_; }
  void SetCamera(TOGLCamera* camera);
  TNotifyEvent OnPaint() const { return on_paint_; }
  void SetOnPaint(TNotifyEvent e) { on_paint_ = e; }

  void Notification(TComponent* component, TOperation operation) override;
  void Loaded() override;

  // What the holder saw, in order: "camera" when its camera was set, "loaded".
  std::vector<std::string> Log;
  bool CameraSetWhileLoading = false;

 private:
  std::unique_ptr<TOGLColor> ambient_;
  std::unique_ptr<TOGLCoordinates> coordinates_;
  std::unique_ptr<TOGLFog> fog_;
  TOGLCamera* camera_ = nullptr;
  TNotifyEvent on_paint_;
};

// A root with published handlers, as a form is.
class TTestRoot : public TComponent {
  DECLARE_CLASS_INFO(TTestRoot)

 public:
  explicit TTestRoot(TComponent* owner) : TComponent(owner) {}
  void HolderPaint(TObject*) { ++paints; }
  void WrongShape() {}
  void Loaded() override;

  int paints = 0;
  // Names of the owned components already loaded when the root's Loaded ran.
  std::vector<std::string> LoadedBeforeRoot;
};
