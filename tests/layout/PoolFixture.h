// tests/layout/PoolFixture.h
// A memory manager with the layout's record maker and a current document pool, as layout runs under.
#pragma once

#include "core/memory/MemoryManager.h"
#include "core/memory/MemoryPool.h"
#include "layout/properties/LayoutRecordMaker.h"

#include <gtest/gtest.h>

class PoolFixture : public testing::Test {
protected:
    PoolFixture() : m_memory(0, 0)
    {
        m_memory.SetLayoutRecordFactory(&m_maker);
        m_previous = m_memory.SetCurrentPool(&m_pool);
    }
    ~PoolFixture() override
    {
        m_memory.SetCurrentPool(m_previous);
        m_memory.SetLayoutRecordFactory(nullptr);
    }

    LayoutRecordMaker m_maker;
    MemoryManager m_memory;
    MemoryPool m_pool;
    MemoryPool* m_previous = nullptr;
};
