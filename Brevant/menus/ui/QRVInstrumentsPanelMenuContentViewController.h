#pragma once
#include "Brevant/controls/ui/QRVToolMenuViewController.h"
#include "Brevant/shell/QRVInstrumentsPanelDelegate.h"

class QRVKeyboardTableViewCell;

// The instruments-panels side menu: row 0 puts the lead sheet into the top
// or bottom half; rows 1-4 host the voicings keyboard, the scales keyboard,
// the guitar panel and the history staff live. A row's button moves its
// panel into the top half; when another panel takes the top half, the menu
// takes the previous one back into its row. The panels belong to the
// controller manager and outlive the menu and its rows.
class QRVInstrumentsPanelMenuContentViewController : public QRVToolMenuViewController,
                                                     public QRVInstrumentsPanelDelegate {
    Q_OBJECT
public:
    explicit QRVInstrumentsPanelMenuContentViewController(QWidget* parent = nullptr);
    ~QRVInstrumentsPanelMenuContentViewController() override;

    int curOpenControllerOnTop = 6;
    double menuHeaderHeight = 0;
    QRVInstrumentsPanelDelegate* delegate = nullptr;

    int numberOfCells() const override { return 5; }
    double headerHeight() const override { return menuHeaderHeight; }
    void registerCells() override;
    QRVExpandableTableViewCell* makeCell(plat::TableView& table, const QRVIndexPath& indexPath) override;

    void loadPanelOnTop(int controllerID) override;
    void loadPanelOnBottom(int controllerID) override;
    void panelWasLoaded(int controllerID) override;

    virtual void configureChordKeyboardCell(QRVKeyboardTableViewCell* cell);
    virtual void configureScaleKeyboardCell(QRVKeyboardTableViewCell* cell);
    virtual void configureGuitarCell(QRVKeyboardTableViewCell* cell);
    virtual void configureHistoryCell(QRVKeyboardTableViewCell* cell);
    virtual void reloadPanelCell(int controllerID);

    // The menu row of a panel (1-4), or -1.
    static int rowOfPanel(int controllerID);

protected:
    void viewDidLoad() override;

private:
    void configurePanelCell(QRVKeyboardTableViewCell* cell, int controllerID);
};
