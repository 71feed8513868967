// tests/net/NetFixture.h
// Test fixture of the URL tests: a private home folder, real preferences, viewers and registry.
#pragma once

#include "core/viewers/ViewerList.h"
#include "tests/core/PrefsFixture.h"
#include "url/registry/UrlRegistry.h"

#include <gtest/gtest.h>

#include <memory>

namespace tirel::test {

// The preferences fixture (HOME in a temporary folder, the proxy variables cleared, both
// restored afterwards) with preferences read at start, the default viewers and the
// program's registry over them.
class NetFixture : public PrefsFixture {
protected:
    void SetUp() override
    {
        PrefsFixture::SetUp();
        if (HasFatalFailure())
            return;
        Start();
        viewers.AddDefaultViewers();
        registry = std::make_unique<UrlRegistry>(prefs.get(), &viewers);
    }

    void TearDown() override
    {
        registry.reset();
        PrefsFixture::TearDown();
    }

    ViewerList viewers;
    std::unique_ptr<UrlRegistry> registry;
};

}  // namespace tirel::test
