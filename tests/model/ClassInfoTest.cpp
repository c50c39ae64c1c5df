/*
 * Checks the published property and method tables that DEFINE_CLASS_INFO builds, with two small
 * component classes of which one derives from the other. A test gets a TClassInfo from an object,
 * from StaticClass or by name through FindClass, looks up an entry in it, and then reads, writes
 * or binds a live object through that entry. The colour test at the end stands apart and uses none
 * of these classes.
 */
#include <gtest/gtest.h>

#include "platform/model/Color.h"
#include "platform/model/Component.h"
#include "platform/model/Published.h"

namespace {

enum TShape : std::uint8_t { shRound, shSquare };
}  // namespace

// Names are paired with enumerators by position: ordinal 1 is shSquare, which the lookup test
// reads from Names.at(1) and then writes with SetOrdinal.
PUBLISH_ENUM(TShape, "shRound", "shSquare")

namespace {

class TBaseThing : public TComponent {
  DECLARE_CLASS_INFO(TBaseThing)
 public:
  explicit TBaseThing(TComponent* owner) : TComponent(owner) {}
  float Size() const { return size_; }
  void SetSize(float v) {
    size_ = v;
    ++writes;
  }
  int writes = 0;

 private:
  float size_ = 1.0f;
};

class TDerivedThing : public TBaseThing {
  DECLARE_CLASS_INFO(TDerivedThing)
 public:
  explicit TDerivedThing(TComponent* owner) : TBaseThing(owner) {}
  TShape Shape() const { return shape_; }
  void SetShape(TShape s) { shape_ = s; }
  TNotifyEvent OnPoke() const { return on_poke_; }
  void SetOnPoke(TNotifyEvent e) { on_poke_ = e; }
  void Poked(TObject*) { ++pokes; }
  int pokes = 0;

 private:
  TShape shape_ = shRound;
  TNotifyEvent on_poke_;
};

}  // namespace

DEFINE_CLASS_INFO(TBaseThing, TComponent,
                  TProperties{published::Float<&TBaseThing::Size, &TBaseThing::SetSize>("Size")})
DEFINE_CLASS_INFO(TDerivedThing, TBaseThing,
                  TProperties{
                      published::Enum<&TDerivedThing::Shape, &TDerivedThing::SetShape>("Shape").Default(shRound),
                      published::Event<&TDerivedThing::OnPoke, &TDerivedThing::SetOnPoke>("OnPoke"),
                  },
                  TMethods{published::Method<&TDerivedThing::Poked>("Poked")})

TEST(ClassInfo, PropertiesComeBaseFirstInDeclarationOrder) {
  std::vector<std::string_view> names;
  for (const TPropInfo* p : TDerivedThing::StaticClass().Properties()) names.push_back(p->Name);
  // Name and Tag are inherited from TComponent, Size comes from TBaseThing, and TDerivedThing's
  // own two follow.
  EXPECT_EQ(names, (std::vector<std::string_view>{"Name", "Tag", "Size", "Shape", "OnPoke"}));
}

TEST(ClassInfo, LookupIsCaseInsensitiveAndAccessorsReachTheObject) {
  TDerivedThing thing(nullptr);
  const TClassInfo& info = thing.ClassType();
  const TPropInfo* size = info.FindProperty("sIZE");
  ASSERT_NE(size, nullptr);
  size->SetFloat(thing, 2.5f);
  EXPECT_EQ(thing.Size(), 2.5f);
  EXPECT_EQ(size->GetFloat(thing), 2.5f);

  const TPropInfo* shape = info.FindProperty("shape");
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->Enum->Names.at(1), "shSquare");
  shape->SetOrdinal(thing, 1);
  EXPECT_EQ(thing.Shape(), shSquare);
  EXPECT_EQ(info.FindProperty("Missing"), nullptr);
}

TEST(ClassInfo, EventsBindToPublishedMethodsByName) {
  TDerivedThing thing(nullptr);
  const TMethodInfo* m = thing.ClassType().FindMethod("poked");
  ASSERT_NE(m, nullptr);
  const TPropInfo* ev = thing.ClassType().FindProperty("OnPoke");
  // Binding hands over a bare code pointer, so equal event types are what make the later call
  // through it valid; a mismatch stops the test here.
  ASSERT_EQ(ev->EventType, m->EventType);
  ev->SetMethod(thing, TMethod{&thing, m->Code});
  thing.OnPoke()(&thing);
  EXPECT_EQ(thing.pokes, 1);
  // The way back: the code pointer read from the event leads to the same table entry that it was
  // bound from.
  EXPECT_EQ(thing.ClassType().FindMethod(ev->GetMethod(thing)), m);
}

TEST(ClassInfo, RegistryCreatesComponentsByName) {
  const TClassInfo* info = FindClass("tderivedthing");
  ASSERT_NE(info, nullptr);
  TComponent owner(nullptr);
  // The new component belongs to owner, whose destruction frees it, so the test does not delete
  // it.
  TComponent* made = info->Construct(&owner);
  EXPECT_EQ(made->Owner(), &owner);
  EXPECT_TRUE(made->InheritsFrom(TBaseThing::StaticClass()));
  EXPECT_EQ(FindClass("TNoSuchThing"), nullptr);
}

TEST(Color, IdentifiersRoundTrip) {
  EXPECT_EQ(ColorToIdent(clTeal), "clTeal");
  EXPECT_EQ(IdentToColor("CLWINDOWTEXT"), clWindowText);
  EXPECT_EQ(clWindow, static_cast<TColor>(0x80000005));
  EXPECT_TRUE(IsSystemColor(clWindow));
  EXPECT_FALSE(IsSystemColor(clWhite));
  // A colour without a name yields an empty optional, not some numeric text.
  EXPECT_EQ(ColorToIdent(0x123456), std::nullopt);
}
