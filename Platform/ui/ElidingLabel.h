#pragma once
#include <QLabel>

namespace plat {

// A one-line label that draws its text whole when it fits and shortened with
// an ellipsis ("\u2026") when it does not, never cut at its frame; the whole
// text is then its tooltip. text() stays the whole text.
class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    // The text as drawn in the label's present width.
    QString shownText() const;
    // Narrower than its text is allowed: it shortens the text instead.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateTip();
};

} // namespace plat
