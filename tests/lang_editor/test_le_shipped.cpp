// The comps.txt shipped in data/ opens in the editor as it stands.
#include "LeFixtures.h"
#include "LeTreeModel.h"
#include "Lvredit.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// The shipped table is copied into a scratch program folder. The test is skipped when data/ has no
// comps.txt.
TEST(EditorShippedTable, OpensInTheEditor) {
  const QString path = QDir(RUX_DATA_DIR).filePath("comps.txt");
  if (!QFile::exists(path)) GTEST_SKIP() << "no shipped comps.txt yet";
  ProgramFolderFixture folder(ReadFileBytes(path));
  ScriptedDialogs dialogs;
  TFRForm form(folder.Folder());
  // Any message box shown while loading is joined into the failure text.
  EXPECT_TRUE(dialogs.messageTexts().isEmpty()) << dialogs.messageTexts().join("; ").toStdString();
  EXPECT_TRUE(form.State.Loaded);
  EXPECT_FALSE(form.State.Table.Languages.empty());
  EXPECT_GT(form.DestModel->rowCount(), 0);
  EXPECT_FALSE(form.State.Modified()) << "a language is shorter than the first one";
  EXPECT_TRUE(form.close());
}

}  // namespace
