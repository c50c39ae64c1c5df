// Reading whole descriptions into components: creation, references, events,
// Loaded, and what is left after an error.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/storedform/StoredForm.h"
#include "tests/storedform/TestClasses.h"

namespace {

const char kDescription[] =
    "object Root: TTestRoot\n"
    "  object Holder: TSettingsHolder\n"
    "    Camera = Cam\n"
    "    Fog.Density = 0.5\n"
    "    OnPaint = HolderPaint\n"
    "  end\n"
    "  object Cam: TOGLCamera\n"
    "    ViewFar = 1000.0\n"
    "  end\n"
    "end\n";

TEST(StoredReader, CreatesComponentsInOrderAndResolvesReferencesLast) {
  std::unique_ptr<TComponent> made = ReadNewComponent(kDescription);
  auto* root = dynamic_cast<TTestRoot*>(made.get());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Name(), "Root");
  ASSERT_EQ(root->ComponentCount(), 2);
  auto* holder = dynamic_cast<TSettingsHolder*>(root->Components(0));
  auto* cam = dynamic_cast<TOGLCamera*>(root->Components(1));
  ASSERT_TRUE(holder && cam);
  EXPECT_EQ(holder->Name(), "Holder");
  EXPECT_EQ(holder->Fog()->Density(), 0.5f);
  EXPECT_EQ(cam->ViewFar(), 1000.0f);

  // The reference names a component read later: set once both exist, still while loading, then Loaded.
  EXPECT_EQ(holder->Camera(), cam);
  EXPECT_TRUE(holder->CameraSetWhileLoading);
  // One "camera" entry means the setter ran once, and it comes ahead of "loaded": a component may
  // count on its references when its Loaded runs.
  EXPECT_EQ(holder->Log, (std::vector<std::string>{"camera", "loaded"}));
  EXPECT_EQ(root->LoadedBeforeRoot, (std::vector<std::string>{"Holder", "Cam"}));
  EXPECT_FALSE(root->IsLoading() || holder->IsLoading() || cam->IsLoading());

  holder->OnPaint()(holder);
  EXPECT_EQ(root->paints, 1);
}

TEST(StoredReader, ReadsIntoAnExistingRootOfTheClassOrADerivedOne) {
  TTestRoot root(nullptr);
  // TComponent is a base of TTestRoot, so the block fits the given root, which takes over its name
  // and Tag. TOGLCamera below is no base of it and is refused.
  ReadComponent("object Other: TComponent\n  Tag = 7\nend\n", root);
  EXPECT_EQ(root.Name(), "Other");
  EXPECT_EQ(root.Tag(), 7);
  EXPECT_THROW(ReadComponent("object Other: TOGLCamera\nend\n", root), EReadError);
}

TEST(StoredReader, ComponentsTheRootAlreadyOwnsTakeTheirBlocksValues) {
  TTestRoot root(nullptr);
  // Owned by the root before the read, so it is component 0. The read has to match its block by
  // name and add only Holder, giving two components rather than three.
  auto* cam = new TOGLCamera(&root);
  cam->SetName("Cam");
  ReadComponent(kDescription, root);
  ASSERT_EQ(root.ComponentCount(), 2);
  EXPECT_EQ(root.Components(0), cam);
  EXPECT_EQ(cam->ViewFar(), 1000.0f);
  EXPECT_EQ(static_cast<TSettingsHolder*>(root.FindComponent("Holder"))->Camera(), cam);
  // Reading again finds both; a failing read keeps what was there before it.
  EXPECT_THROW(ReadComponent("object Root: TTestRoot\n  object Cam: TOGLCamera\n    Foo = 1\n  end\nend\n", root),
               EReadError);
  // The failing read met Cam, which existed before it, so the clean-up may remove neither Cam nor
  // Holder, yet must still take Cam out of the loading state.
  EXPECT_EQ(root.ComponentCount(), 2);
  EXPECT_FALSE(cam->IsLoading());
}

// The caller sees each component as soon as it is made, before its values,
// the root first; a refusal there is the read's error at that object.
TEST(StoredReader, TheCallerSeesEachMadeComponentBeforeItsValues) {
  std::vector<std::string> seen;
  const std::unique_ptr<TComponent> made = ReadNewComponent(kDescription, [&](TComponent& c) {
    const auto* holder = dynamic_cast<const TSettingsHolder*>(&c);
    // Adds "with values" only if the fog density is already 0.5, so a callback that came after the
    // block's values would give "Holder loading with values" and fail the comparison.
    seen.push_back(c.Name() + (c.IsLoading() ? " loading" : "") +
                   (holder && holder->Fog()->Density() == 0.5f ? " with values" : ""));
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"Root loading", "Holder loading", "Cam loading"}));

  try {
    ReadNewComponent(kDescription, [](TComponent& c) {
      if (c.Name() == "Cam") throw Exception("no cameras here");
    });
    FAIL() << "the refusal did not end the read";
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "7:3: Error creating TOGLCamera: no cameras here");
  }
}

TEST(StoredReader, WrittenDescriptionsReadBackToTheSameDescription) {
  std::unique_ptr<TComponent> made = ReadNewComponent(kDescription);
  auto* holder = static_cast<TSettingsHolder*>(made->FindComponent("Holder"));
  holder->Fog()->SetMode(fmExp2);
  holder->Fog()->SetEnabled(true);
  holder->Coordinates()->SetColorZ(0x123456);
  holder->SetTag(-3);
  holder->Camera()->SetDesignPosition(16, 32);
  const std::string text = WriteComponent(*made);
  const std::string binary = WriteComponent(*made, TDescriptionFormat::Binary);
  // Writing again after a read and comparing whole descriptions checks all the values at once. The
  // binary form is also turned back into text, so both encodings are held to the same content.
  EXPECT_EQ(WriteComponent(*ReadNewComponent(text)), text);
  EXPECT_EQ(WriteComponent(*ReadNewComponent(binary)), text);
  EXPECT_EQ(WriteComponent(*ReadNewComponent(binary), TDescriptionFormat::Binary), binary);
}

// The write rule takes -0.0 for the 0.0 a camera starts with; the description still keeps it.
TEST(StoredReader, NegativeZeroSurvivesEveryWriteAndRead) {
  for (const TDescriptionFormat format : {TDescriptionFormat::Text, TDescriptionFormat::Binary}) {
    // -0.0 compares equal to 0.0, so setting it on a fresh angle would count as no change. Going
    // to 5.0 first makes the second Rotation.X a real change and leaves the sign bit set.
    std::unique_ptr<TComponent> cam =
        ReadNewComponent("object Cam: TOGLCamera\n  Rotation.X = 5.0\n  Rotation.X = -0.0\n  ViewNear = -0.0\nend\n");
    const std::string first = WriteComponent(*cam, format);
    std::string written = first;
    for (int cycle = 0; cycle < 3; ++cycle) {
      cam = ReadNewComponent(written);
      written = WriteComponent(*cam, format);
      EXPECT_EQ(written, first) << cycle;
      // Looks at the sign bit because == cannot tell -0.0 from 0.0.
      EXPECT_TRUE(std::signbit(static_cast<TOGLCamera&>(*cam).Rotation()->X()));
    }
  }
}

// SetName takes these names at run time, so it is the writer that refuses them. Nothing in the
// root refers to the camera here, which shows that the name alone is enough for the refusal.
TEST(StoredReader, ComponentsWhoseNameNoDescriptionCanHoldAreNotWritten) {
  // A reference to a component named like a float would read back as the float.
  for (const char* name : {"two words", "Inf", "nan"}) {
    SCOPED_TRACE(name);
    TTestRoot root(nullptr);
    (new TOGLCamera(&root))->SetName(name);
    EXPECT_THROW(WriteComponent(root), Exception);
  }
}

TEST(StoredReader, BadDescriptionsEndInOneErrorAndLeaveNoComponents) {
  using enum TReadErrorCode;
  struct Case {
    const char* holder_values;  // inside the holder's block, after its reference to the camera
    TReadErrorCode code;
    // Looked up as a substring of the full message, so a row may leave out the position or the
    // leading text.
    const char* message;
  };
  const Case cases[] = {
      {"Foo = 1", UnknownProperty, "4:5: Error reading Holder.Foo: Property Foo does not exist"},
      {"Fog.Foo = 1", UnknownProperty, "4:5: Error reading Holder.Fog.Foo: Property Fog.Foo does not exist"},
      {"Camera.X = 1", UnknownProperty, "4:5: Error reading Holder.Camera.X: Property Camera.X does not exist"},
      {"Fog.Enabled = 1", TypeMismatch,
       "4:5: Error reading Holder.Fog.Enabled: Invalid property value: expected True or False, found an integer"},
      {"Fog.Mode = fmFoo", InvalidValue, "4:5: Error reading Holder.Fog.Mode: Invalid property value fmFoo"},
      {"Fog.Density = 'x'", TypeMismatch,
       "4:5: Error reading Holder.Fog.Density: Invalid property value: expected a float, found a string"},
      {"Fog = 1", TypeMismatch, "Fog is an object"},
      {"ColorAmbient.Color = clNoSuch", InvalidValue, "Invalid colour clNoSuch"},
      {"Tag = 4294967296", OutOfRange, "Integer out of range"},
      {"Left = 1.5", TypeMismatch,
       "Error reading Holder.Left: Invalid property value: expected an integer, found a float"},
      {"OnPaint = Nope", UnknownMethod, "Method Nope not found in TTestRoot"},
      {"OnPaint = WrongShape", MethodMismatch, "Method WrongShape does not fit event OnPaint"},
      {"Camera = Nobody", UnknownComponent, "4:5: Error reading Holder.Camera: Component Nobody not found"},
      {"Camera = Holder", TypeMismatch, "Invalid property value: Holder is a TSettingsHolder, not a TOGLCamera"},
      {"object Cam: TOGLCamera\n    end", DuplicateName, "A component named Cam already exists"},
      {"Name = 'Cam'", DuplicateName, "6:3: A component named Cam already exists"},
      {"Name = '1st'", InvalidName, "Invalid component name '1st'"},
      {"Name = 'Inf'", InvalidName, "Invalid component name 'Inf'"},
      {"object X: TNoSuchClass\n    end", UnknownClass, "4:5: Class TNoSuchClass not found: it is not registered"},
      {"object X: TOGLFog\n    end", NotAComponentClass, "Class TOGLFog is not a component class"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holder_values);
    const std::string text =
        std::string("object Root: TTestRoot\n  object Holder: TSettingsHolder\n    Camera = Cam\n    ") +
        c.holder_values + "\n  end\n  object Cam: TOGLCamera\n  end\nend\n";
    // A root made from the class name is not handed out at all.
    EXPECT_THROW(ReadNewComponent(text), EReadError);
    // Read into an existing root: the error propagates and the components made by the read are gone.
    TTestRoot root(nullptr);
    try {
      ReadComponent(text, root);
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_EQ(e.Code(), c.code) << e.what();
    }
    // Holder had already been created when each of these errors came up, so a count of zero shows
    // that the failed read removed what it had made.
    EXPECT_EQ(root.ComponentCount(), 0);
    EXPECT_FALSE(root.IsLoading());
  }
}

TEST(StoredReader, ErrorsInBinaryDescriptionsNameTheByteOffset) {
  TTestRoot root(nullptr);
  // Parsing and formatting do not check properties against classes, so the unknown Foo gets into
  // the binary form and is refused only by the read.
  const std::string binary = FormatDescription(
      ParseDescription("object Root: TTestRoot\n  object Holder: TSettingsHolder\n    Foo = 1\n  end\nend\n"),
      TDescriptionFormat::Binary);
  try {
    ReadComponent(binary, root);
    ADD_FAILURE() << "no error";
  } catch (const EReadError& e) {
    EXPECT_FALSE(e.Position().IsText);
    // The offset points at the byte before the name: 3, then the three letters of Foo. The literal
    // is split because a hex escape takes in every hex digit that follows, and F is one.
    EXPECT_EQ(binary.substr(e.Position().Offset, 4), std::string("\x03"
                                                                 "Foo"));
    EXPECT_EQ(e.Problem(), "Error reading Holder.Foo: Property Foo does not exist");
    EXPECT_EQ(e.Code(), TReadErrorCode::UnknownProperty);
  }
}

}  // namespace
