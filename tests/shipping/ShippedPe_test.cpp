// Every shipped PE against every property an analyzer asks for: one case per
// binary and property.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "PeChecks.h"

namespace {

using pktest::PeImage;
using pktest::PeProperty;
using pktest::ShippedPe;

class shippingPe : public testing::TestWithParam<std::tuple<ShippedPe, PeProperty>> {};

TEST_P(shippingPe, Holds) {
    const ShippedPe& binary = std::get<0>(GetParam());
    const PeProperty& property = std::get<1>(GetParam());
    PeImage image(binary.path);
    ASSERT_EQ(image.Error(), "") << binary.name;
    EXPECT_EQ(property.check(image, binary), "") << binary.name;
}

std::string CaseName(const testing::TestParamInfo<shippingPe::ParamType>& info) {
    std::string name = std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, shippingPe, testing::ValuesIn(pktest::ApplicablePairs()), CaseName);

// The table leaves out only what a property does not concern: each
// property still concerns some shipped binary, and each binary is checked
// for its machine.
TEST(shippingPeTable, EveryPropertyConcernsAShippedBinary) {
    const auto pairs = pktest::ApplicablePairs();
    for (size_t p = 0; p < pktest::kPePropertyCount; ++p) {
        const char* name = pktest::kPeProperties[p].name;
        EXPECT_TRUE(std::any_of(pairs.begin(), pairs.end(),
                                [name](const auto& pair) { return std::string(std::get<1>(pair).name) == name; }))
            << name << " is checked on no shipped binary";
    }
    for (size_t b = 0; b < pktest::kShippedPeCount; ++b) {
        const ShippedPe& binary = pktest::kShippedPe[b];
        EXPECT_TRUE(std::any_of(pairs.begin(), pairs.end(), [&binary](const auto& pair) {
            return std::string(std::get<0>(pair).name) == binary.name && std::string(std::get<1>(pair).name) == "Machine";
        })) << binary.name << "'s machine is not checked";
    }
}

}  // namespace
