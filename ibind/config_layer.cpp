/*
 * Holds at most one open tables store, under the number TableStoreId: AttachStore opens it,
 * GetStore lends it out and DetachStore closes it.
 */
#include "ibind/config_layer.h"

int ConfigLayer::AttachStore(int storeNumber, const char* path, int mode) {
    if (storeNumber != TableStoreId) {
        m_lastError = "There is no store number " + std::to_string(storeNumber) + ".";
        return 1;
    }
    // The previous store goes before the mode is checked, so a bad mode or a failed open leaves
    // none attached, while a wrong store number leaves it in place.
    m_store.reset();
    if (mode != TableStoreMode && mode != kReadOnlyMode) {
        m_lastError = "The tables store cannot be opened in mode " + std::to_string(mode) + ".";
        return 1;
    }
    const auto access = mode == kReadOnlyMode ? TablesStore::Access::ReadOnly : TablesStore::Access::ReadWrite;
    std::string error;
    m_store = TablesStore::Open(path ? path : "", access, error);
    if (!m_store) {
        m_lastError = error;
        return 1;
    }
    return 0;
}

int ConfigLayer::GetStore(int storeNumber, PCTableStore** store) {
    if (!store)
        return 1;
    *store = storeNumber == TableStoreId ? m_store.get() : nullptr;
    // The layer keeps ownership; the pointer dies with the next detach or attach.
    return *store ? 0 : 1;
}

int ConfigLayer::DetachStore(int storeNumber) {
    if (storeNumber != TableStoreId || !m_store)
        return 1;
    m_store.reset();
    return 0;
}
