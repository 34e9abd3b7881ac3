/*
 * Checks that every language of a table has the same shape: the number of forms, the components in
 * each form position and the number of phrases. Shape builds a language from bare counts. The
 * parameterised cases feed whole tables to ValidateLanguages and compare its report line by line.
 * The last test runs the check on the globally loaded table, then reads a second table from a file
 * without touching the loaded one.
 */
#include "CompsCheck.h"
#include "LanguageFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A language by shape: one component count per form (forms named F1, F2, ...) and a
// number of phrases.
tkalba Shape(const std::string& name, const std::vector<size_t>& components, size_t phrases) {
  tkalba language;
  language.Name = name;
  for (size_t j = 0; j < components.size(); ++j) {
    tforma form;
    form.Name = "F" + std::to_string(j + 1);
    // Every component is the same placeholder, because only how many a form holds matters to the
    // check.
    form.Components.resize(components[j], tkomponentas{"C", "TLabel", "", ""});
    language.Forms.push_back(std::move(form));
  }
  language.Phrases.assign(phrases, "p");
  return language;
}

struct ShapeCase {
  const char* what;
  TKalbos table;
  std::string report;
};
// Lets gtest name a failing case by its description instead of dumping the whole table.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.what; }

class ShapeReport : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeReport, ListsEveryDifferenceAgainstTheFirstLanguageThatHasSomething) {
  EXPECT_EQ(ValidateLanguages(GetParam().table), GetParam().report);
}

std::vector<size_t> ManyForms(size_t count, size_t components) { return std::vector<size_t>(count, components); }

// In each report line the first number is the reference count and the second is the differing
// language's own. In the empty-form case, A's F1 has 0 components, so B's 4 becomes the reference
// and C's 3 is reported as yra:4 turi buti:3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeReport,
    ::testing::Values(
        ShapeCase{"empty table", {}, ""},
        ShapeCase{"same shape", {Shape("English", {2, 3}, 4), Shape("Polski", {2, 3}, 4)}, ""},
        ShapeCase{"phrase count", {Shape("English", {}, 3), Shape("Polski", {}, 4)}, "Polski turi skirtinga kieki zinuciu\r\n"},
        ShapeCase{"components of form 2",
                  {Shape("English", {1, 10}, 0), Shape("Polski", {1, 9}, 0)},
                  "F2 turi skirtinga kieki komponentu Polski (yra:10 turi buti:9\r\n"},
        ShapeCase{"no phrases sets no reference",
                  {Shape("A", {}, 0), Shape("B", {}, 5), Shape("C", {}, 4)},
                  "C turi skirtinga kieki zinuciu\r\n"},
        ShapeCase{"nothing after a reference is a difference",
                  {Shape("A", {3}, 5), Shape("B", {0}, 0)},
                  "F1 turi skirtinga kieki komponentu B (yra:3 turi buti:0\r\nB turi skirtinga kieki zinuciu\r\n"},
        ShapeCase{"an empty form leaves its reference to the next language",
                  {Shape("A", {0, 2}, 1), Shape("B", {4, 2}, 1), Shape("C", {3, 2}, 1)},
                  "F1 turi skirtinga kieki komponentu C (yra:4 turi buti:3\r\n"},
        ShapeCase{"an extra form sets the reference of its position",
                  {Shape("A", {1, 1}, 1), Shape("B", {1, 1, 7}, 1), Shape("C", {1, 1, 6}, 1)},
                  "B turi skirtinga kieki formu\r\n"
                  "C turi skirtinga kieki formu\r\n"
                  "F3 turi skirtinga kieki komponentu C (yra:7 turi buti:6\r\n"},
        ShapeCase{"order within a language: forms, components, phrases",
                  {Shape("A", {2, 2}, 2), Shape("B", {1, 3, 1}, 3)},
                  "B turi skirtinga kieki formu\r\n"
                  "F1 turi skirtinga kieki komponentu B (yra:2 turi buti:1\r\n"
                  "F2 turi skirtinga kieki komponentu B (yra:2 turi buti:3\r\n"
                  "B turi skirtinga kieki zinuciu\r\n"},
        // Counts past 255 and form positions past 21 are compared like any other.
        ShapeCase{"big counts", {Shape("A", {300}, 1), Shape("B", {44}, 1)},
                  "F1 turi skirtinga kieki komponentu B (yra:300 turi buti:44\r\n"},
        ShapeCase{"many forms", {Shape("A", ManyForms(30, 2), 1), [] {
                                   tkalba b = Shape("B", ManyForms(30, 2), 1);
                                   // Drops one component from form 26 only, so exactly one line
                                   // names F26, with 2 against 1.
                                   b.Forms[25].Components.pop_back();
                                   return b;
                                 }()},
                  "F26 turi skirtinga kieki komponentu B (yra:2 turi buti:1\r\n"}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return "case" + std::to_string(info.index); });

TEST(ShapeCheck, ChecksTheLoadedTableAndReadsAnotherWithoutDisturbingIt) {
  ResetLanguages();
  // Loads into the global Languages table: English has two phrases and Polski has one.
  LoadedTable loaded("%English\t0\t0\r\n$a\r\n$b\r\n%Polski\t238\t0\r\n$a\r\n");
  ASSERT_TRUE(loaded.ok);
  std::string report = "stale";
  // This overload checks the loaded table and replaces whatever the string held before.
  ValidateLanguages(report);
  EXPECT_EQ(report, "Polski turi skirtinga kieki zinuciu\r\n");

  QTemporaryDir dir;
  const QString other = dir.filePath("comps.txt");
  QFile file(other);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("%Lithuanian\t186\t1\r\n=Form1\tRUX\r\n$x\r\n");
  file.close();
  TKalbos table;
  std::string error;
  ASSERT_TRUE(ReadLanguageTable(other, table, error));
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].Name, "Lithuanian");
  // Reading into a separate table leaves the loaded Polski entry in place.
  ASSERT_EQ(Languages.size(), 2u);
  EXPECT_EQ(Languages[1].Name, "Polski");

  // A missing file fails with the bare file name in the error and still leaves Languages
  // unchanged.
  EXPECT_FALSE(ReadLanguageTable(dir.filePath("none.txt"), table, error));
  EXPECT_EQ(error, "Not found none.txt");
  EXPECT_EQ(Languages.size(), 2u);
  ResetLanguages();
}

}  // namespace
