/*
 * Checks how components own, watch and outlive one another: order of creation and destruction,
 * removal notices, and design mode. Each TLogged writes its destruction and the loss of its
 * watched component to a log held by the fixture, so that a test can compare the exact sequence of
 * events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/model/Component.h"

namespace {

// Set only while a fixture is running; with null, TLogged logs nothing.
std::vector<std::string>* g_log = nullptr;

class TLogged : public TComponent {
 public:
  TLogged(TComponent* owner, std::string name) : TComponent(owner) { SetName(name); }
  ~TLogged() override {
    // Referrers are told from in here, before this object's own log line: hence "view lost cam"
    // ahead of "~cam".
    BeginDestruction();
    if (g_log) g_log->push_back("~" + Name());
  }
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    if (op == TOperation::Remove && c == watched) {
      watched = nullptr;
      if (g_log) g_log->push_back(Name() + " lost " + c->Name());
    }
  }
  TComponent* watched = nullptr;
};

class ComponentTest : public testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  std::vector<std::string> log;
};

}  // namespace

TEST_F(ComponentTest, OwnerKeepsCreationOrderAndDestroysLastFirst) {
  auto* owner = new TLogged(nullptr, "owner");
  auto* a = new TLogged(owner, "a");
  new TLogged(owner, "b");
  ASSERT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->Components(0), a);
  EXPECT_EQ(owner->FindComponent("B")->Name(), "b");
  delete owner;
  // The children go in the base destructor, after ~TLogged's body has logged "~owner", and in
  // reverse order of creation.
  EXPECT_EQ(log, (std::vector<std::string>{"~owner", "~b", "~a"}));
}

TEST_F(ComponentTest, ComponentDestroyedFirstLeavesItsOwner) {
  TLogged owner(nullptr, "owner");
  auto* a = new TLogged(&owner, "a");
  // The owner must drop a from its list, or its own destructor would delete a again.
  delete a;
  EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST_F(ComponentTest, FreeNotificationTellsTheReferrerEitherWay) {
  TLogged owner(nullptr, "owner");
  auto* view = new TLogged(&owner, "view");
  auto* cam = new TLogged(nullptr, "cam");
  view->watched = cam;
  // cam has no owner, so this registration is what brings its removal to view.
  cam->FreeNotification(view);
  delete cam;
  EXPECT_EQ(view->watched, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"view lost cam", "~cam"}));

  // The link is mutual: the referrer going first leaves nothing dangling behind.
  auto* cam2 = new TLogged(nullptr, "cam2");
  cam2->FreeNotification(view);
  delete view;
  delete cam2;
}

TEST_F(ComponentTest, DesignModeReachesOwnedComponents) {
  TLogged owner(nullptr, "owner");
  auto* a = new TLogged(&owner, "a");
  owner.SetDesigning(true);
  EXPECT_TRUE(a->IsDesigning());
}
