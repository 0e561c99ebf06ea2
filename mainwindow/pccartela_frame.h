#pragma once
// The program's one top-level window: menu, toolbar with the code-page list, status bar,
// and the table view in between. The view's layout gives its smallest size.

#include "document/document_links.h"

#include <QMainWindow>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PCCartelaDoc;
class PCCartelaView;
class PCCodePageToolBar;
class InstallationWatcher;
class ElidedLabel;
class QAction;
class QFontMetrics;
class QLabel;
class QMenu;
struct MenuItemDefinition;
namespace ui {
class EditHistory;
}

class PCCartelaFrame : public QMainWindow, public PCFrameLink {
    Q_OBJECT
public:
    explicit PCCartelaFrame(QWidget* parent = nullptr);
    ~PCCartelaFrame() override;

    /// Builds menu, toolbar and status bar from the language library; false when one of them
    /// could not be made (the frame must then not be shown).
    bool Create();

    // PCFrameLink
    /// Takes the document and from then on follows what other programs change in its
    /// installation.
    void SetDocument(PCCartelaDoc* document) override;
    void SetWindowTitle(const std::string& title) override;
    void RefreshCodePageList() override;

    PCCartelaDoc* Document() const { return m_document; }
    void SetView(PCCartelaView* view);
    PCCartelaView* View() const { return m_view; }
    /// The undo history of the document shown, the view's; null before a view is set.
    ui::EditHistory* History() const;

    /// Pixels per logical inch along axis 0 (horizontal) or 1 (vertical), divided by 96.
    virtual float GetDpiScale(int axis) const;
    /// Replaces the display's resolution for the scale, before Create; for other displays
    /// than the one at hand.
    void SetDpiScaleOverride(float horizontal, float vertical);
    bool HasDpiScaleOverride() const { return m_dpiOverride.has_value(); }

    /// Status pane 1: the code pair of the selected entry.
    void ShowCodePair(unsigned code, unsigned value, int showEbcdicToAnsi);
    /// Empties pane 1: no entry is selected.
    void ClearCodePair();
    QString CodePairText() const;
    /// Status pane 0 while no command prompt shows: both sides of the selected entry.
    void ShowCellDescription(const QString& text);
    QString CellDescriptionText() const;

    PCCodePageToolBar* ToolBar() const { return m_toolBar; }
    int StatusUnit() const { return m_statusUnit; }
    /// The toolbar images loaded at creation: 128, or 151 on a finer display.
    int ToolbarResource() const { return m_toolbarResource; }

    /// A change of the system's settings; only "WindowMetrics" is handled.
    void OnSettingChange(const QString& section);

    /// Routes a command: view, document, frame. True when someone handled it.
    bool OnCommand(int id);
    /// Brings check marks and enabled states of the commands up to date.
    void UpdateCommandStates();
    /// The action of a command, made once for menu, toolbar and accelerators; null when unknown.
    QAction* Action(int id) const;
    /// Rewrites the recent-list items of the menu from the document.
    void UpdateRecentMenu();
    /// The watch on the document's installation; null before a document is set.
    InstallationWatcher* Watcher() const { return m_watcher; }
    /// What another program changed in the installation: lists, menus and commands follow.
    void FollowInstallation();

    /// Takes the place, size, maximised state, toggles and direction of the last run, where
    /// they fit a screen; before the window is first shown.
    void RestoreWindowSettings();
    /// Keeps them for the next run; false when the profile was not written.
    bool SaveWindowSettings() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QAction* createAction(const MenuItemDefinition& item);
    bool createMenus();
    void buildMenu(QMenu* menu, const std::vector<MenuItemDefinition>& items);
    void createAccelerators();
    bool createToolBar();
    bool createStatusBar();
    void measureStatusPanes(double codePairFactor);
    int widestCodePair(const QFontMetrics& metrics) const;
    void watchScreen();
    /// The open code page with its modified mark, then the application title.
    void updateTitle();
    /// Undo and Redo name the edit they act on.
    void updateUndoTexts();

    PCCartelaDoc* m_document = nullptr;
    PCCartelaView* m_view = nullptr;
    PCCodePageToolBar* m_toolBar = nullptr;
    InstallationWatcher* m_watcher = nullptr;
    int m_statusUnit = 0;
    int m_toolbarResource = 0;
    std::optional<std::pair<float, float>> m_dpiOverride;
    bool m_created = false;
    QString m_appTitle;

    ElidedLabel* m_idlePane = nullptr;
    QLabel* m_codePairPane = nullptr;
    QLabel* m_indicatorPanes[3] = {};
    QString m_indicatorTexts[3];

    QString m_undoText;
    QString m_redoText;
    std::map<int, QAction*> m_actions;
    QMenu* m_recentMenu = nullptr;
    QString m_recentPlaceholder;
    std::vector<QAction*> m_recentActions;
};
