/*
 * Keeps the staff templates in one list, with a current and a previous index into it, and mirrors
 * the current template's id in the shared slash-staff settings. On first use it reads the resource
 * and writes each built-in template to its file. It then rebuilds the list from the folder alone
 * and applies the current template. Whenever the list changes, both indexes must be brought back
 * to their templates, as deleteTemplate does. One templateParser serves every read and is reset
 * after each.
 */
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"

#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Chordwell/core/DeviceType.h"
#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/Console.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace {

QRVSlashStaffViewSettigs& settings()
{
    return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
}

std::optional<QRVStaffPreferencesTemplates>& sharedSlot()
{
    // An optional rather than a plain static, so resetShared can destroy the store and the next
    // call can build a fresh one.
    static std::optional<QRVStaffPreferencesTemplates> store;
    return store;
}

// Template files are small; anything larger is not one of ours.
constexpr qint64 kMaxTemplateFileBytes = 64 * 1024;

} // namespace

QRVStaffPreferencesTemplates::QRVStaffPreferencesTemplates()
    : datix(&QRVData::sharedQRVData())
{
}

QRVStaffPreferencesTemplates& QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates()
{
    auto& slot = sharedSlot();
    if (!slot) {
        slot.emplace(QRVStaffPreferencesTemplates());
        // The order matters. loadTemplateFiles ranks by the resource's ids and finds the built-in
        // files only after loadBundledTemplates wrote them. applyCurrentTemplate needs the
        // finished list.
        slot->loadBundledTemplates();
        slot->loadTemplateFiles();
        slot->applyCurrentTemplate();
    }
    return *slot;
}

void QRVStaffPreferencesTemplates::resetShared()
{
    sharedSlot().reset();
}

void QRVStaffPreferencesTemplates::writeTemplateFile(QRVStaffPreferencesTemplate& t, bool capture)
{
    // The id becomes a file name, so an id that fails isSafeID is only reported.
    if (!QRVStaffPreferencesTemplate::isSafeID(t.id)) {
        plat::Console::log(
            QStringLiteral("Staff template \"%1\" not written: its id is not 20 letters and digits").arg(t.id));
        return;
    }
    datix->saveXMLToDataStorage(t.xmlElement(capture).xmlString, t.id + QStringLiteral(".xml"), subdir());
}

void QRVStaffPreferencesTemplates::loadBundledTemplates()
{
    const QString name =
        DeviceType::IS_IPHONE() ? QStringLiteral("iphonestafftemplates") : QStringLiteral("stafftemplates");
    const auto path = datix->bundleURL(name, QStringLiteral("xml"), false);
    list.clear();
    bundledTemplateIDs.clear();
    auto parser = path ? plat::XMLParser::fromFile(*path) : nullptr;
    // Without the resource, the list and the resource ids stay empty, so every file found later
    // ranks as a user template.
    if (!parser) {
        plat::Console::log(QStringLiteral("Staff templates resource %1.xml not found").arg(name));
        return;
    }
    // A malformed resource is only logged; the templates read before the error are still taken.
    if (!templateParser.read(*parser))
        plat::Console::log(QStringLiteral("Staff templates resource: %1").arg(parser->errorString()));
    list = templateParser.templates;
    templateParser.reset();
    for (const auto& t : list) {
        // Built-in templates are never the user's, whatever the resource says.
        t->isUserFile = false;
        if (!bundledTemplateIDs.contains(t->id))
            bundledTemplateIDs.append(t->id);
        // A template with an unsafe id gets no file, so the folder read drops it even though its
        // id stays among the resource ids.
        if (!QRVStaffPreferencesTemplate::isSafeID(t->id)) {
            writeTemplateFile(*t, false); // reports the id
            continue;
        }
        // A file that already holds the resource's text is left as it is
        // (a start-up then writes nothing); any other is replaced.
        const QString text = t->xmlElement(false).xmlString;
        const auto path = datix->urlForDataStorage(t->id + QStringLiteral(".xml"), subdir());
        QFile existing(path.value_or(QString()));
        // Comparing sizes first avoids reading a file whose length already differs. The bytes
        // compared are the UTF-8 of the element text.
        if (path && existing.size() == text.toUtf8().size() && existing.open(QIODevice::ReadOnly) &&
            existing.readAll() == text.toUtf8())
            continue;
        datix->saveXMLToDataStorage(text, t->id + QStringLiteral(".xml"), subdir());
    }
}

void QRVStaffPreferencesTemplates::loadTemplateFiles()
{
    list.clear();
    struct Found {
        std::shared_ptr<QRVStaffPreferencesTemplate> t;
        QDateTime created;
    };
    std::vector<Found> found;
    QStringList seen;
    QStringList files = datix->getAllFilesURLsInDataStorageSubDir(subdir());
    // Sorting makes the outcome repeatable: with a repeated id, the file first in path order wins,
    // and the stable sort keeps this order among equals.
    files.sort();
    for (const QString& path : files) {
        const QFileInfo info(path);
        const auto skip = [&](const QString& why) {
            plat::Console::log(QStringLiteral("Staff template file %1 skipped: %2").arg(info.fileName(), why));
        };
        if (!info.isFile() || info.suffix() != QLatin1String("xml")) {
            skip(QStringLiteral("not an .xml file"));
            continue;
        }
        auto parser = plat::XMLParser::fromFile(path, kMaxTemplateFileBytes);
        if (!parser) {
            skip(QStringLiteral("unreadable or too large"));
            continue;
        }
        // Fresh state for every file: nothing of the previous one is kept.
        if (!templateParser.read(*parser) || !templateParser.curTemplate) {
            skip(QStringLiteral("holds no template"));
            templateParser.reset();
            continue;
        }
        // A file holding several "t" elements gives only its last template. The file name is not
        // checked against the id here.
        auto t = templateParser.curTemplate;
        templateParser.reset();
        if (t->id.isEmpty()) {
            skip(QStringLiteral("its template has no id"));
            continue;
        }
        if (!QRVStaffPreferencesTemplate::isSafeID(t->id)) {
            skip(QStringLiteral("its id is not 20 letters and digits"));
            continue;
        }
        if (seen.contains(t->id)) {
            skip(QStringLiteral("repeats the id ") + t->id);
            continue;
        }
        seen.append(t->id);
        QDateTime created = info.birthTime();
        if (!created.isValid())
            created = info.lastModified();
        found.push_back({t, created});
    }
    // Built-in templates in resource order, then the user's by creation.
    const auto rank = [&](const Found& f) {
        // A template counts as built-in only when its id is in the resource and it isn't marked as
        // the user's. Everything else shares the rank one past the last resource position.
        // Example: with resource ids A, B, C, a file with id B and isUserFile 1 ranks 3, among the
        // user's templates.
        const qsizetype bundled = bundledTemplateIDs.indexOf(f.t->id);
        return bundled >= 0 && !f.t->isUserFile ? bundled : bundledTemplateIDs.size();
    };
    std::stable_sort(found.begin(), found.end(), [&](const Found& a, const Found& b) {
        const auto ra = rank(a);
        const auto rb = rank(b);
        if (ra != rb)
            return ra < rb;
        // An equal rank below the resource size can only mean the same built-in id. The user's
        // templates are ordered by creation time, then by id on a tie.
        if (ra < bundledTemplateIDs.size())
            return false;
        if (a.created != b.created)
            return a.created < b.created;
        return a.t->id < b.t->id;
    });
    for (const Found& f : found)
        list.push_back(f.t);
}

void QRVStaffPreferencesTemplates::removeAllTemplateFiles()
{
    list.clear();
    for (const QString& path : datix->getAllFilesURLsInDataStorageSubDir(subdir())) {
        const QFileInfo info(path);
        if (!info.isFile() || info.suffix() != QLatin1String("xml"))
            continue;
        // The user's presets survive an upgrade: only built-in files go (the
        // resource writes them anew right after).
        auto parser = plat::XMLParser::fromFile(path, kMaxTemplateFileBytes);
        bool userFile = false;
        if (parser && templateParser.read(*parser) && templateParser.curTemplate)
            userFile = templateParser.curTemplate->isUserFile &&
                QRVStaffPreferencesTemplate::isSafeID(templateParser.curTemplate->id) &&
                templateParser.curTemplate->id + QStringLiteral(".xml") == info.fileName();
        templateParser.reset();
        // A file is deleted only when its base name passes isSafeID and it isn't a user file.
        // Being the user's needs the flag, a safe id and a name equal to id + ".xml". So an
        // unreadable file with a 20-character name goes, while files named otherwise are never
        // touched.
        if (!userFile && QRVStaffPreferencesTemplate::isSafeID(info.completeBaseName()))
            datix->removeFileAtURL(path);
    }
}

void QRVStaffPreferencesTemplates::applyCurrentTemplate()
{
    if (list.empty()) {
        plat::Console::log(QStringLiteral("No staff template to apply"));
        return;
    }
    auto& s = settings();
    // With no stored id, the first template becomes current and its id is stored in the settings.
    if (s.curTemplateID.isEmpty()) {
        previousTemplateIndex = realCurTemplateIndex;
        realCurTemplateIndex = 0;
        s.curTemplateID = list.front()->id;
    } else {
        const qint64 found = indexOfTemplate(s.curTemplateID);
        if (realCurTemplateIndex >= qint64(list.size()))
            return;
        previousTemplateIndex = realCurTemplateIndex;
        // An id no longer in the list falls back to the first template, while curTemplateID keeps
        // the unknown id.
        realCurTemplateIndex = found >= 0 ? found : 0;
    }
    // Unlike selectTemplate, this applies without calling currentTemplateChanged.
    list[size_t(realCurTemplateIndex)]->apply();
}

void QRVStaffPreferencesTemplates::selectTemplate(qint64 index)
{
    if (!validIndex(index))
        return;
    previousTemplateIndex = realCurTemplateIndex;
    realCurTemplateIndex = index;
    list[size_t(index)]->apply();
    if (currentTemplateChanged)
        currentTemplateChanged();
}

void QRVStaffPreferencesTemplates::restorePreviousTemplate()
{
    if (!validIndex(previousTemplateIndex))
        return;
    // previousTemplateIndex is left as it is, so a second call applies the same template again
    // rather than swapping back.
    realCurTemplateIndex = previousTemplateIndex;
    list[size_t(realCurTemplateIndex)]->apply();
    if (currentTemplateChanged)
        currentTemplateChanged();
}

void QRVStaffPreferencesTemplates::selectNextTemplateIndex()
{
    if (list.empty())
        return;
    previousTemplateIndex = realCurTemplateIndex;
    const qint64 last = qint64(list.size()) - 1;
    // Only the index moves: nothing is applied and nobody is told. It wraps from the last template
    // to the first. Any index below the last steps up; with three templates, 2 becomes 0 and -1
    // becomes 0.
    realCurTemplateIndex = realCurTemplateIndex < last ? realCurTemplateIndex + 1 : 0;
    // An index further below zero, e.g. -5, steps to -4 and is lifted to 0 here.
    if (realCurTemplateIndex < 0)
        realCurTemplateIndex = 0;
}

void QRVStaffPreferencesTemplates::selectPreviousTemplateIndex()
{
    if (list.empty())
        return;
    previousTemplateIndex = realCurTemplateIndex;
    const qint64 last = qint64(list.size()) - 1;
    // The first template, or any index outside the list, goes to the last. With three templates, 0
    // becomes 2, and 7 becomes 2 as well.
    realCurTemplateIndex = realCurTemplateIndex > 0 && realCurTemplateIndex <= last ? realCurTemplateIndex - 1 : last;
}

std::shared_ptr<QRVStaffPreferencesTemplate> QRVStaffPreferencesTemplates::currentTemplate() const
{
    return validIndex(realCurTemplateIndex) ? list[size_t(realCurTemplateIndex)] : nullptr;
}

qint64 QRVStaffPreferencesTemplates::indexOfTemplate(const QString& id) const
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->id == id)
            return qint64(i);
    return -1;
}

void QRVStaffPreferencesTemplates::saveCurrentTemplate(const QString& name)
{
    const auto t = currentTemplate();
    // Built-in templates are never rewritten. Only a user template takes the new name and a record
    // captured from the current settings.
    if (!t || !t->isUserFile)
        return;
    t->name = name;
    writeTemplateFile(*t, true);
}

void QRVStaffPreferencesTemplates::saveAsNewTemplate(const QString& name)
{
    if (name.isEmpty())
        return;
    auto t = std::make_shared<QRVStaffPreferencesTemplate>();
    // The random id is drawn again until no template in the list has it.
    do
        t->id = datix->randomString(20);
    while (indexOfTemplate(t->id) >= 0);
    t->name = name;
    t->isUserFile = true;
    list.push_back(t);
    previousTemplateIndex = realCurTemplateIndex;
    // The new template becomes current before saving, because saveCurrentTemplate writes whichever
    // template is current. Nothing is applied, since the record is captured from the settings
    // already in force.
    realCurTemplateIndex = qint64(list.size()) - 1;
    saveCurrentTemplate(name);
}

void QRVStaffPreferencesTemplates::deleteTemplate(const QString& id)
{
    const qint64 index = indexOfTemplate(id);
    if (index < 0 || !list[size_t(index)]->isUserFile || !QRVStaffPreferencesTemplate::isSafeID(id))
        return;
    // Ids are taken before the erase because every later index shifts down by one.
    const QString currentID = currentTemplate() ? currentTemplate()->id : QString();
    const QString previousID = validIndex(previousTemplateIndex) ? list[size_t(previousTemplateIndex)]->id : QString();
    list.erase(list.begin() + index);
    datix->removeFileFromdataStorage(id + QStringLiteral(".xml"), subdir());
    // Both indexes follow their templates; a deleted one falls back to the
    // template now at its place (or the last one).
    const auto follow = [&](const QString& oldID, qint64 oldIndex) -> qint64 {
        if (list.empty())
            return -1;
        const qint64 kept = indexOfTemplate(oldID);
        if (kept >= 0 && oldID != id)
            return kept;
        // Example: with A, B, C, D, current C at 2 and previous D at 3, deleting B gives C at 1
        // and D at 2. Deleting C instead keeps the current index 2, which now holds D.
        return std::clamp<qint64>(oldIndex, 0, qint64(list.size()) - 1);
    };
    previousTemplateIndex = previousID.isEmpty() ? -1 : follow(previousID, previousTemplateIndex);
    realCurTemplateIndex = follow(currentID, realCurTemplateIndex < 0 ? 0 : realCurTemplateIndex);
    if (const auto current = currentTemplate()) {
        // The template is reapplied only when the current one was the deleted one. With an empty
        // list, the settings keep the old id.
        if (current->id != currentID)
            current->apply();
        settings().curTemplateID = current->id;
    }
}

void QRVStaffPreferencesTemplates::printTemplatesXML()
{
    XMLString document;
    document.openTag(QStringLiteral("ts"));
    for (const auto& t : list)
        document.appendXML(t->xmlElement(false));
    document.closeTag(QStringLiteral("ts"));
}
