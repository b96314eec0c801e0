// The template generator's own checks: a faulty row of the table is reported
// with its line and writes nothing; numbers are written in their shortest
// form.
#include "StaffTemplateTable.h"

#include <gtest/gtest.h>

namespace {

using stafftemplates::readTable;

// The 27 values in column order. The adjacent literals "0." and "1" join into the single cell
// "0.1".
const QString kValues = "6.0\t0.2\t0.1\t0.3\t0.39\t0.0\t0.0\t0.08\t0.06\t0.2\t0.04\t0.03\t0.05\t0."
                        "1\t0\t1\t1\t1\t0\t1\t8\t0.7\t0\t0\t0.1\t0.5\t1";

QString table(const QString& row)
{
    return "# comment\nid\tname\t" + stafftemplates::valueColumns().join('\t') + "\n" + row + "\n";
}

// Replaces one of the 27 values, counted from 0 after id and name, and keeps a valid id and name.
// For example, column 2 is the value the tests name chordsYFactor and column 20 is visibleCount.
QString withValue(int column, const QString& value)
{
    QStringList values = kValues.split('\t');
    values[column] = value;
    return "HDJ6vO9BSbNcMMjT4edT\tFull Analysis\t" + values.join('\t');
}

TEST(StaffTemplateTable, AWellFormedRowBecomesOneTemplate)
{
    QString error;
    const auto rows = readTable(table("HDJ6vO9BSbNcMMjT4edT\tFull Analysis\t" + kValues), &error);
    ASSERT_EQ(rows.size(), 1u) << error.toStdString();
    // 27 values, which is the 29 cells of a row less its id and name.
    EXPECT_EQ(rows[0].values.size(), 27);
    const QString xml = QString::fromUtf8(stafftemplates::resourceXML(rows));
    EXPECT_TRUE(xml.contains("<isUserFile>0</isUserFile>"));
    // The data keeps the values in column order, joined by commas, with each number in the form it
    // was written.
    EXPECT_TRUE(
        xml.contains("<data>6.0,0.2,0.1,0.3,0.39,0.0,0.0,0.08,0.06,0.2,0.04,0.03,0.05,0.1,0,1,1,1,0,1,8,0.7,0,0,"
                     "0.1,0.5,1</data>"));
}

TEST(StaffTemplateTable, FaultyRowsAreReportedWithTheirLine)
{
    // The cases check a range, a non-number, a 0/1 flag, both bounds of a whole count from 1 to
    // 16, and an id of other than 20 letters and digits. They also check a name with a character
    // that needs escaping, a row with only id, name and one value (3 cells), and a repeated id
    // reported at its second row.
    const struct {
        QString row;
        QString message;
    } cases[] = {
        {withValue(2, "4.0"), "chordsYFactor 4.0 lies outside"}, // above the Chord Y slider
        {withValue(1, "-3.5"), "verticalSpacingBetweenStavesFactor -3.5 lies outside"},
        {withValue(7, "x"), "chordInkPenFactor \"x\" is no number"},
        {withValue(15, "true"), "showScales must be 0 or 1"},
        {withValue(20, "0"), "visibleCount must be a whole number from 1 to 16"},
        {withValue(20, "17"), "visibleCount must be a whole number from 1 to 16"},
        {"short\tname\t" + kValues, "id \"short\" is not 20 letters and digits"},
        {"../../etc/passwd0000\tname\t" + kValues, "is not 20 letters and digits"},
        {"HDJ6vO9BSbNcMMjT4edT\tJazz/Pop\t" + kValues, "needs escaping"},
        {"HDJ6vO9BSbNcMMjT4edT\tname\t0.2", "3 cells, 29 expected"},
        {"HDJ6vO9BSbNcMMjT4edT\tA\t" + kValues + "\nHDJ6vO9BSbNcMMjT4edT\tB\t" + kValues, "line 4: id"},
    };
    for (const auto& c : cases) {
        QString error;
        // Any faulty row refuses the whole table.
        EXPECT_TRUE(readTable(table(c.row), &error).empty()) << c.row.toStdString();
        EXPECT_TRUE(error.contains(c.message)) << error.toStdString();
    }
    QString error;
    // A header of only id and name is refused by its columns alone, before any row is read.
    EXPECT_TRUE(readTable("id\tname\n", &error).empty());
    EXPECT_TRUE(error.contains("the columns must be")) << error.toStdString();
}

TEST(StaffTemplateTable, NumbersTakeTheirShortestForm)
{
    // Whole numbers keep ".0". The float 0.1 widened to double shows every digit needed to give
    // back that double, and so does 0.30000000000000004.
    const std::pair<double, QString> cases[] = {{6, "6.0"},
                                                {0.2, "0.2"},
                                                {-0.5, "-0.5"},
                                                {double(0.1f), "0.10000000149011612"},
                                                {0.30000000000000004, "0.30000000000000004"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(stafftemplates::numberText(value), text);
}

} // namespace
