// The table of the widget's properties; each entry's reader, writer and
// signal are the widget's own members, bound at compile time.
#include "components/widget/OGLViewWidgetProperties.h"

#include <QLatin1String>
#include <algorithm>
#include <array>
#include <type_traits>

#include "components/OGLViewWidget.h"

namespace {

// The type a getter yields on a const widget, stripped of reference and const, so that a QVariant
// can hold it by value: a getter returning `const QColor&` gives QColor. A getter that is not
// const does not compile here. WriteValue and AnnounceValue both convert through this type, so
// what is written and what is compared are of the same type as what is read.
template <auto Read>
using TValueOf = std::remove_cvref_t<std::invoke_result_t<decltype(Read), const OGLViewWidget&>>;

// The getter is a template argument, not a run-time one, so each getter gets a plain function of
// its own with the signature of TWidgetProperty::read. Its address is a constant, which lets the
// whole table be constexpr.
template <auto Read>
QVariant ReadValue(const OGLViewWidget& widget) {
  // The parentheses are needed: a call binds tighter than `.*`, so `widget.*Read()` would try to
  // call the member pointer itself.
  return QVariant::fromValue((widget.*Read)());
}

// Converts to the getter's type, not the setter's parameter type, so a setter may take a value or
// a const reference. QVariant::value gives a default-constructed value when it cannot convert, so
// the setter can receive 0, false or an invalid colour and has to cope with it, as
// setSelectionColor does by ignoring an invalid QColor.
template <auto Read, auto Write>
void WriteValue(OGLViewWidget& widget, const QVariant& value) {
  (widget.*Write)(value.value<TValueOf<Read>>());
}

// `shown` is the caller's memory of the last announced value and belongs to this one property.
// With `shown` empty the first call emits whatever the value is; with 3 in it, a value of 3
// returns false and a value of 5 is stored, emitted and answered with true.
template <auto Read, auto Signal>
bool AnnounceValue(OGLViewWidget& widget, QVariant& shown) {
  // A copy, so the signal carries the value that was compared even if one of its slots sets the
  // property again.
  const TValueOf<Read> value = (widget.*Read)();
  // The isValid test comes first because an empty QVariant converts to a default value: a property
  // that is false would then compare equal to it, and its first announcement would be lost.
  if (shown.isValid() && shown.value<TValueOf<Read>>() == value) return false;
  // Stored before the emit: a slot that leads back here for the same property finds the value
  // already shown and does not emit it twice.
  shown = QVariant::fromValue(value);
  // A slot may delete the widget, so neither `widget` nor `shown` is touched after this.
  emit(widget.*Signal)(value);
  return true;
}

// A read-only property: no writer.
template <auto Read, auto Signal>
constexpr TWidgetProperty ReadOnlyEntry(const char* name, const char* published) {
  // The null is the writer, so code that walks the table has to test `write` before calling it. As
  // the part is Setting, a change is matched by `published`, which must be the name the change is
  // announced under.
  return {name,  TViewPart::Setting, published, TStoredIn::None,
          false, &ReadValue<Read>,   nullptr,   &AnnounceValue<Read, Signal>};
}

// The three members must belong to one property. The compiler checks only that their types fit:
// cameraX's getter with cameraY's setter, both of one type, would build and write the wrong value.
// `part` and `stored_in` are independent: SelectionMode and SelectionColor are both of part
// Setting, yet only the colour is kept in files.
template <auto Read, auto Write, auto Signal>
constexpr TWidgetProperty Entry(const char* name, TViewPart part, const char* published, TStoredIn stored_in,
                                bool shown_in_design = false) {
  // The initialisers are positional and follow the field order of TWidgetProperty, so a new or
  // moved field there has to be matched here and in both read-only helpers. Taking the three
  // addresses also instantiates the functions, so a setter or signal that cannot take the getter's
  // value stops the build at this point.
  return {name,
          part,
          published,
          stored_in,
          shown_in_design,
          &ReadValue<Read>,
          &WriteValue<Read, Write>,
          &AnnounceValue<Read, Signal>};
}

// A property only the widget writes (the history's state): no writer, not in files.
template <auto Read, auto Signal>
constexpr TWidgetProperty ReadOnly(const char* name, const char* published) {
  // The same field values as ReadOnlyEntry gives, so a change to what read-only means has to be
  // made in both.
  return {name, TViewPart::Setting, published, TStoredIn::None, false, &ReadValue<Read>, nullptr,
          &AnnounceValue<Read, Signal>};
}

using W = OGLViewWidget;
using P = TViewPart;
using S = TStoredIn;

// Several entries may share one `published` name: seven have "Fog", five "Coordinates" and ten
// "Camera". A change of such a part concerns its whole group, and the comparison in AnnounceValue
// picks out the properties that really changed. For a Setting the name must match the one given to
// the announcer, as "SelectionMode" does in setSelectionMode. The array's size is deduced, so a
// new property needs only its entry.
constexpr std::array kProperties = {
    Entry<&W::colorAmbient, &W::setColorAmbient, &W::colorAmbientChanged>("colorAmbient", P::ColorAmbient,
                                                                          "ColorAmbient", S::View),
    Entry<&W::antialiasing, &W::setAntialiasing, &W::antialiasingChanged>("antialiasing", P::Setting, "Antialiasing",
                                                                          S::View),
    Entry<&W::backgroundColor, &W::setBackgroundColor, &W::backgroundColorChanged>("backgroundColor", P::Setting,
                                                                                   "BackgroundColor", S::View, true),
    Entry<&W::coordinatesVisible, &W::setCoordinatesVisible, &W::coordinatesVisibleChanged>("coordinatesVisible",
                                                                                            P::Coordinates,
                                                                                            "Coordinates", S::View),
    Entry<&W::coordinatesLength, &W::setCoordinatesLength, &W::coordinatesLengthChanged>("coordinatesLength",
                                                                                         P::Coordinates, "Coordinates",
                                                                                         S::View),
    Entry<&W::coordinatesColorX, &W::setCoordinatesColorX, &W::coordinatesColorXChanged>("coordinatesColorX",
                                                                                         P::Coordinates, "Coordinates",
                                                                                         S::View),
    Entry<&W::coordinatesColorY, &W::setCoordinatesColorY, &W::coordinatesColorYChanged>("coordinatesColorY",
                                                                                         P::Coordinates, "Coordinates",
                                                                                         S::View),
    Entry<&W::coordinatesColorZ, &W::setCoordinatesColorZ, &W::coordinatesColorZChanged>("coordinatesColorZ",
                                                                                         P::Coordinates, "Coordinates",
                                                                                         S::View),
    Entry<&W::cullFace, &W::setCullFace, &W::cullFaceChanged>("cullFace", P::Setting, "CullFace", S::View),
    Entry<&W::dithering, &W::setDithering, &W::ditheringChanged>("dithering", P::Setting, "Dithering", S::View),
    Entry<&W::fogEnabled, &W::setFogEnabled, &W::fogEnabledChanged>("fogEnabled", P::Fog, "Fog", S::View),
    Entry<&W::fogMode, &W::setFogMode, &W::fogModeChanged>("fogMode", P::Fog, "Fog", S::View),
    Entry<&W::fogDensity, &W::setFogDensity, &W::fogDensityChanged>("fogDensity", P::Fog, "Fog", S::View),
    Entry<&W::fogStartDepth, &W::setFogStartDepth, &W::fogStartDepthChanged>("fogStartDepth", P::Fog, "Fog", S::View),
    Entry<&W::fogEndDepth, &W::setFogEndDepth, &W::fogEndDepthChanged>("fogEndDepth", P::Fog, "Fog", S::View),
    Entry<&W::fogColor, &W::setFogColor, &W::fogColorChanged>("fogColor", P::Fog, "Fog", S::View),
    Entry<&W::fogQuality, &W::setFogQuality, &W::fogQualityChanged>("fogQuality", P::Fog, "Fog", S::View),
    Entry<&W::lighting, &W::setLighting, &W::lightingChanged>("lighting", P::Setting, "Lighting", S::View),
    Entry<&W::perspectiveCorrection, &W::setPerspectiveCorrection,
          &W::perspectiveCorrectionChanged>("perspectiveCorrection", P::Setting, "PerspectiveCorrection", S::View),
    Entry<&W::polygonMode, &W::setPolygonMode, &W::polygonModeChanged>("polygonMode", P::Setting, "PolygonMode",
                                                                       S::View),
    Entry<&W::shadeModel, &W::setShadeModel, &W::shadeModelChanged>("shadeModel", P::Setting, "ShadeModel", S::View),
    Entry<&W::cameraX, &W::setCameraX, &W::cameraXChanged>("cameraX", P::Camera, "Camera", S::Camera),
    Entry<&W::cameraY, &W::setCameraY, &W::cameraYChanged>("cameraY", P::Camera, "Camera", S::Camera),
    Entry<&W::cameraZ, &W::setCameraZ, &W::cameraZChanged>("cameraZ", P::Camera, "Camera", S::Camera),
    Entry<&W::cameraRotationX, &W::setCameraRotationX, &W::cameraRotationXChanged>("cameraRotationX", P::Camera,
                                                                                   "Camera", S::Camera),
    Entry<&W::cameraRotationY, &W::setCameraRotationY, &W::cameraRotationYChanged>("cameraRotationY", P::Camera,
                                                                                   "Camera", S::Camera),
    Entry<&W::cameraRotationZ, &W::setCameraRotationZ, &W::cameraRotationZChanged>("cameraRotationZ", P::Camera,
                                                                                   "Camera", S::Camera),
    Entry<&W::viewNear, &W::setViewNear, &W::viewNearChanged>("viewNear", P::Camera, "Camera", S::Camera),
    Entry<&W::viewFar, &W::setViewFar, &W::viewFarChanged>("viewFar", P::Camera, "Camera", S::Camera),
    Entry<&W::viewAngle, &W::setViewAngle, &W::viewAngleChanged>("viewAngle", P::Camera, "Camera", S::Camera),
    // The navigation is the widget's input, not the scene's: not in files.
    Entry<&W::navigation, &W::setNavigation, &W::navigationChanged>("navigation", P::Setting, "Navigation", S::None),
    Entry<&W::navigationTarget, &W::setNavigationTarget, &W::navigationTargetChanged>("navigationTarget", P::Setting,
                                                                                      "NavigationTarget", S::None),
    // The surface and the pacing are the widget's own.
    Entry<&W::samples, &W::setSamples, &W::samplesChanged>("samples", P::Setting, "Samples", S::None),
    Entry<&W::swapInterval, &W::setSwapInterval, &W::swapIntervalChanged>("swapInterval", P::Setting, "SwapInterval",
                                                                          S::None),
    Entry<&W::animating, &W::setAnimating, &W::animatingChanged>("animating", P::Setting, "Animating", S::None),
    // The selection gestures are the widget's input; their colours are the view's.
    Entry<&W::selectionMode, &W::setSelectionMode, &W::selectionModeChanged>("selectionMode", P::Setting,
                                                                             "SelectionMode", S::None),
    Entry<&W::hoverPicking, &W::setHoverPicking, &W::hoverPickingChanged>("hoverPicking", P::Setting, "HoverPicking",
                                                                          S::None),
    Entry<&W::rubberBandSelection, &W::setRubberBandSelection, &W::rubberBandSelectionChanged>("rubberBandSelection",
                                                                                               P::Setting,
                                                                                               "RubberBandSelection",
                                                                                               S::None),
    Entry<&W::faceSelection, &W::setFaceSelection, &W::faceSelectionChanged>("faceSelection", P::Setting,
                                                                             "FaceSelection", S::None),
    Entry<&W::selectionColor, &W::setSelectionColor, &W::selectionColorChanged>("selectionColor", P::Setting,
                                                                                "SelectionColor", S::View),
    Entry<&W::hoverColor, &W::setHoverColor, &W::hoverColorChanged>("hoverColor", P::Setting, "HoverColor", S::View),
    // The camera moves: the navigation's, except the projection, which the camera keeps.
    Entry<&W::sceneCenter, &W::setSceneCenter, &W::sceneCenterChanged>("sceneCenter", P::Setting, "SceneCenter",
                                                                       S::None),
    Entry<&W::sceneRadius, &W::setSceneRadius, &W::sceneRadiusChanged>("sceneRadius", P::Setting, "SceneRadius",
                                                                       S::None),
    Entry<&W::fitMargin, &W::setFitMargin, &W::fitMarginChanged>("fitMargin", P::Setting, "FitMargin", S::None),
    Entry<&W::zoomToCursor, &W::setZoomToCursor, &W::zoomToCursorChanged>("zoomToCursor", P::Setting,
                                                                          "ZoomToCursor", S::None),
    Entry<&W::projection, &W::setProjection, &W::projectionChanged>("projection", P::Camera, "Camera", S::Camera),
    Entry<&W::transitionDuration, &W::setTransitionDuration, &W::transitionDurationChanged>(
        "transitionDuration", P::Setting, "TransitionDuration", S::None),
    ReadOnly<&W::canUndoView, &W::canUndoViewChanged>("canUndoView", "CanUndoView"),
    ReadOnly<&W::canRedoView, &W::canRedoViewChanged>("canRedoView", "CanRedoView"),
    // The playback's state, not the scene's (the keyframes are in files).
    ReadOnlyEntry<&W::pathPlaying, &W::pathPlayingChanged>("pathPlaying", "PathPlaying"),
    Entry<&W::axesGizmo, &W::setAxesGizmo, &W::axesGizmoChanged>("axesGizmo", P::Setting, "AxesGizmo", S::View),
    Entry<&W::showFrameRate, &W::setShowFrameRate, &W::showFrameRateChanged>("showFrameRate", P::Setting,
                                                                             "ShowFrameRate", S::None),
};

}  // namespace

// The array has static storage and its names are literals, so the span and the pointers in it stay
// valid for the whole run and may be kept by the caller.
std::span<const TWidgetProperty> WidgetProperties() { return kProperties; }

// Compares whole names, not prefixes: "fog" matches "Fog", but "FogMode" does not.
bool SameName(std::string_view a, std::string_view b) {
  // The lengths are passed explicitly because a string_view need not end in a null: `head` may be
  // the "Fog" cut out of a longer dotted name, and reading on to a terminator would take in the
  // rest.
  return QLatin1String(a.data(), qsizetype(a.size()))
             .compare(QLatin1String(b.data(), qsizetype(b.size())), Qt::CaseInsensitive) == 0;
}

// `head` is compared with the published name, not the Qt property's. "fog" is found through
// fogEnabled, while "fogMode" is not, since that property is published under "Fog". "Camera" gives
// false because its entries are stored with the camera, and "Samples" because it is not stored.
bool IsStoredViewValue(std::string_view head) {
  return std::any_of(kProperties.begin(), kProperties.end(), [&](const TWidgetProperty& p) {
    // Both tests must hold for the same entry; a name that matches an entry stored elsewhere does
    // not end the search.
    return p.stored_in == TStoredIn::View && SameName(head, p.published);
  });
}
