/// @file
/// Settings objects of the OpenGL view: small value objects that tell their one
/// listener when a value changes, the enumerations they use, and the base of the
/// notifying components.
///
/// Every property is read from its field and written through an accessor that
/// compares with the stored value, validates, stores and calls Changed() once.
/// Values that fail validation are dropped silently. Object-valued properties
/// never replace the owned object: writing one copies into it (CopySettings).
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

/// How fog thickens with distance (GL_LINEAR, GL_EXP, GL_EXP2).
enum TFogMode : std::uint8_t { fmLinear, fmExp, fmExp2 };
/// A hint's choice between speed and quality (GL_FASTEST, GL_NICEST, GL_DONT_CARE).
enum TQuality : std::uint8_t { quFastest, quNicest, quDontCare };
/// How polygons are drawn: as points, outlines or filled.
enum TPolygonMode : std::uint8_t { pmPoint, pmLine, pmFill };
/// Which faces are culled: none, the front or the back ones.
enum TCullFace : std::uint8_t { cfNone, cfFront, cfBack };
/// Flat or smooth (Gouraud) shading.
enum TShadeModel : std::uint8_t { smFlat, smSmooth };

PUBLISH_ENUM(TFogMode, "fmLinear", "fmExp", "fmExp2")
PUBLISH_ENUM(TQuality, "quFastest", "quNicest", "quDontCare")
PUBLISH_ENUM(TPolygonMode, "pmPoint", "pmLine", "pmFill")
PUBLISH_ENUM(TCullFace, "cfNone", "cfFront", "cfBack")
PUBLISH_ENUM(TShadeModel, "smFlat", "smSmooth")

/// Base of the settings objects: one listener, told with the object as sender.
class OGL_EXPORT TOGLProperty : public TPersistent {
  DECLARE_CLASS_INFO(TOGLProperty)

 public:
  TOGLProperty() = default;

  /// Set directly by the owner; setting it calls nothing, copies never take it.
  TNotifyEvent OnSettingsChange;

  /// Tells the listener, if any, that a value changed.
  void Changed() { OnSettingsChange(this); }
};

/// Three coordinates, X, Y and Z, each told to the listener when it changes.
class OGL_EXPORT TOGLVector : public TOGLProperty {
  DECLARE_CLASS_INFO(TOGLVector)

 public:
  ///@{
  /// The coordinates; writing one that differs tells the listener.
  float X() const { return x_; }
  float Y() const { return y_; }
  float Z() const { return z_; }
  virtual void PutX(float value);
  virtual void PutY(float value);
  virtual void PutZ(float value);
  ///@}

  void RegisterStoredValues(TFiler& filer) override;
  /// Accepts any vector, so a position takes a rotation's values and the reverse.
  void CopySettings(const TPersistent* source) override;

 private:
  float x_ = 0.0f;
  float y_ = 0.0f;
  float z_ = 0.0f;
};

/// The camera's eye position in scene units.
class OGL_EXPORT TOGLPosition : public TOGLVector {
  DECLARE_CLASS_INFO(TOGLPosition)
};

/// The camera's rotation angles in degrees about X, Y and Z.
class OGL_EXPORT TOGLRotation : public TOGLVector {
  DECLARE_CLASS_INFO(TOGLRotation)
};

/// One channel of a colour for OpenGL: the byte k at `shift` (0 red, 8 green,
/// 16 blue) becomes k/255. The high byte is ignored.
OGL_EXPORT float GLColorChannel(TColor color, int shift);

/// A colour setting, handed to OpenGL as red, green, blue and alpha.
class OGL_EXPORT TOGLColor : public TOGLProperty {
  DECLARE_CLASS_INFO(TOGLColor)

 public:
  ///@{
  /// The colour, system colours unresolved.
  TColor Color() const { return color_; }
  void SetColor(TColor value);
  ///@}

  /// Red, green, blue, alpha for OpenGL: each low byte k becomes k/255 and alpha
  /// is 1. The high byte is ignored, so system colours are not resolved.
  void ToGLColor(float out[4]) const;

  void CopySettings(const TPersistent* source) override;

 private:
  TColor color_ = clBlack;
};

/// The axis cross that the view draws.
class OGL_EXPORT TOGLCoordinates : public TOGLProperty {
  DECLARE_CLASS_INFO(TOGLCoordinates)

 public:
  ///@{
  /// Whether the view draws the axis cross.
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  ///@}
  ///@{
  /// The length of each axis in scene units.
  float Length() const { return length_; }
  void SetLength(float value);
  ///@}
  ///@{
  /// The colour of the X, Y and Z axis.
  TColor ColorX() const { return color_x_; }
  void SetColorX(TColor value);
  TColor ColorY() const { return color_y_; }
  void SetColorY(TColor value);
  TColor ColorZ() const { return color_z_; }
  void SetColorZ(TColor value);
  ///@}

  void RegisterStoredValues(TFiler& filer) override;
  void CopySettings(const TPersistent* source) override;

 private:
  bool visible_ = false;
  float length_ = 1.0f;
  TColor color_x_ = 0x0000FF;
  TColor color_y_ = 0x008000;
  TColor color_z_ = 0xFF0000;
};

/// The fog the view applies: on or off, its mode, density, depths, colour and quality hint.
class OGL_EXPORT TOGLFog : public TOGLProperty {
  DECLARE_CLASS_INFO(TOGLFog)

 public:
  TOGLFog();

  ///@{
  /// Whether the view draws with fog.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  ///@}
  ///@{
  /// How the fog thickens with distance (GL_FOG_MODE).
  TFogMode Mode() const { return mode_; }
  void SetMode(TFogMode value);
  ///@}
  ///@{
  /// The density of the exponential modes (GL_FOG_DENSITY).
  float Density() const { return density_; }
  void SetDensity(float value);
  ///@}
  ///@{
  /// Where linear fog starts and ends (GL_FOG_START, GL_FOG_END).
  float StartDepth() const { return start_depth_; }
  void SetStartDepth(float value);
  float EndDepth() const { return end_depth_; }
  void SetEndDepth(float value);
  ///@}
  /// The fog's own colour object (no listener of its own); never replaced.
  TOGLColor* Color() const { return color_.get(); }
  /// Copies a colour into the fog's colour object and notifies, whatever `source` is.
  void SetColor(const TPersistent* source);
  ///@{
  /// The fog hint (GL_FOG_HINT).
  TQuality Quality() const { return quality_; }
  void SetQuality(TQuality value);
  ///@}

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

/// Base of the notifying components: one listener, told with the component as sender.
class OGL_EXPORT TOGLComponent : public TComponent {
  DECLARE_CLASS_INFO(TOGLComponent)

 public:
  /// Makes a component owned by `owner`, with no listener.
  explicit TOGLComponent(TComponent* owner) : TComponent(owner) {}
  /// Free-notification partners are told while the hook still exists, so a
  /// listener can unhook itself.
  ~TOGLComponent() override { BeginDestruction(); }

  /// Set directly by the listener; setting it calls nothing, copies never take it.
  TNotifyEvent OnSettingsChange;

  /// Tells the listener, if any, that a value changed.
  void Changed() { OnSettingsChange(this); }
};
