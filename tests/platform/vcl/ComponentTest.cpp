// The component model: ownership and freeing order, names, weak references.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Forms.h"

namespace {

using ::testing::ElementsAre;

// Writes its name into a shared log when it is freed.
class TLogged : public TComponent {
 public:
  // Stores the log pointer without owning it, so the vector must outlive every TLogged that writes
  // to it.
  TLogged(TComponent* owner, std::vector<String>* log, String name) : TComponent(owner), log_(log) {
    SetName(std::move(name));
  }
  // Reads Name() during destruction, so the log shows which component went and in what order.
  ~TLogged() override { log_->push_back(Name()); }

 private:
  std::vector<String>* log_;
};

TEST(ComponentTest, OwnerFreesItsComponentsInCreationOrder) {
  std::vector<String> freed;
  {
    // The three New components below belong to this owner, which frees them when the block ends
    // and the owner is released.
    Owned<TComponent> owner = Make<TComponent>(nullptr);
    New<TLogged>(*owner, &freed, u"First");
    New<TLogged>(*owner, &freed, u"Second");
    New<TLogged>(*owner, &freed, u"Third");
    EXPECT_EQ(owner->ComponentCount(), 3);
  }
  // Freed in the order they were added: First, Second, Third.
  EXPECT_THAT(freed, ElementsAre(u"First", u"Second", u"Third"));
}

TEST(ComponentTest, FreeingAnOwnedComponentEarlyTakesItOutOfItsOwner) {
  std::vector<String> freed;
  Owned<TComponent> owner = Make<TComponent>(nullptr);
  New<TLogged>(*owner, &freed, u"Kept");
  TLogged& early = New<TLogged>(*owner, &freed, u"Early");
  // A weak reference that the test expects to read as empty once Early is freed.
  const Ref<TLogged> ref = &early;
  owner->FreeComponent(early);
  EXPECT_THAT(freed, ElementsAre(u"Early"));
  EXPECT_FALSE(ref);
  EXPECT_EQ(owner->ComponentCount(), 1);
  // The lookup ignores case, so "early" would match "Early" if it were still owned; nullptr shows
  // it was taken out.
  EXPECT_EQ(owner->FindComponent(u"early"), nullptr);
  owner.reset();
  EXPECT_THAT(freed, ElementsAre(u"Early", u"Kept"));
}

TEST(ComponentTest, ACallerHeldComponentOutlivesItsOwnerWithoutBeingFreedTwice) {
  std::vector<String> freed;
  Owned<TComponent> owner = Make<TComponent>(nullptr);
  // Made through Make with an owner, so the caller holds it: releasing the owner below must leave
  // it alive and set its Owner() to nullptr.
  Owned<TLogged> held = Make<TLogged>(owner.get(), &freed, u"Held");
  EXPECT_EQ(owner->FindComponent(u"HELD"), held.get());
  owner.reset();
  EXPECT_TRUE(freed.empty());
  EXPECT_EQ(held->Owner(), nullptr);
  held.reset();
  EXPECT_THAT(freed, ElementsAre(u"Held"));
}

TEST(ComponentTest, NamesAreUniquePerOwnerWithoutRegardToCase) {
  Owned<TComponent> owner = Make<TComponent>(nullptr);
  TComponent& a = New<TComponent>(*owner);
  a.SetName(u"Edit1");
  TComponent& b = New<TComponent>(*owner);
  // Differs from Edit1 only in case, so it counts as a duplicate in this owner.
  EXPECT_THROW(b.SetName(u"EDIT1"), EComponentError);
  // A name beginning with a digit is refused as well.
  EXPECT_THROW(b.SetName(u"1Edit"), EComponentError);
  b.SetName(u"Edit2");
  EXPECT_EQ(owner->FindComponent(u"edit2"), &b);
  // Another owner may use the same name.
  Owned<TComponent> other = Make<TComponent>(nullptr);
  New<TComponent>(*other).SetName(u"Edit1");
}

TEST(ComponentTest, ClassNameIsTheNameTheCodeGivesTheClass) {
  Owned<TForm> form = Make<TForm>(nullptr);
  EXPECT_EQ(form->ClassName(), u"TForm");
  std::vector<String> freed;
  Owned<TLogged> logged = Make<TLogged>(nullptr, &freed, u"X");
  EXPECT_EQ(logged->ClassName(), u"TLogged");
}

TEST(ComponentTest, FormEventsSeeTheWholeFormAtCreationAndDestruction) {
  struct TProbe : TForm {
    explicit TProbe(TComponent* owner, std::vector<String>* log) : TForm(owner), text(u"alive") {
      // The lambdas read text, so "create alive" shows the member was set before OnCreate ran.
      OnCreate = [this, log](TObject*) { log->push_back(u"create " + text); };
      OnDestroy = [this, log](TObject*) { log->push_back(u"destroy " + text); };
    }
    String text;
  };
  std::vector<String> log;
  // Creates and frees at once; "destroy alive" shows OnDestroy ran while text still existed.
  Make<TProbe>(nullptr, &log).reset();
  EXPECT_THAT(log, ElementsAre(u"create alive", u"destroy alive"));
}

TEST(ComponentTest, ParentForgetsAFreedChildAndChildrenForgetAFreedParent) {
  Owned<TForm> form = Make<TForm>(nullptr);
  Owned<TWinControl> panel = Make<TWinControl>(form.get());
  panel->SetParent(form.get());
  Owned<TControl> child = Make<TControl>(form.get());
  child->SetParent(panel.get());
  EXPECT_EQ(panel->ControlCount(), 1);
  // Freeing the panel clears its child's Parent(), though the form still owns the child.
  panel.reset();
  EXPECT_EQ(child->Parent(), nullptr);
  Owned<TControl> second = Make<TControl>(form.get());
  second->SetParent(form.get());
  // Freeing second takes it out of the form's controls, leaving a count of 0.
  second.reset();
  EXPECT_EQ(form->ControlCount(), 0);
}

}  // namespace
