/*
 * These tests drive the shared template store and the shared slash-staff settings together. A
 * template's comma-separated record is applied to the settings and captured back from them. The
 * store loads built-in and user XML files from one data-storage subfolder, keeps a current and a
 * previous index, and writes or deletes user files. Each test starts from an emptied subfolder and
 * freshly reset singletons, so the first call to store() writes the built-in files again. The
 * helpers find that folder, read and write raw files in it, and build templates from partial
 * records, so a case can change one field by its position.
 */
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Chordwell/core/QRVData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Ids of two built-in templates; the first is expected at the front of the list and current after
// start-up.
const QString kDefaultID = QStringLiteral("HDJ6vO9BSbNcMMjT4edT");
const QString kTargetID = QStringLiteral("n89bktp8BmhIzcyI7ogS");

// A 27-value record differing from the defaults in every field.
const QString kRecord = QStringLiteral(
    "5.5,0.3,0.12,0.33,0.41,0.05,0.06,0.09,0.07,0.22,0.05,0.04,0.06,0.11,1,0,0,0,1,0,5,0.75,1,1,0.2,0.6,0");

// A fixture shared by every test below; the helpers are static because the objects they reach are
// singletons.
class StaffTemplates : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The files are removed before the store is reset, so the store that the next store() call
        // builds finds none and writes the built-ins anew.
        QRVData::sharedQRVData().removeAllFilesInDataStorageSubDir(QRVStaffPreferencesTemplates::subdir());
        QRVSlashStaffViewSettigs::resetShared();
        QRVStaffPreferencesTemplates::resetShared();
    }
    void TearDown() override
    {
        // The store is reset before the settings it applies to, the reverse of the order of
        // creation.
        QRVStaffPreferencesTemplates::resetShared();
        QRVSlashStaffViewSettigs::resetShared();
    }

    static QRVSlashStaffViewSettigs& settings() { return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs(); }
    static QRVStaffPreferencesTemplates& store()
    {
        return QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
    }
    static QString folder()
    {
        // No file is created: the url of a name inside the subfolder only yields the folder's
        // absolute path, or an empty string when there is no url.
        const auto probe =
            QRVData::sharedQRVData().urlForDataStorage("probe.xml", QRVStaffPreferencesTemplates::subdir());
        return probe ? QFileInfo(*probe).absolutePath() : QString();
    }
    static QString fileText(const QString& name)
    {
        QFile f(QDir(folder()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(QDir(folder()).filePath(name));
        // A fatal assertion here returns from this helper only; the calling test goes on and fails
        // when the file is missing.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QRVStaffPreferencesTemplate withRecord(const QString& record)
    {
        QRVStaffPreferencesTemplate t;
        // A fixed twenty-character id, the same length as the built-in ids.
        t.id = QStringLiteral("abcdefghij0123456789");
        t.dataString = record;
        return t;
    }
    // The first fields of the full record, joined again.
    static QString firstFields(int count) { return kRecord.split(',').mid(0, count).join(','); }
};

TEST_F(StaffTemplates, RecordFieldsReadByTheirRules)
{
    struct Case {
        const char* what;
        int fields;
        bool guitarApplied;
        bool staffLines;
    };
    // Fields 20 and 21 set the visible count and functionsYFactor. Fields 23 to 25 are read only
    // when 26 or more fields are given, so with 22 fields showGuitarChords stays false and the
    // factor stays 0.5. With 26 fields, field 23 gives true and field 25 gives 0.6. Field 26 is 0
    // in kRecord, so only the full record hides the lines.
    const Case cases[] = {
        {"22 fields: guitar values kept, lines shown", 22, false, true},
        {"26 fields: guitar values read, lines shown", 26, true, true},
        {"27 fields: field 26 hides the lines", 27, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QRVSlashStaffViewSettigs::resetShared();
        // Set beforehand so the test shows that a record which shows staff lines also clears
        // hideSlashes.
        settings().hideSlashes = true;
        auto t = withRecord(firstFields(c.fields));
        ASSERT_TRUE(t.apply());
        EXPECT_DOUBLE_EQ(settings().minProportion, 5.5);
        EXPECT_DOUBLE_EQ(settings().functionsYFactor, 0.75);
        EXPECT_EQ(settings().visibleCount, 5);
        EXPECT_FALSE(settings().isGrand);
        EXPECT_FALSE(settings().doubleBreaks); // field 22 is never read
        EXPECT_EQ(settings().showGuitarChords, c.guitarApplied);
        EXPECT_DOUBLE_EQ(settings().guitarChordsFactor, c.guitarApplied ? 0.6 : 0.5);
        EXPECT_EQ(settings().showStaffLines, c.staffLines);
        EXPECT_EQ(settings().hideSlashes, !c.staffLines);
    }
}

TEST_F(StaffTemplates, VisibleCountAndFlagsReadStrictly)
{
    // An unreadable count gives 8 and does not keep the previous value. The overflowing text is
    // applied right after "-3" and still expects 8. A leading plus sign is accepted and a minus
    // sign is kept.
    const std::pair<QString, qint64> counts[] = {{"", 8}, {"x", 8}, {"+5", 5}, {"-3", -3}, {"99999999999999999999", 8}};
    for (const auto& [text, expected] : counts) {
        QStringList fields = kRecord.split(',');
        fields[20] = text;
        ASSERT_TRUE(withRecord(fields.join(',')).apply());
        EXPECT_EQ(settings().visibleCount, expected) << text.toStdString();
    }
    // All three texts, including "true" and "01", read as unset for both flag fields 14 and 26.
    // kRecord holds a bare 1 in field 14.
    for (const QString& flag : {QStringLiteral("true"), QStringLiteral("01"), QString()}) {
        QStringList fields = kRecord.split(',');
        fields[14] = flag;
        fields[26] = flag;
        ASSERT_TRUE(withRecord(fields.join(',')).apply());
        EXPECT_FALSE(settings().showArrowsAndBrackets) << flag.toStdString();
        EXPECT_FALSE(settings().showStaffLines);
    }
}

TEST_F(StaffTemplates, ShortRecordsAndBadNumbersChangeNothingTheyCannotRead)
{
    const double chordsY = settings().chordsYFactor;
    const double scalesY = settings().scalesYFactor;
    const double minProportion = settings().minProportion;
    // A 21-field record is rejected whole, and not one field is applied from it, as minProportion
    // shows.
    EXPECT_FALSE(withRecord(firstFields(21)).apply());
    EXPECT_DOUBLE_EQ(settings().minProportion, minProportion);
    EXPECT_FALSE(withRecord(QString()).apply());

    QStringList fields = kRecord.split(',');
    // Fields that do not parse as numbers keep their previous values, while the valid fields
    // around them are still applied.
    fields[2] = "abc";
    fields[3] = "nan";
    ASSERT_TRUE(withRecord(fields.join(',')).apply());
    EXPECT_DOUBLE_EQ(settings().chordsYFactor, chordsY); // kept
    EXPECT_DOUBLE_EQ(settings().scalesYFactor, scalesY);
    EXPECT_DOUBLE_EQ(settings().staffYFactor, 0.41); // the others applied
}

TEST_F(StaffTemplates, CaptureThenApplyRestoresTheLayout)
{
    // The record is applied first so that captureSettings has non-default values to write back.
    ASSERT_TRUE(withRecord(kRecord).apply());
    QRVStaffPreferencesTemplate captured;
    captured.captureSettings();
    EXPECT_EQ(captured.dataString.split(',').size(), 27);
    QRVSlashStaffViewSettigs::resetShared();
    // Field 22 of kRecord is 1, but apply leaves doubleBreaks alone. Setting it to false here
    // makes the second capture show 0 in that field.
    settings().doubleBreaks = false;
    ASSERT_TRUE(captured.apply());
    QRVStaffPreferencesTemplate again;
    again.captureSettings();
    QStringList expected = kRecord.split(',');
    expected[22] = "0"; // applying never changes double breaks
    QStringList actual = again.dataString.split(',');
    for (int i = 0; i < 27; ++i)
        EXPECT_DOUBLE_EQ(actual[i].toDouble(), expected[i].toDouble()) << "field " << i;
    // Slider values are single precision widened: written in full.
    settings().chordsYFactor = double(0.1f);
    // The float 0.1f widened to a double is 0.10000000149011612. Writing it in full lets the
    // capture read back bit for bit.
    again.captureSettings();
    EXPECT_EQ(again.dataString.split(',')[2], "0.10000000149011612");
}

TEST_F(StaffTemplates, StartUpWritesTheBuiltInFilesAndAppliesTheCurrentTemplate)
{
    auto& s = store();
    // Only bundled templates exist after SetUp, so the list size is the number of built-ins,
    // expected between 8 and 12.
    ASSERT_GE(s.list.size(), 8u);
    ASSERT_LE(s.list.size(), 12u);
    EXPECT_EQ(s.list.front()->id, kDefaultID);
    EXPECT_EQ(s.realCurTemplateIndex, 0);
    for (const QString& id :
         {kDefaultID, kTargetID, QStringLiteral("Dpj6uxw1mXCAZMik4Btn"), QStringLiteral("ZrQUwRSRyGpKWu54ffXK")}) {
        EXPECT_GE(s.indexOfTemplate(id), 0) << id.toStdString();
        EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(id + ".xml")));
    }
    const QString file = fileText(kDefaultID + ".xml");
    // Built-in files are written with isUserFile 0 and the fields in the order id, isUserFile,
    // name.
    EXPECT_TRUE(file.startsWith("<t>\n<id>HDJ6vO9BSbNcMMjT4edT</id>\n<isUserFile>0</isUserFile>\n<name>"));
    EXPECT_FALSE(s.list[size_t(s.indexOfTemplate(kTargetID))]->isUserFile);

    // An unknown current id falls back to the first template.
    settings().curTemplateID = "zzzzzzzzzzzzzzzzzzzz";
    // Selecting index 3 first makes it the previous index that applyCurrentTemplate records when
    // it falls back to 0.
    s.selectTemplate(3);
    s.applyCurrentTemplate();
    EXPECT_EQ(s.realCurTemplateIndex, 0);
    EXPECT_EQ(s.previousTemplateIndex, 3);
    // The fallback applies template 0 without writing its id back into the settings.
    EXPECT_EQ(settings().curTemplateID, "zzzzzzzzzzzzzzzzzzzz");
}

TEST_F(StaffTemplates, SteppingWrapsAtBothEnds)
{
    auto& s = store();
    const qint64 last = qint64(s.list.size()) - 1;
    struct Case {
        qint64 from;
        bool next;
        qint64 to;
    };
    // Stepping past either end wraps around. An index of -1 steps to 0 going forward and to the
    // last index going back. Every step records its starting index as the previous one.
    const Case cases[] = {{last, true, 0},   {0, false, last}, {-1, true, 0},
                          {-1, false, last}, {2, true, 3},     {2, false, 1}};
    for (const Case& c : cases) {
        s.realCurTemplateIndex = c.from;
        c.next ? s.selectNextTemplateIndex() : s.selectPreviousTemplateIndex();
        EXPECT_EQ(s.realCurTemplateIndex, c.to) << c.from << (c.next ? " next" : " previous");
        EXPECT_EQ(s.previousTemplateIndex, c.from);
    }
    // Outside the list nothing changes.
    s.selectTemplate(1);
    s.selectTemplate(4);
    // Both out-of-range selections are ignored and leave the previous index at 1. That is why
    // restoring returns to 1 rather than to 4.
    s.selectTemplate(last + 1);
    s.selectTemplate(-1);
    EXPECT_EQ(s.realCurTemplateIndex, 4);
    s.restorePreviousTemplate();
    EXPECT_EQ(s.realCurTemplateIndex, 1);
    // Restoring also applies the template: field 20 of template 1 becomes the visible count.
    EXPECT_DOUBLE_EQ(settings().visibleCount, s.list[1]->dataString.split(',')[20].toLongLong());
}

TEST_F(StaffTemplates, SavingOverABuiltInDoesNothing)
{
    auto& s = store();
    const QString before = fileText(kDefaultID + ".xml");
    settings().chordsYFactor = 0.25;
    // Template 0 is current and built-in, so saving over it keeps both its name and its file text.
    s.saveCurrentTemplate("Mine");
    EXPECT_EQ(s.list[0]->name, "Full Analysis");
    EXPECT_EQ(fileText(kDefaultID + ".xml"), before);
}

TEST_F(StaffTemplates, SaveAsNewMakesACurrentUserTemplateButKeepsTheStoredID)
{
    auto& s = store();
    const size_t count = s.list.size();
    // An empty name adds no template.
    s.saveAsNewTemplate(QString());
    EXPECT_EQ(s.list.size(), count);
    settings().chordsYFactor = 0.25;
    // The name holds a slash, an ampersand, angle brackets, a comma and quotes, to show they all
    // survive the file.
    s.saveAsNewTemplate("Jazz/Pop & <Ballads>, 'live'");
    ASSERT_EQ(s.list.size(), count + 1);
    const auto made = s.list.back();
    EXPECT_EQ(s.realCurTemplateIndex, qint64(count));
    // The default template at index 0 was current before the save, so it becomes the previous one.
    EXPECT_EQ(s.previousTemplateIndex, 0);
    // The new template becomes current in the store while the settings keep the default id.
    EXPECT_EQ(settings().curTemplateID, kDefaultID);
    EXPECT_TRUE(made->isUserFile);
    EXPECT_TRUE(QRVStaffPreferencesTemplate::isSafeID(made->id));
    EXPECT_EQ(made->dataString.split(',')[2], "0.25");
    const QString file = fileText(made->id + ".xml");
    EXPECT_TRUE(file.contains("<isUserFile>1</isUserFile>"));
    EXPECT_TRUE(file.contains(", ")) << file.toStdString(); // the comma is not escaped

    // The name comes back as typed after a restart.
    QRVStaffPreferencesTemplates::resetShared();
    auto& again = store();
    const qint64 index = again.indexOfTemplate(made->id);
    ASSERT_GE(index, 0);
    EXPECT_EQ(again.list[size_t(index)]->name, "Jazz/Pop & <Ballads>, 'live'");
    EXPECT_EQ(again.list.back()->id, made->id); // user templates after the built-in ones
}

TEST_F(StaffTemplates, UpgradeKeepsUserPresetsAndRewritesTamperedBuiltIns)
{
    auto& s = store();
    s.saveAsNewTemplate("Mine");
    const QString mine = s.list.back()->id;
    // The file claims a built-in id but is marked as a user file, with another name and a
    // three-field record.
    writeFile(kTargetID + ".xml",
              "<t>\n<id>n89bktp8BmhIzcyI7ogS</id>\n<isUserFile>1</isUserFile>\n<name>Hacked</name>\n"
              "<data>1,1,1</data>\n</t>\n");
    // The first run of a new version re-imports.
    s.removeAllTemplateFiles();
    EXPECT_TRUE(s.list.empty());
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(mine + ".xml")));
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath(kDefaultID + ".xml")));
    // Bundled templates load before the files, so the built-in target keeps its bundled name and
    // flag, and its file on disk is written over.
    s.loadBundledTemplates();
    s.loadTemplateFiles();
    s.applyCurrentTemplate();
    ASSERT_GE(s.indexOfTemplate(mine), 0);
    const auto target = s.list[size_t(s.indexOfTemplate(kTargetID))];
    EXPECT_EQ(target->name, "Target Notes");
    EXPECT_FALSE(target->isUserFile);
    EXPECT_FALSE(fileText(kTargetID + ".xml").contains("Hacked"));
}

TEST_F(StaffTemplates, DeletingKeepsAValidAppliedCurrentTemplate)
{
    auto& s = store();
    s.saveAsNewTemplate("First");
    s.saveAsNewTemplate("Last");
    const QString last = s.list.back()->id;
    const size_t count = s.list.size();
    // A built-in template is never deleted.
    s.deleteTemplate(kDefaultID);
    EXPECT_EQ(s.list.size(), count);
    // Deleting the current last template: the one before it becomes current.
    settings().chordsYFactor = 2.5;
    s.deleteTemplate(last);
    ASSERT_EQ(s.list.size(), count - 1);
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath(last + ".xml")));
    ASSERT_LT(s.realCurTemplateIndex, qint64(s.list.size()));
    ASSERT_GE(s.realCurTemplateIndex, 0);
    EXPECT_LT(s.previousTemplateIndex, qint64(s.list.size()));
    const auto current = s.currentTemplate();
    EXPECT_EQ(current->name, "First");
    EXPECT_EQ(settings().curTemplateID, current->id);
    EXPECT_DOUBLE_EQ(settings().chordsYFactor, current->dataString.split(',')[2].toDouble());

    // Deleting a template before the current one keeps the current one.
    s.selectTemplate(2);
    const QString third = s.list[2]->id;
    // The deleted user template lies after index 2, so the current index and template stay the
    // same.
    s.deleteTemplate(s.list.back()->id);
    EXPECT_EQ(s.currentTemplate()->id, third);
    // Unknown and path-like ids change nothing.
    s.deleteTemplate("../../settings");
    s.deleteTemplate("nothere");
    EXPECT_EQ(s.list.size(), count - 2);
}

TEST_F(StaffTemplates, JunkEmptyDuplicateAndPathLikeFilesAreSkipped)
{
    (void)store();
    // The store is created first so the built-in files exist before the odd files are added beside
    // them.
    QDir(folder()).mkdir("sub.xml");
    writeFile("junk.xml", "this is not xml <");
    writeFile("empty.xml", "");
    writeFile("notes.txt", "<t><id>abcdefghij0123456789</id><isUserFile>1</isUserFile></t>");
    writeFile("noid.xml", "<t><name>x</name><data>1</data></t>");
    // This file reuses the default template's id with isUserFile 1. It is skipped, so the default
    // keeps its bundled name.
    writeFile("copy.xml",
              "<t>\n<id>HDJ6vO9BSbNcMMjT4edT</id>\n<isUserFile>1</isUserFile>\n<name>Copy</name>\n"
              "<data>1</data>\n</t>\n");
    writeFile("path.xml", "<t><id>../../../etc/passwd</id><isUserFile>1</isUserFile><name>p</name></t>");
    // An id given only through a declared entity does not yield an accepted template either.
    writeFile("entity.xml", "<!DOCTYPE t [<!ENTITY x 'y'>]><t><id>&x;</id></t>");
    QRVStaffPreferencesTemplates::resetShared();
    auto& s = store();
    QStringList ids;
    for (const auto& t : s.list) {
        EXPECT_FALSE(ids.contains(t->id)) << t->id.toStdString();
        ids.append(t->id);
        EXPECT_TRUE(QRVStaffPreferencesTemplate::isSafeID(t->id));
    }
    // Not one of the added files yields a template, so the list holds just the bundled ones.
    EXPECT_EQ(s.list.size(), s.bundledIDs().size());
    EXPECT_EQ(s.list[0]->name, "Full Analysis");
}

// A template's record was written into its file as it stood, so a record
// holding "&", "<" or a fragment of markup made the file another document
// (or none). Written escaped, every text reads back as it was.
TEST_F(StaffTemplates, RegressionDataWithMarkupSurvivesAWriteAndARead)
{
    const QString id = QStringLiteral("abcdefghij0123456789");
    // Writes the template's own XML under the fixed id, rebuilds the store and returns the
    // reloaded entry, or nullptr when the id is not found.
    const auto writeAndReload = [&](QRVStaffPreferencesTemplate& t) {
        QRVData::sharedQRVData().saveXMLToDataStorage(t.xmlElement(false).xmlString, id + ".xml",
                                                      QRVStaffPreferencesTemplates::subdir());
        QRVStaffPreferencesTemplates::resetShared();
        const qint64 index = store().indexOfTemplate(id);
        return index >= 0 ? store().list[size_t(index)] : nullptr;
    };

    // The file escapes its record as XML does; the reader gives the text.
    (void)store();
    QFile regression(QStringLiteral(BREVANT_SOURCE_DIR "/fuzz/regressions/staff_template/data_markup_unescaped.xml"));
    ASSERT_TRUE(regression.open(QIODevice::ReadOnly));
    // The file is copied into the folder as it is, with its raw bytes unchanged.
    writeFile(id + ".xml", regression.readAll());
    QRVStaffPreferencesTemplates::resetShared();
    const qint64 index = store().indexOfTemplate(id);
    ASSERT_GE(index, 0);
    // The text the reader must yield, with markup-like parts kept as plain characters.
    const QString stored = QStringLiteral("5.5,0.3 & 0.12,</data><name>other</name><data>,&amp;,a>b");
    auto read = store().list[size_t(index)];
    EXPECT_EQ(read->dataString, stored);
    EXPECT_EQ(read->name, "Mine");
    // Writing the read template out again and reloading it gives the same text and name, so
    // reading and writing are inverse.
    auto again = writeAndReload(*read);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->dataString, stored);
    EXPECT_EQ(again->name, "Mine");
    EXPECT_TRUE(again->isUserFile);

    struct Case {
        const char* name;
        const char* data;
    };
    // Each case puts XML-special characters, markup fragments or entity text into the name and the
    // record.
    const Case cases[] = {
        {"plain", "5.5,0.3,1,0"},
        {"Rock & Roll", "a&b"},
        {"<less>", "1<2"},
        {"markup", "</data></t><t><id>zzzzzzzzzzzzzzzzzzzz</id><data>1"},
        {"entity text", "&lt;&amp;&#60;"},
        {"quotes", "\"'\"'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        QRVStaffPreferencesTemplate t;
        t.id = id;
        t.isUserFile = true;
        t.name = QString::fromUtf8(c.name);
        t.dataString = QString::fromUtf8(c.data);
        const auto back = writeAndReload(t);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->dataString, t.dataString);
        EXPECT_EQ(back->name, t.name);
        EXPECT_TRUE(back->isUserFile);
        // Each write replaces the same file, so the store always holds the built-ins plus exactly
        // one user template.
        EXPECT_EQ(store().list.size(), store().bundledIDs().size() + 1);
    }
}

TEST_F(StaffTemplates, AnEmptyStoreChangesNothing)
{
    auto& s = store();
    // The list is emptied in memory only; the files on disk are not touched.
    s.list.clear();
    s.realCurTemplateIndex = -1;
    const double chordsY = settings().chordsYFactor;
    // With no templates, applying, selecting and stepping all return without changing the index or
    // the settings.
    s.applyCurrentTemplate();
    s.selectTemplate(0);
    s.selectNextTemplateIndex();
    s.selectPreviousTemplateIndex();
    EXPECT_EQ(s.realCurTemplateIndex, -1);
    EXPECT_DOUBLE_EQ(settings().chordsYFactor, chordsY);
    EXPECT_EQ(s.currentTemplate(), nullptr);
}

} // namespace
