// Every shipped PE against every property an analyzer asks for: one case per
// binary and property.
#include <gtest/gtest.h>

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
    if (!property.applies(image)) GTEST_SKIP() << "does not concern this image";
    EXPECT_EQ(property.check(image, binary), "") << binary.name;
}

std::string CaseName(const testing::TestParamInfo<shippingPe::ParamType>& info) {
    std::string name = std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, shippingPe,
                         testing::Combine(testing::ValuesIn(pktest::kShippedPe,
                                                            pktest::kShippedPe + pktest::kShippedPeCount),
                                          testing::ValuesIn(pktest::kPeProperties,
                                                            pktest::kPeProperties + pktest::kPePropertyCount)),
                         CaseName);

}  // namespace
