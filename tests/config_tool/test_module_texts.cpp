// The module's texts on the settings pages go through the machine's code page, whatever
// the UI language.
#include "MessagesGsmFixture.h"
#include "SystemCodePage.h"
#include "TranslatableWidgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <string>

namespace {
// A text field as the module keeps it: padded with blanks to Width.
tduomenys Padded(const std::string& Text, size_t Width) { return StrToBytes(Text + std::string(Width - Text.size(), ' ')); }
}  // namespace

class ModuleTexts : public MessagesGsmTest {
 protected:
  void TearDown() override {
    MessagesGsmTest::TearDown();
    SetSystemCodePage(DefaultSystemCodePage(QLocale::system()));
  }

  void Choose(int Language) {
    form->ComboBox6->setCurrentIndex(Language);
    form->ComboBox6Change(true);
  }

  void Save() {
    module->ClearOutputs();
    form->Button1->click();
    ASSERT_TRUE(WaitUntil([this] { return ReadDone() && !form->TestPrepBusy; }));
  }
};

TEST_F(ModuleTexts, EditedFieldsAreSentThroughTheSystemCodePageInAnyLanguage) {
  WriteSettings("SystemCodePage=1251\n");
  StartRead("RUX6G v.141c");
  ASSERT_EQ(SystemCodePage(), 1251);
  Choose(1);
  form->Edit2->setText(QString::fromUtf8("интернет.ru"));
  form->Edit8->setText(QString::fromUtf8("Ёлка Ą"));  // Ą has no byte in 1251
  Save();
  EXPECT_EQ(module->Record(0x81, 0), Padded("\xE8\xED\xF2\xE5\xF0\xED\xE5\xF2.ru", 50));
  EXPECT_EQ(module->Record(0x89, 0), Padded("\xA8\xEB\xEA\xE0 ?", 16));
  // Read back, the page shows the Cyrillic letters again.
  EXPECT_EQ(form->Edit2->text(), QString::fromUtf8("интернет.ru"));
}
