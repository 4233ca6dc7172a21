// A private Xvfb server for the editor tests, started before the first test
// and stopped after the last: the tests need no X server of the machine's
// and never see a window manager or another user's windows.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

class VirtualDisplay : public ::testing::Environment {
public:
    // Points DISPLAY at the new server; fails the run when Xvfb can't start.
    void SetUp() override;
    void TearDown() override;

private:
    pid_t server_ = -1;
};
