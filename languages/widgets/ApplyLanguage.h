#pragma once
// Puts a language of the translation table on the program's open forms.
//
// A form is found by its objectName as the table names it ("Form1", "LogF", ...),
// among the registered forms first and then the top-level widgets. Inside a form,
// every object that carries a table class (SetTableClass) is found by its objectName,
// letter case ignored; menu items are QActions with objectNames.
#include <QHash>
#include <QObject>
#include <QString>
#include <QWidget>

#include <string>

// Makes a form findable even when it is not a top-level widget. Forms unregister
// themselves by being destroyed.
void RegisterForm(QWidget* Form);
// The first form whose objectName equals Name, letter case ignored; nullptr when none.
QWidget* FindForm(const std::string& Name);

// The translatable objects of one form by lower-cased objectName; the first of equal
// names wins.
class FormNameIndex {
 public:
  explicit FormNameIndex(const QObject* Form);
  QObject* find(const std::string& Name) const;
  QObject* find(const QString& Name) const;

 private:
  QHash<QString, QObject*> byName_;
};

// Applies the first language named exactly Name to every form of the table that is
// open, and to Qt's own texts where Qt ships a translation for it (QtTranslation.h);
// false, with nothing changed, when no language has that name.
bool SetLanguage(const std::string& Name);
// Puts one component record on Component. The class name written in the table picks
// what is set; a component of another class is left alone.
void ApplyComponentText(int LanguageIndex, QObject* Component, const std::string& ClassName,
                        const std::string& Text, const std::string& Extra);
