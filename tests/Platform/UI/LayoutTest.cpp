// Deferred layout: which views the window lays out, and how often.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

std::vector<std::string> gLog;

class Logged : public View {
 public:
  explicit Logged(std::string name) : View(Rect{0, 0, 10, 10}), name_(std::move(name)) {}
  std::function<void()> during;

  void layoutSubviews() override {
    gLog.push_back(name_);
    if (during) during();
  }

 private:
  std::string name_;
};

struct Tree {
  std::shared_ptr<Logged> a = std::make_shared<Logged>("a"), a1 = std::make_shared<Logged>("a1"),
                          a2 = std::make_shared<Logged>("a2"), b = std::make_shared<Logged>("b"),
                          b1 = std::make_shared<Logged>("b1");
  explicit Tree(View& root) {
    root.addSubview(a);
    a->addSubview(a1);
    a->addSubview(a2);
    root.addSubview(b);
    b->addSubview(b1);
  }
};

TEST(LayoutTest, LaysOutOnlyMarkedViewsOnce) {
  test::UIHarness ui;
  Tree t(ui.root());
  ui.window().displayIfNeeded();
  EXPECT_EQ(gLog, (std::vector<std::string>{"a", "a1", "a2", "b", "b1"}));
  gLog.clear();
  ui.window().displayIfNeeded();
  EXPECT_TRUE(gLog.empty());
  t.a2->setNeedsLayout();
  t.b1->setNeedsLayout();
  t.b1->setNeedsLayout();
  EXPECT_TRUE(ui.root().subtreeNeedsLayout());
  ui.window().displayIfNeeded();
  EXPECT_EQ(gLog, (std::vector<std::string>{"a2", "b1"}));
  EXPECT_FALSE(ui.window().subtreeNeedsLayout());
}

TEST(LayoutTest, AViewMarkedDuringLayoutIsLaidOutInTheSamePass) {
  test::UIHarness ui;
  Tree t(ui.root());
  ui.window().displayIfNeeded();
  gLog.clear();
  // A child placing itself asks its parent, already laid out, for another layout; a view
  // further on marked by an earlier one is reached in the same walk.
  t.a1->during = [&] { t.a->setNeedsLayout(); };
  t.a2->during = [&] { t.b1->setNeedsLayout(); };
  t.a1->setNeedsLayout();
  t.a2->setNeedsLayout();
  ui.window().displayIfNeeded();
  t.a1->during = nullptr;
  EXPECT_EQ(gLog, (std::vector<std::string>{"a1", "a2", "b1", "a"}));
  EXPECT_FALSE(ui.window().subtreeNeedsLayout());
}

TEST(LayoutTest, AMarkedViewAddedLaterIsLaidOut) {
  test::UIHarness ui;
  Tree t(ui.root());
  ui.window().displayIfNeeded();
  gLog.clear();
  auto loose = std::make_shared<Logged>("loose");
  auto inner = std::make_shared<Logged>("inner");
  loose->addSubview(inner);
  loose->layoutIfNeeded();  // laid out before it joins the window: only inner is marked later
  inner->setNeedsLayout();
  gLog.clear();
  t.b1->addSubview(loose);
  ui.window().displayIfNeeded();
  EXPECT_EQ(gLog, (std::vector<std::string>{"inner"}));
}

}  // namespace
}  // namespace vx
