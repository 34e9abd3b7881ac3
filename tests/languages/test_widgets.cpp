/*
 * Checks the translatable widgets: RuxRadioGroup's item list, selection signal and column layout;
 * RuxLabeledEdit's label, which follows the edit's position, visibility, enablement and parent;
 * and RuxPanel's caption property and bevel. The group and edit are created on a parent window,
 * which owns them.
 */
#include "LanguageFixtures.h"
#include "TranslatableWidgets.h"

#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// itemIndexChanged fires on each real change, from setItemIndex or from a click, but not when the
// same index is set again or when setItems clears the choice to -1.
TEST(RadioGroup, ChoosingSignalsAndNewItemsClearTheChoiceSilently) {
  QWidget window;
  auto* group = new RuxRadioGroup(&window);
  window.show();
  std::vector<int> signalled;
  QObject::connect(group, &RuxRadioGroup::itemIndexChanged, [&](int i) { signalled.push_back(i); });
  group->setItems({"Auto", "Manual", "Off"});
  EXPECT_EQ(group->itemIndex(), -1);
  group->setItemIndex(1);
  group->setItemIndex(1);  // unchanged: no second signal
  group->button(2)->click();
  group->setItemIndex(-1);
  EXPECT_EQ(signalled, (std::vector<int>{1, 2, -1}));
  EXPECT_EQ(group->itemIndex(), -1);

  group->setItemIndex(0);
  signalled.clear();
  group->setItems({"Yes", "No"});
  EXPECT_EQ(group->items(), QStringList({"Yes", "No"}));
  EXPECT_EQ(group->itemIndex(), -1);
  EXPECT_TRUE(signalled.empty());
  EXPECT_TRUE(group->button(1)->isVisible());  // shown at once on a visible window
}

// Items fill a column top to bottom before starting the next, so with five items in two columns,
// items 0 to 2 sit in the first and item 3 starts the second at the top row.
TEST(RadioGroup, ItemsRunDownTheColumns) {
  RuxRadioGroup group;
  group.setItems({"a", "b", "c", "d", "e"});
  group.setColumns(2);
  group.resize(200, 120);
  group.show();
  EXPECT_EQ(group.button(1)->x(), group.button(0)->x());
  EXPECT_GT(group.button(3)->x(), group.button(2)->x());
  EXPECT_EQ(group.button(3)->y(), group.button(0)->y());
}

// The label lives in the edit's parent, at the edit's x with a 3-pixel gap above it, so an edit at
// y 50 puts the label's bottom row at 46.
TEST(LabeledEdit, TheLabelFollowsTheEdit) {
  QWidget window;
  auto* edit = new RuxLabeledEdit(&window);
  edit->editLabel()->setText("Phone:");
  edit->setGeometry(20, 50, 120, 22);
  window.show();
  QLabel* label = edit->editLabel();
  EXPECT_EQ(label->parentWidget(), &window);
  EXPECT_EQ(label->x(), 20);
  EXPECT_EQ(label->geometry().bottom() + 1 + 3, 50);
  edit->move(40, 80);
  EXPECT_EQ(label->x(), 40);
  edit->hide();
  EXPECT_FALSE(label->isVisible());
  edit->setEnabled(false);
  EXPECT_FALSE(label->isEnabled());

  QWidget other;
  edit->setParent(&other);
  EXPECT_EQ(label->parentWidget(), &other);
  delete edit;  // takes its label along
  EXPECT_TRUE(other.findChildren<QLabel*>().isEmpty());
}

// A longer caption widens the label to at least its size hint and keeps the same 3-pixel gap above
// the edit.
TEST(LabeledEdit, ALongerCaptionWidensTheLabel) {
  QWidget window;
  auto* edit = new RuxLabeledEdit(&window);
  edit->setLabelText("APN:");
  edit->setGeometry(20, 50, 120, 22);
  window.show();
  const int shortWidth = edit->editLabel()->width();
  edit->setLabelText("Prieigos taško pavadinimas:");
  EXPECT_GT(edit->editLabel()->width(), shortWidth);
  EXPECT_GE(edit->editLabel()->width(), edit->editLabel()->sizeHint().width());
  EXPECT_EQ(edit->editLabel()->geometry().bottom() + 1 + 3, 50);
}

// Turning the raised bevel off leaves the panel with no frame.
TEST(Panel, ShowsItsCaption) {
  RuxPanel panel;
  panel.setCaption("Channel 1");
  EXPECT_EQ(panel.property("caption").toString(), "Channel 1");
  panel.setBevelRaised(false);
  EXPECT_EQ(panel.frameShape(), QFrame::NoFrame);
}

}  // namespace
