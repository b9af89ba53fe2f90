// In each host: the SDK is made, booted and released, and the host cannot tell.

#include "StrangerHost.h"

namespace kestrelon::test {
namespace {

TEST_F(StrangerHost, MakingTheSdkChangesNothing) {
    expectTheHostAsItWas();
}

} // namespace
} // namespace kestrelon::test
