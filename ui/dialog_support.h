#pragma once
// Small helpers the dialogs share: names as bytes behind their shown text, and the button
// that Enter presses.

#include <QByteArray>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QString>

#include <optional>
#include <string>

namespace dialogs {

/// Names and relations-file values are bytes; the lists show them as local 8-bit text and
/// keep the bytes beside, so what is handed back is exactly what was read.
inline constexpr int kBytesRole = Qt::UserRole;

inline QString LocalText(const std::string& bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline std::string LocalBytes(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

inline void AddEntry(QComboBox* list, const std::string& bytes) {
    list->addItem(LocalText(bytes), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

inline void AddEntry(QListWidget* list, const std::string& bytes) {
    auto* item = new QListWidgetItem(LocalText(bytes), list);
    item->setData(kBytesRole, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

inline std::string EntryBytes(const QComboBox* list, int index) {
    return list->itemData(index, kBytesRole).toByteArray().toStdString();
}

inline std::string EntryBytes(const QListWidgetItem* item) {
    return item->data(kBytesRole).toByteArray().toStdString();
}

/// The selected entry of a drop-down list; nullopt when none is selected.
inline std::optional<std::string> SelectedEntry(const QComboBox* list) {
    if (!list || list->currentIndex() < 0)
        return std::nullopt;
    return EntryBytes(list, list->currentIndex());
}

/// The selected entry of a single-selection list box; nullopt when none is selected.
inline std::optional<std::string> SelectedEntry(const QListWidget* list) {
    if (!list)
        return std::nullopt;
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    return EntryBytes(selected.front());
}

/// Makes `button` the one Enter presses in its dialog. The template marks it, but it was
/// built inside the template's own dialog, so it is registered again with this one.
inline void MakeDefaultButton(QPushButton* button) {
    if (!button)
        return;
    button->setDefault(false);
    button->setDefault(true);
}

} // namespace dialogs
