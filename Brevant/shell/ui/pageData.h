#pragma once
#include <QString>
#include <vector>

// The content of one what's-new page. Titles and texts may hold "%v" (the
// application's version) and "%n" (its name). `pic` names a PNG resource of
// the application bundle; an empty `buttonText` means no action button.
struct pageData {
    QString titulo;
    QString desc;
    QString pic;
    QString buttonText;

    // With "%v" and then "%n" replaced from the shared controller manager.
    QString formattedTitulo() const;
    QString formattedDesc() const;
    static QString format(const QString& text, const QString& version, const QString& name);
};

// The page lists: 0 is the what's-new pages.
const std::vector<pageData>& pageList(int listID);
