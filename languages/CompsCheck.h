#pragma once
// Shape check of the translation table: every language must hold as many forms, as
// many components in each form and as many phrases as the first language that has any.
#include "Kalbos.h"

#include <QString>

#include <string>

// One CR LF-ended line per difference, language by language; empty when none.
std::string ValidateLanguages(const TKalbos& Table);
// The same for the loaded Languages.
void ValidateLanguages(std::string& Report);

// Reads the table file at Path into Table, leaving the loaded Languages as they are.
bool ReadLanguageTable(const QString& Path, TKalbos& Table, std::string& ErrorText);
