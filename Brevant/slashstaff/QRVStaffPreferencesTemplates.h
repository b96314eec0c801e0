#pragma once
#include "Brevant/slashstaff/QRVStaffPreferencesTemplate.h"
#include "Brevant/slashstaff/QRVStaffTemplateParser.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QRVData;

// The staff layout templates: the built-in ones from the "stafftemplates"
// resource and the user's, each kept as one file (id + ".xml") in the
// storage's "stafftemplates" folder. It applies the current template,
// selects, steps, saves, saves as new and deletes. The current template's
// id lives in the slash-staff settings (curTemplateID), stored by callers.
class QRVStaffPreferencesTemplates {
public:
    // Created on first use: reads the resource, writes the built-in files,
    // reads the folder and applies the current template.
    static QRVStaffPreferencesTemplates& sharedStaffPreferencesTemplates();
    // A fresh store over the current storage (tests).
    static void resetShared();

    QRVData* datix;
    std::vector<std::shared_ptr<QRVStaffPreferencesTemplate>> list;
    qint64 previousTemplateIndex = -1;
    qint64 realCurTemplateIndex = -1;
    QRVStaffTemplateParser templateParser;
    // Told after the template in use changed, whoever changed it (the layout
    // buttons, a preset's Use, upper structures or target notes), so that
    // every control naming it shows the one in use now.
    std::function<void()> currentTemplateChanged;

    static QString subdir() { return QStringLiteral("stafftemplates"); }

    void loadBundledTemplates();
    // The list from the folder: the built-in templates in resource order,
    // then the user's by creation; files that hold no usable template,
    // repeat an id or have an unsafe id are skipped with a console line.
    void loadTemplateFiles();
    // Removes the built-in templates' files (the user's stay) and empties
    // the list.
    void removeAllTemplateFiles();
    // Makes the template named by curTemplateID current and applies it.
    void applyCurrentTemplate();
    // Outside the list: nothing changes.
    void selectTemplate(qint64 index);
    void restorePreviousTemplate();
    void selectNextTemplateIndex();
    void selectPreviousTemplateIndex();
    void saveCurrentTemplate(const QString& name);
    void saveAsNewTemplate(const QString& name);
    // Deletes a user template; afterwards the current template is valid,
    // applied and named in curTemplateID.
    void deleteTemplate(const QString& id);
    void printTemplatesXML();

    // The current template, or null.
    std::shared_ptr<QRVStaffPreferencesTemplate> currentTemplate() const;
    // Index of the first template with that id, or -1.
    qint64 indexOfTemplate(const QString& id) const;
    // The ids of the resource, in its order (after loadBundledTemplates).
    const QStringList& bundledIDs() const { return bundledTemplateIDs; }

private:
    QRVStaffPreferencesTemplates();
    bool validIndex(qint64 index) const { return index >= 0 && index < qint64(list.size()); }
    void writeTemplateFile(QRVStaffPreferencesTemplate& t, bool capture);

    QStringList bundledTemplateIDs;
};
