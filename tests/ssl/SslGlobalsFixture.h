// tests/ssl/SslGlobalsFixture.h
// A fixture whose tests run with the SSL globals made, and ended after each test.
#pragma once

#include "ssl/suites/SSLGlobals.h"

#include <gtest/gtest.h>

class SslGlobalsFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(InitSSLGlobals()); }
    void TearDown() override { DestroySSLGlobals(); }
};

template <typename Param>
class SslGlobalsTableFixture : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override { ASSERT_TRUE(InitSSLGlobals()); }
    void TearDown() override { DestroySSLGlobals(); }
};
