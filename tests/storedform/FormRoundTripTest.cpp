// A real form with a view, its camera and every settings object away from
// its defaults: written, converted text -> binary -> text, and read back.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>
#include <string>

#include "components/OGLCam.h"
#include "components/OGLView.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/model/Published.h"
#include "platform/storedform/StoredForm.h"

// Builds a form in code, writes it out, converts the description between text and binary, and
// reads it into a second form that must match the first. BuildForm sets the values, and the test
// compares descriptions byte for byte before looking at single properties of the copy. The form
// class supplies a paint handler whose counter shows which of the two forms an event reaches.
class TRoundTripForm : public TForm {
  DECLARE_CLASS_INFO(TRoundTripForm)

 public:
  explicit TRoundTripForm(TComponent* owner) : TForm(owner) {}
  void Tela3DPaint(TObject*) { ++paints; }
  int paints = 0;
};

// Publishing the handler under its name is what lets the event be stored as "OnPaint =
// Tela3DPaint" and found again on reading. The property list is empty, so the counter is not part
// of the description.
DEFINE_CLASS_INFO(TRoundTripForm, TForm, TProperties{},
                  TMethods{published::Method<&TRoundTripForm::Tela3DPaint>("Tela3DPaint")})

namespace {

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

void BuildForm(TRoundTripForm& form) {
  form.SetName("Form1");
  form.SetCaption("Exemplo Básico de Open GL");
  form.SetBounds(150, 124, 557, 392);

  auto* label = new TLabel(&form);
  label->SetName("Label1");
  label->SetParent(&form);
  label->SetBounds(424, 328, 119, 13);
  label->SetCaption("Posição da Câmera em Z");

  auto* view = new TOGLView(&form);
  view->SetName("Tela3D");
  view->SetParent(&form);
  view->SetBounds(8, 0, 489, 313);
  view->ColorAmbient()->SetColor(clBlack);  // the view starts with a grey
  view->SetAntialiasing(true);
  view->SetBackgroundColor(clTeal);
  TOGLCoordinates* axes = view->Coordinates();
  axes->SetVisible(true);
  axes->SetLength(2.5f);
  axes->SetColorX(clYellow);
  axes->SetColorY(0x123456);
  axes->SetColorZ(clBlack);
  view->SetCullFace(cfBack);
  view->SetDithering(false);
  TOGLFog* fog = view->Fog();
  fog->SetEnabled(true);
  fog->SetMode(fmLinear);
  fog->SetDensity(0.0f);  // the fog starts at 1
  // 0.2 has no exact binary form, so this value shows any rounding on the way, unlike 2.5 or
  // -3.75.
  fog->SetStartDepth(0.2f);
  fog->SetEndDepth(-3.75f);
  fog->Color()->SetColor(clBlack);  // the fog starts white
  fog->SetQuality(quNicest);
  view->SetLighting(true);
  view->SetPerspectiveCorrection(quFastest);
  view->SetPolygonMode(pmLine);
  view->SetShadeModel(smFlat);
  // Bound to this very form; a form read back must bind the handler to itself instead.
  view->SetOnPaint(TNotifyEvent::Bind<&TRoundTripForm::Tela3DPaint>(&form));
  view->SetTabOrder(0);

  auto* cam = new TOGLCamera(&form);
  cam->SetName("Cam");
  cam->Position()->PutX(1.0f);
  cam->Position()->PutZ(10.0f);
  cam->Rotation()->PutX(30.0f);
  cam->Rotation()->PutY(0.2f);
  cam->Rotation()->PutZ(-90.0f);
  cam->SetViewNear(0.2f);
  cam->SetViewFar(1000.0f);
  cam->SetViewAngle(180.0f);
  cam->SetDesignPosition(160, 320);
  // The camera is created after the view that refers to it, and the description stores the link by
  // name.
  view->SetCamera(cam);
}

TEST(StoredFormRoundTrip, FormWithViewAndCameraIsByteIdenticalThroughBothEncodings) {
  TRoundTripForm form(nullptr);
  BuildForm(form);
  const std::string text = WriteComponent(form);
  // Spelled out because comparing two descriptions would not notice a value that both leave out.
  for (const char* line :
       {"  Caption = 'Exemplo B'#225'sico de Open GL'\n", "    Caption = 'Posi'#231#227'o da C'#226'mera em Z'\n",
        "    ColorAmbient.Color = clBlack\n", "    Fog.Color.Color = clBlack\n", "    Fog.Density = 0.0\n",
        "    Camera = Cam\n", "    OnPaint = Tela3DPaint\n", "    Rotation.Y = 0.20000000298023223877\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  }

  const std::string binary = FormatDescription(ParseDescription(text), TDescriptionFormat::Binary);
  // Writing the components straight to binary must give the same bytes as converting their text.
  EXPECT_EQ(WriteComponent(form, TDescriptionFormat::Binary), binary);
  EXPECT_EQ(FormatDescription(ParseDescription(binary), TDescriptionFormat::Text), text);

  // Read back from the binary form: the same description, and the same values.
  std::unique_ptr<TComponent> read = ReadNewComponent(binary);
  auto* copy = dynamic_cast<TRoundTripForm*>(read.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(WriteComponent(*copy), text);
  auto* view = dynamic_cast<TOGLView*>(copy->FindComponent("Tela3D"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Parent(), copy);
  // The name must lead to the copy's own camera, not to the one in the form that was written.
  EXPECT_EQ(view->Camera(), copy->FindComponent("Cam"));
  EXPECT_EQ(view->ColorAmbient()->Color(), clBlack);
  EXPECT_EQ(view->Fog()->Color()->Color(), clBlack);
  EXPECT_EQ(view->Fog()->Density(), 0.0f);
  // Compared by bits, so that even a difference in the last place fails.
  EXPECT_EQ(Bits(view->Fog()->StartDepth()), Bits(0.2f));
  EXPECT_EQ(Bits(view->Camera()->Rotation()->Y()), Bits(0.2f));
  view->OnPaint()(view);
  // Firing the copied event raises the copy's counter from 0 to 1 and leaves the first form's at
  // 0, so the handler belongs to the copy.
  EXPECT_EQ(copy->paints, 1);
  EXPECT_EQ(form.paints, 0);
}

}  // namespace
