#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

namespace cw::testing {

// Shows `dialog` as the active window, as the user would find it.
inline void ShowActive(QWidget& dialog) {
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// Types `text` into `box` key by key, letters beyond ASCII included.
inline void TypeText(QWidget* box, const QString& text) {
  ASSERT_NE(box, nullptr);
  for (const QChar character : text) {
    if (character.unicode() < 0x80) {
      QTest::keyClick(box, character.toLatin1());
    } else {
      QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
  }
}

// Clicks the button `name` of `dialog`.
inline void ClickButton(QWidget& dialog, const char* name) {
  auto* button = dialog.findChild<QPushButton*>(name);
  ASSERT_NE(button, nullptr) << name;
  QTest::mouseClick(button, Qt::LeftButton);
}

// Clicks radio button `number` (from 0, in the order shown) of the group box
// `group`; a negative `number` clicks nothing.
inline void ClickRadio(QWidget& dialog, const char* group, int number) {
  if (number < 0) return;
  auto* box = dialog.findChild<QGroupBox*>(group);
  ASSERT_NE(box, nullptr) << group;
  const auto buttons = box->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
  ASSERT_LT(number, buttons.size()) << group;
  QTest::mouseClick(buttons.at(number), Qt::LeftButton);
}

// Whether the keyboard focus of `dialog` is in its child `name` or inside it.
inline bool FocusIn(QWidget& dialog, const char* name) {
  auto* child = dialog.findChild<QWidget*>(name);
  QWidget* focus = dialog.focusWidget();
  return child != nullptr && focus != nullptr && (focus == child || child->isAncestorOf(focus));
}

}  // namespace cw::testing
