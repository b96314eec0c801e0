/*
 * Builds one page of a paged list: a bold title over a dimmer wrapped description, pinned to the
 * top by a trailing stretch. The text comes from entry pageNum of pageList(pageListID) when the
 * view loads. When the page appears, it reports its number to its delegate so the pager can follow
 * swipes.
 */
#include "Brevant/shell/ui/QRVTitlePageViewController.h"

#include "Brevant/shell/ui/pageData.h"
#include "Platform/graphics/SystemColors.h"

#include <QVBoxLayout>

QRVTitlePageViewController::QRVTitlePageViewController(int pageNum, int pageListID, QWidget* parent)
    : plat::Screen(parent)
    , pageNum(pageNum)
    , pageListID(pageListID)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 12, 48, 12);
    layout->setSpacing(10);
    tituloLabel = new QLabel(this);
    tituloLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    tituloLabel->setWordWrap(true);
    QFont title = tituloLabel->font();
    title.setPointSizeF(24.0);
    title.setBold(true);
    tituloLabel->setFont(title);
    descLabel = new QLabel(this);
    descLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    descLabel->setWordWrap(true);
    QFont body = descLabel->font();
    body.setPointSizeF(15.0);
    descLabel->setFont(body);
    QPalette palette = descLabel->palette();
    palette.setColor(QPalette::WindowText, plat::SystemColors::white(0.25));
    descLabel->setPalette(palette);
    layout->addWidget(tituloLabel);
    layout->addWidget(descLabel);
    layout->addStretch(1);
}

void QRVTitlePageViewController::viewDidLoad()
{
    const auto& pages = pageList(pageListID);
    // An index outside the list leaves both labels empty instead of reading past the vector; for
    // example, pageNum 3 of a three-page list shows a blank page.
    if (pageNum < 0 || pageNum >= int(pages.size()))
        return;
    tituloLabel->setText(pages[size_t(pageNum)].formattedTitulo());
    descLabel->setText(pages[size_t(pageNum)].formattedDesc());
}

void QRVTitlePageViewController::viewDidAppear(bool)
{
    // The delegate is optional and is not owned here; without one, appearing does nothing more.
    if (delegate)
        delegate->goToPage(pageNum);
}
