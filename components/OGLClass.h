// Settings objects of the OpenGL view: small value objects that tell their one
// listener when a value changes, the enumerations they use, and the base of the
// notifying components.
//
// Every property is read from its field and written through an accessor that
// compares with the stored value, validates, stores and calls Changed() once.
// Values that fail validation are dropped silently. Object-valued properties
// never replace the owned object: writing one copies into it (CopySettings).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/model/Color.h"
#include "platform/model/Component.h"
#include "platform/model/Event.h"
#include "platform/model/Export.h"
#include "platform/model/Persistent.h"
#include "platform/model/Published.h"
#include "platform/model/Setting.h"

enum TFogMode : std::uint8_t { fmLinear, fmExp, fmExp2 };
enum TQuality : std::uint8_t { quFastest, quNicest, quDontCare };
enum TPolygonMode : std::uint8_t { pmPoint, pmLine, pmFill };
enum TCullFace : std::uint8_t { cfNone, cfFront, cfBack };
enum TShadeModel : std::uint8_t { smFlat, smSmooth };

PUBLISH_ENUM(TFogMode, "fmLinear", "fmExp", "fmExp2")
PUBLISH_ENUM(TQuality, "quFastest", "quNicest", "quDontCare")
PUBLISH_ENUM(TPolygonMode, "pmPoint", "pmLine", "pmFill")
PUBLISH_ENUM(TCullFace, "cfNone", "cfFront", "cfBack")
PUBLISH_ENUM(TShadeModel, "smFlat", "smSmooth")

// Base of the settings objects: one listener, told with the object as sender.
class OGL_EXPORT TOGLProperty : public TPersistent {
  DECLARE_CLASS_INFO(TOGLProperty)

 public:
  TOGLProperty() = default;

  // Set directly by the owner; setting it calls nothing, copies never take it.
  TNotifyEvent OnSettingsChange;

  void Changed() { OnSettingsChange(this); }
};

class OGL_EXPORT TOGLVector : public TOGLProperty {
  DECLARE_CLASS_INFO(TOGLVector)

 public:
  float X() const { return x_; }
  float Y() const { return y_; }
  float Z() const { return z_; }
  virtual void PutX(float value);
  virtual void PutY(float value);
  virtual void PutZ(float value);

  void RegisterStoredValues(TFiler& filer) override;
  // Accepts any vector, so a position takes a rotation's values and the reverse.
  void CopySettings(const TPersistent* source) override;

 private:
  float x_ = 0.0f;
  float y_ = 0.0f;
  float z_ = 0.0f;
};

// The camera's eye position in scene units.
class OGL_EXPORT TOGLPosition : public TOGLVector {
  DECLARE_CLASS_INFO(TOGLPosition)
};

// The camera's rotation angles in degrees about X, Y and Z.
class OGL_EXPORT TOGLRotation : public TOGLVector {
  DECLARE_CLASS_INFO(TOGLRotation)
};

// One channel of a colour for OpenGL: the byte k at `shift` (0 red, 8 green,
// 16 blue) becomes k/255. The high byte is ignored.
OGL_EXPORT float GLColorChannel(TColor color, int shift);

class OGL_EXPORT TOGLColor : public TOGLProperty {
  DECLARE_CLASS_INFO(TOGLColor)

 public:
  TColor Color() const { return color_; }
  void SetColor(TColor value);

  // Red, green, blue, alpha for OpenGL: each low byte k becomes k/255 and alpha
  // is 1. The high byte is ignored, so system colours are not resolved.
  void ToGLColor(float out[4]) const;

  void CopySettings(const TPersistent* source) override;

 private:
  TColor color_ = clBlack;
};

// The axis cross that the view draws.
class OGL_EXPORT TOGLCoordinates : public TOGLProperty {
  DECLARE_CLASS_INFO(TOGLCoordinates)

 public:
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  float Length() const { return length_; }
  void SetLength(float value);
  TColor ColorX() const { return color_x_; }
  void SetColorX(TColor value);
  TColor ColorY() const { return color_y_; }
  void SetColorY(TColor value);
  TColor ColorZ() const { return color_z_; }
  void SetColorZ(TColor value);

  void RegisterStoredValues(TFiler& filer) override;
  void CopySettings(const TPersistent* source) override;

 private:
  bool visible_ = false;
  float length_ = 1.0f;
  TColor color_x_ = 0x0000FF;
  TColor color_y_ = 0x008000;
  TColor color_z_ = 0xFF0000;
};

class OGL_EXPORT TOGLFog : public TOGLProperty {
  DECLARE_CLASS_INFO(TOGLFog)

 public:
  TOGLFog();

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  TFogMode Mode() const { return mode_; }
  void SetMode(TFogMode value);
  float Density() const { return density_; }
  void SetDensity(float value);
  float StartDepth() const { return start_depth_; }
  void SetStartDepth(float value);
  float EndDepth() const { return end_depth_; }
  void SetEndDepth(float value);
  // The fog's own colour object (no listener of its own); never replaced.
  TOGLColor* Color() const { return color_.get(); }
  // Copies a colour into the fog's colour object and notifies, whatever `source` is.
  void SetColor(const TPersistent* source);
  TQuality Quality() const { return quality_; }
  void SetQuality(TQuality value);

  void RegisterStoredValues(TFiler& filer) override;
  void CopySettings(const TPersistent* source) override;

 private:
  bool enabled_ = false;
  TFogMode mode_ = fmExp;
  float density_ = 1.0f;
  float start_depth_ = 0.0f;
  float end_depth_ = 1.0f;
  std::unique_ptr<TOGLColor> color_;
  TQuality quality_ = quDontCare;
};

// Base of the notifying components: one listener, told with the component as sender.
class OGL_EXPORT TOGLComponent : public TComponent {
  DECLARE_CLASS_INFO(TOGLComponent)

 public:
  explicit TOGLComponent(TComponent* owner) : TComponent(owner) {}
  // Free-notification partners are told while the hook still exists, so a
  // listener can unhook itself.
  ~TOGLComponent() override { BeginDestruction(); }

  // Set directly by the listener; setting it calls nothing, copies never take it.
  TNotifyEvent OnSettingsChange;

  void Changed() { OnSettingsChange(this); }
};
