// core/memory/CurrentPoolScope.h
// Makes a pool the memory manager's current pool for one scope and restores the previous one at its end.
#pragma once

#include "core/memory/MemoryManager.h"

class CurrentPoolScope {
public:
    // A null pool makes the heap current for the scope. Nothing happens without a manager.
    explicit CurrentPoolScope(MemoryPool* pool)
        : m_manager(MemoryManager::Instance()),
          m_previous(m_manager ? m_manager->SetCurrentPool(pool) : nullptr)
    {
    }
    ~CurrentPoolScope()
    {
        if (m_manager)
            m_manager->SetCurrentPool(m_previous);
    }
    CurrentPoolScope(const CurrentPoolScope&) = delete;
    CurrentPoolScope& operator=(const CurrentPoolScope&) = delete;

private:
    MemoryManager* m_manager;
    MemoryPool* m_previous;
};
