#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each case of a parameterised GoogleTest suite after its name field:
//   INSTANTIATE_TEST_SUITE_P(Table, Suite, testing::ValuesIn(cases()), CaseName());
struct CaseName {
    template <class Case> std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return std::string(info.param.name);
    }
};
