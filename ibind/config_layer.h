#pragma once
// "PCConfigLayer": attaches the tables store for the length of one store operation.

#include "ibind/ibind_component.h"
#include "ibind/tables_store.h"

#include <memory>
#include <string>

class ConfigLayer final : public WithReleaseToken<PCConfigLayer> {
public:
    /// Mode 2 opens for reading and writing (a missing file becomes an empty store), mode 1
    /// for reading only. Only TableStoreId names a store.
    int AttachStore(int storeNumber, const char* path, int mode) override;
    int GetStore(int storeNumber, PCTableStore** store) override;
    int DetachStore(int storeNumber) override;
    std::string LastError() const override { return m_lastError; }

    static constexpr int kReadOnlyMode = TableStoreReadOnlyMode;

private:
    std::unique_ptr<TablesStore> m_store;
    std::string m_lastError;
};
