// Tests of the pixel kernels run once for each level of the kernel table:
// a level this build or this processor lacks is skipped, and the best level
// is in use again after each test.
#pragma once

#include <gtest/gtest.h>

#include "pixels/PixelKernels.h"

class EachKernelLevel : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (GetParam() >= pixelKernelLevels()) GTEST_SKIP() << "this build has no kernel level " << GetParam();
        if (pixelKernelsUse(GetParam()) != GetParam())
            GTEST_SKIP() << "this processor lacks kernel level " << pixelKernelLevel(GetParam()).name;
    }
    void TearDown() override { pixelKernelsUse(99); }
};
