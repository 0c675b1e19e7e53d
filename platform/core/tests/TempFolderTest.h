#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "platform/core/tests/TempFolder.h"

namespace qebtest {

// A fixture that gives each test a new empty folder under /tmp, `m_base`, removed after it.
// A derived SetUp calls this one first and stops on HasFatalFailure().
class TempFolderTest : public ::testing::Test {
protected:
    explicit TempFolderTest(std::string prefix) : m_prefix(std::move(prefix)) {}
    void SetUp() override {
        m_base = MakeTempFolder(m_prefix);
        ASSERT_FALSE(m_base.empty());
    }
    void TearDown() override { std::filesystem::remove_all(m_base); }

    std::filesystem::path m_base;

private:
    std::string m_prefix;
};

} // namespace qebtest
