#pragma once
// The main frame's toolbar, whose last item is the drop-down list of all code pages.

#include <QByteArray>
#include <QString>
#include <QToolBar>

#include <string>
#include <vector>

class QComboBox;

class PCCodePageToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit PCCodePageToolBar(QWidget* parent = nullptr);

    /// Puts the list into the toolbar as its last item, behind a 12-pixel gap.
    void AddCodePageList();

    QComboBox* CodePageList() const { return m_codePageList; }

    /// Replaces the list's entries with these display names, sorted; the bytes travel with
    /// each entry. Nothing is selected afterwards.
    void SetCodePages(const std::vector<std::string>& names);
    int CodePageListCount() const;
    /// The display name of entry `index` as the bytes it was added with.
    std::string CodePageAt(int index) const;
    /// Selects the first entry beginning with `name`, letter case ignored; none when no entry
    /// does or the name is empty. A program selection: no code page is opened.
    void SelectCodePage(const std::string& name);
    int SelectedIndex() const;

    /// Steps the selection and opens the list's drop-down when it is closed.
    void StepCodePageListUp();
    /// Stops at the last entry rather than clearing the selection.
    void StepCodePageListDown();

    /// True while the keyboard focus is on the list or its open drop-down.
    bool CodePageListHasFocus() const;

Q_SIGNALS:
    /// The user picked an entry; the program's own selections never emit it.
    void CodePagePicked(const std::string& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openDropDown();
    void selectIndex(int index);

    QComboBox* m_codePageList = nullptr;
};
