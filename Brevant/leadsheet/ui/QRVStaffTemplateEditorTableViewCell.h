#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"

#include <QPointer>
#include <array>

class QLabel;
class QLineEdit;
class QRVOnOffButtonTwoImages;
class QRVSlider;
class QRVStaffPreferencesTemplates;
class QRVStaffTemplateChangeDelegate;

// The template editor of the staff menu: six element toggles and fifteen
// layout sliders that write the slash-staff settings at once and have the
// lead sheet redrawn at the next main-queue turn. For a user template it
// shows the name with rename, save, save-as and delete; for a built-in one a
// button that keeps the current layout as a new user template.
class QRVStaffTemplateEditorTableViewCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    static constexpr int kSliderCount = 15;

    explicit QRVStaffTemplateEditorTableViewCell(QWidget* parent = nullptr);

    QRVStaffPreferencesTemplates& templates;
    // Set by the staff menu; never called.
    QRVStaffTemplateChangeDelegate* delegate = nullptr;
    QPointer<QRVOnOffButtonTwoImages> chordsButton;
    QPointer<QRVOnOffButtonTwoImages> arrowsButton;
    QPointer<QRVOnOffButtonTwoImages> scalesButton;
    QPointer<QRVOnOffButtonTwoImages> functionsButton;
    QPointer<QRVOnOffButtonTwoImages> slashesButton;
    QPointer<QRVOnOffButtonTwoImages> guitarButton;
    QPointer<QWidget> chordsStackView;
    QPointer<QWidget> scalesStackView;
    QPointer<QWidget> functionsStackView;
    QPointer<QWidget> guitarStackView;
    // Index in the store's list of the user template being edited; -1: none.
    qint64 curTemplateIndex = -1;
    // The id of that template: saving and deleting act on it even when the
    // store's current template changed meanwhile (the list, the layout
    // buttons).
    QString curTemplateID;
    QPointer<QLineEdit> nameTextField;
    QPointer<QWidget> editNameButton;
    QPointer<QWidget> newPresetButton;
    QPointer<QWidget> saveStackView;
    QPointer<QLabel> templateNameLabel;
    QPointer<QWidget> saveButton;
    QPointer<QWidget> saveAsButton;
    QPointer<QWidget> deleteButton;
    // In tag order: chord size, chord Y, scale size, scale Y, function size,
    // function Y, staff size, staff Y, systems spacing, section size,
    // section Y, form size, form Y, guitar size, guitar Y.
    std::array<QPointer<QRVSlider>, kSliderCount> sliders;

    double openHeight() const override { return 720.0; }
    int helpTipID() const override { return 52; }
    void setOpen(bool open) override;

    void setupControls();
    void refreshFromSettings();
    void refreshNameArea();
    void applySlidersToSettings();
    void redrawLeadSheet();

    void toggleChords();
    void toggleArrows();
    void toggleScales();
    void toggleFunctions();
    void toggleSlashes();
    void toggleGuitar();

    void valueChanged(QRVSlider* sender);
    void resetAction(QRVSlider* sender);
    void touchDownAction(QRVSlider* sender);
    void touchUpAction(QRVSlider* sender);

    void editNameAction();
    void endEditingAction();
    void saveAction(QWidget* sender);
    void saveAsAction(QWidget* sender);
    void newPresetAction();
    void deleteAction(QWidget* sender);
    void printXML();

    // The title, range and settings field of a slider tag (0-14).
    struct SliderSpec {
        const char* title;
        float minimum;
        float maximum;
        double* (*field)();
    };
    static const SliderSpec& sliderSpec(int tag);

private:
    void setupToggleButtons();
    // Flips an element's toggle, writes its setting, hides or shows its
    // controls and redraws.
    void toggleElement(QRVOnOffButtonTwoImages* button, bool& setting, QWidget* controls);
    // The template the editor shows, made the store's current one; null when
    // it is gone or no user template is shown.
    bool selectShownTemplate();
    // The name the label holds, or the fallback when it is empty.
    QString labelNameOr(const QString& fallback) const;
    static void flash(QWidget* button);
};
