/*
 * Implements the objects that hold a view's settings: vectors, a colour, the coordinate axes and
 * the fog. A scalar setter stores through StoreSetting and calls Changed() only when that reports
 * true, which is how an owner's listener learns of an edit. Assigning a whole object goes through
 * CopySettings, which writes the fields directly and calls Changed() once at the end.
 * RegisterStoredValues hands the float fields to the filer under the names the property tables
 * use.
 */
#include "components/OGLClass.h"

#include "platform/model/Single.h"

DEFINE_CLASS_INFO(TOGLProperty, TPersistent)

DEFINE_CLASS_INFO(TOGLVector, TOGLProperty,
                  TProperties{
                      published::Float<&TOGLVector::X, &TOGLVector::PutX>("X"),
                      published::Float<&TOGLVector::Y, &TOGLVector::PutY>("Y"),
                      published::Float<&TOGLVector::Z, &TOGLVector::PutZ>("Z"),
                  })
DEFINE_CLASS_INFO(TOGLPosition, TOGLVector)
DEFINE_CLASS_INFO(TOGLRotation, TOGLVector)

DEFINE_CLASS_INFO(TOGLColor, TOGLProperty,
                  TProperties{
                      published::Color<&TOGLColor::Color, &TOGLColor::SetColor>("Color").Default(clBlack),
                  })

DEFINE_CLASS_INFO(TOGLCoordinates, TOGLProperty,
                  TProperties{
                      published::Bool<&TOGLCoordinates::Visible, &TOGLCoordinates::SetVisible>("Visible"),
                      published::Float<&TOGLCoordinates::Length, &TOGLCoordinates::SetLength>("Length"),
                      published::Color<&TOGLCoordinates::ColorX, &TOGLCoordinates::SetColorX>("ColorX"),
                      published::Color<&TOGLCoordinates::ColorY, &TOGLCoordinates::SetColorY>("ColorY"),
                      published::Color<&TOGLCoordinates::ColorZ, &TOGLCoordinates::SetColorZ>("ColorZ"),
                  })

DEFINE_CLASS_INFO(TOGLFog, TOGLProperty,
                  TProperties{
                      published::Bool<&TOGLFog::Enabled, &TOGLFog::SetEnabled>("Enabled").Default(false),
                      published::Enum<&TOGLFog::Mode, &TOGLFog::SetMode>("Mode").Default(fmExp),
                      published::Float<&TOGLFog::Density, &TOGLFog::SetDensity>("Density"),
                      published::Float<&TOGLFog::StartDepth, &TOGLFog::SetStartDepth>("StartDepth"),
                      published::Float<&TOGLFog::EndDepth, &TOGLFog::SetEndDepth>("EndDepth"),
                      published::Object<&TOGLFog::Color, &TOGLFog::SetColor>("Color"),
                      published::Enum<&TOGLFog::Quality, &TOGLFog::SetQuality>("Quality").Default(quDontCare),
                  })

DEFINE_CLASS_INFO(TOGLComponent, TComponent)

float GLColorChannel(TColor color, int shift) {
  // The unsigned cast keeps a sign bit from being shifted in, and the mask leaves one byte:
  // 0x333333 shifted by 8 gives 0x33, so 51 / 255 = 0.2.
  const auto k = (static_cast<std::uint32_t>(color) >> shift) & 0xFFu;
  // k / 255 in double rounds to the nearest single for every byte; 255 gives exactly 1.
  return static_cast<float>(k / 255.0);
}

// --- TOGLVector

void TOGLVector::PutX(float value) {
  if (StoreSetting(x_, value)) Changed();
}

void TOGLVector::PutY(float value) {
  if (StoreSetting(y_, value)) Changed();
}

void TOGLVector::PutZ(float value) {
  if (StoreSetting(z_, value)) Changed();
}

// These strings are the same names as in the property table above, so a renamed coordinate has to
// change in both places.
void TOGLVector::RegisterStoredValues(TFiler& filer) {
  RegisterStoredSingle(filer, "X", x_);
  RegisterStoredSingle(filer, "Y", y_);
  RegisterStoredSingle(filer, "Z", z_);
}

// The cast accepts any TOGLVector, so a rotation can be copied into a position. A null source or
// another type leaves the vector as it was and notifies nobody.
void TOGLVector::CopySettings(const TPersistent* source) {
  const auto* vector = dynamic_cast<const TOGLVector*>(source);
  if (vector == nullptr) return;
  // Going through PutX, PutY and PutZ instead could notify up to three times, with the listener
  // seeing a half-copied vector in between.
  x_ = vector->x_;
  y_ = vector->y_;
  z_ = vector->z_;
  Changed();
}

// --- TOGLColor

void TOGLColor::SetColor(TColor value) {
  if (StoreSetting(color_, value)) Changed();
}

// The lowest byte goes first: 0x00A5FF gives 1.0, about 0.647 and 0.0, and the fourth value is a
// constant 1, so the result is opaque. The caller provides room for four floats.
void TOGLColor::ToGLColor(float out[4]) const {
  out[0] = GLColorChannel(color_, 0);
  out[1] = GLColorChannel(color_, 8);
  out[2] = GLColorChannel(color_, 16);
  out[3] = 1.0f;
}

void TOGLColor::CopySettings(const TPersistent* source) {
  const auto* color = dynamic_cast<const TOGLColor*>(source);
  if (color == nullptr) return;
  color_ = color->color_;
  Changed();
}

// --- TOGLCoordinates

void TOGLCoordinates::SetVisible(bool value) {
  if (StoreSetting(visible_, value)) Changed();
}

void TOGLCoordinates::SetLength(float value) {
  if (StoreSetting(length_, value)) Changed();
}

void TOGLCoordinates::SetColorX(TColor value) {
  if (StoreSetting(color_x_, value)) Changed();
}

void TOGLCoordinates::SetColorY(TColor value) {
  if (StoreSetting(color_y_, value)) Changed();
}

void TOGLCoordinates::SetColorZ(TColor value) {
  if (StoreSetting(color_z_, value)) Changed();
}

// Length is the only float here; the visibility flag and the three colours reach storage through
// the property table alone.
void TOGLCoordinates::RegisterStoredValues(TFiler& filer) { RegisterStoredSingle(filer, "Length", length_); }

void TOGLCoordinates::CopySettings(const TPersistent* source) {
  const auto* coordinates = dynamic_cast<const TOGLCoordinates*>(source);
  if (coordinates == nullptr) return;
  visible_ = coordinates->visible_;
  length_ = coordinates->length_;
  color_x_ = coordinates->color_x_;
  color_y_ = coordinates->color_y_;
  color_z_ = coordinates->color_z_;
  Changed();
}

// --- TOGLFog

TOGLFog::TOGLFog() : color_(std::make_unique<TOGLColor>()) { color_->SetColor(clWhite); }

void TOGLFog::SetEnabled(bool value) {
  if (StoreSetting(enabled_, value)) Changed();
}

void TOGLFog::SetMode(TFogMode value) {
  if (StoreSetting(mode_, value)) Changed();
}

void TOGLFog::SetDensity(float value) {
  if (StoreSetting(density_, value)) Changed();
}

void TOGLFog::SetStartDepth(float value) {
  if (StoreSetting(start_depth_, value)) Changed();
}

void TOGLFog::SetEndDepth(float value) {
  if (StoreSetting(end_depth_, value)) Changed();
}

// Copies the value into the fog's own colour object and keeps no pointer to the source. Changed()
// follows even when the source was null or no colour and nothing was copied.
void TOGLFog::SetColor(const TPersistent* source) {
  if (color_) color_->CopySettings(source);
  // The colour object has no listener of its own, so the fog tells its own.
  Changed();
}

void TOGLFog::SetQuality(TQuality value) {
  if (StoreSetting(quality_, value)) Changed();
}

void TOGLFog::RegisterStoredValues(TFiler& filer) {
  RegisterStoredSingle(filer, "Density", density_);
  RegisterStoredSingle(filer, "StartDepth", start_depth_);
  RegisterStoredSingle(filer, "EndDepth", end_depth_);
}

void TOGLFog::CopySettings(const TPersistent* source) {
  const auto* fog = dynamic_cast<const TOGLFog*>(source);
  if (fog == nullptr) return;
  enabled_ = fog->enabled_;
  mode_ = fog->mode_;
  density_ = fog->density_;
  start_depth_ = fog->start_depth_;
  end_depth_ = fog->end_depth_;
  // Copies the colour's contents, not the pointer, so the two fogs never share a colour object. A
  // null colour in the source leaves this one unchanged.
  if (color_) color_->CopySettings(fog->color_.get());
  // The hint is a setting like the others; a copy that left it behind would lose it.
  quality_ = fog->quality_;
  // Runs even if every value was already equal, so assigning an identical fog still notifies the
  // listener.
  Changed();
}
